/*
 * Registers the scene load mode and the settings struct for reflection by name; the struct follows
 * only if the enum's registration yields true.
 */
#include "core/commands/custom/SceneLoadingSettings.h"

#include "platform/reflect/TypeRegistry.h"

namespace {

const bool registered = Reflect::RegisterEnum<Engine::LoadSceneMode>("LoadSceneMode", {{"Single", 0}, {"Additive", 1}}) &&
                        Reflect::Register<SceneLoadingSettings>("SceneLoadingSettings")
                            .Field("m_mode", &SceneLoadingSettings::m_mode)
                            .Field("m_name", &SceneLoadingSettings::m_name);

}  // namespace
