/*
 * Holds the one skybox material of the process and registers the names of BlendMode with the
 * reflection system during static initialization. The getter, the setter and Reset all go through
 * a single handle in SkyboxSlot, so a change made by one is what the next call sees.
 */
#include "platform/engine/graphics/RenderSettings.h"

#include "platform/engine/graphics/BlendMode.h"
#include "platform/engine/graphics/Material.h"
#include "platform/object/Object.h"
#include "platform/reflect/ValueType.h"

namespace Engine {
namespace {

// BlendMode is a header alone; its names register here, with the other drawing settings.
const bool registered = Reflect::RegisterEnum<BlendMode>("BlendMode", {{"Zero", 0},
                                                                        {"One", 1},
                                                                        {"DstColor", 2},
                                                                        {"SrcColor", 3},
                                                                        {"OneMinusDstColor", 4},
                                                                        {"SrcAlpha", 5},
                                                                        {"OneMinusSrcColor", 6},
                                                                        {"DstAlpha", 7},
                                                                        {"OneMinusDstAlpha", 8},
                                                                        {"SrcAlphaSaturate", 9},
                                                                        {"OneMinusSrcAlpha", 10}});

// The function-local static is built on first call, so it is ready even for code that runs during
// static initialization.
Handle<Material>& SkyboxSlot() {
    static Handle<Material> skybox;
    return skybox;
}

}  // namespace

Material* RenderSettings::Skybox() { return SkyboxSlot().Get(); }

void RenderSettings::SetSkybox(Material* material) { SkyboxSlot() = material; }

// Empties the handle only; the slot itself stays, and Skybox() reads null until the next
// SetSkybox.
void RenderSettings::Reset() { SkyboxSlot().Reset(); }

}  // namespace Engine
