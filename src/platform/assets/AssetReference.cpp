/*
 * Registers the GUID record during static initialisation, under the field name content uses.
 */
#include "platform/assets/AssetReference.h"

#include "platform/reflect/TypeRegistry.h"

namespace Assets {
namespace {
const bool registered =
    Reflect::Register<AssetReference>("AssetReference").Field("m_AssetGUID", &AssetReference::m_AssetGUID);
}  // namespace
}  // namespace Assets
