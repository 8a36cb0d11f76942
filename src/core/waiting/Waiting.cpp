/*
 * Enters Waiting, with its ScriptableObject base, in the type registry during static
 * initialization.
 */
#include "core/waiting/Waiting.h"

#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Core::Waiting {
namespace {

const bool registered = Reflect::Register<Waiting>("Waiting").Base<Engine::ScriptableObject>();

}  // namespace
}  // namespace Zarvo::Core::Waiting
