/*
 * Registers the image pool and its prototype field, which ComponentPool declares, during static
 * initialization.
 */
#include "meta/core/pool/ImagePool.h"

#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::Core::Pool {
namespace {
const bool registered = Reflect::Register<ImagePool>("ImagePool").Field("m_proto", &ImagePool::m_proto);
}  // namespace
}  // namespace Zarvo::Meta::Core::Pool
