/*
 * Registers the data and its model with the reflection registry; AttemptsCount is the one field
 * named, Result is not.
 */
#include "meta/game_core/DataModel.h"

#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Meta::GameCore {
namespace {

const bool registered =
    Reflect::Register<Data>("Zarvo.Meta.GameCore.Data").Field("AttemptsCount", &Data::AttemptsCount) &&
    Reflect::Register<DataModel>("Zarvo.Meta.GameCore.DataModel").Base<Zarvo::Meta::Core::Model::DataModel<>>();

}  // namespace
}  // namespace Zarvo::Meta::GameCore
