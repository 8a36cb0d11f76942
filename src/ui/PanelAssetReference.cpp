/*
 * Registers the class, with Assets::AssetReference as its base, during static initialisation.
 */
#include "ui/PanelAssetReference.h"

#include "platform/reflect/TypeRegistry.h"

namespace {

const bool registered = Reflect::Register<PanelAssetReference>("PanelAssetReference").Base<Assets::AssetReference>();

}  // namespace
