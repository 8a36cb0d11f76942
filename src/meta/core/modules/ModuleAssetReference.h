#pragma once
// A module's object template, named by its GUID.

#include "platform/assets/AssetReference.h"

namespace Zarvo::Meta::Core::Modules {

using ModuleAssetReference = Assets::AssetReference;

}  // namespace Zarvo::Meta::Core::Modules
