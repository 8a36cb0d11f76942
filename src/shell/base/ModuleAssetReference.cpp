/*
 * Registers the reference type with its AssetReference base, so content can name it.
 */
#include "shell/base/ModuleAssetReference.h"

#include "platform/reflect/TypeRegistry.h"

namespace {

const bool registered = Reflect::Register<Zarvo::Meta::Core::Modules::ModuleAssetReference>("ModuleAssetReference")
                            .Base<Assets::AssetReference>();

}  // namespace
