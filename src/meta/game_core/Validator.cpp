/*
 * Registers the validator and its base under a full dotted name during static initialization.
 */
#include "meta/game_core/Validator.h"

#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::GameCore {
namespace {

const bool registered = Reflect::Register<Validator>("Zarvo.Meta.GameCore.Validator")
                            .Base<Zarvo::Meta::Core::Modules::ModuleShowValidator>();

}  // namespace
}  // namespace Zarvo::Meta::GameCore
