/*
 * Copies one component's authored light, fog and colour-grading values into global render state,
 * and clears that state again later. Awake publishes through Apply, which also records the
 * instance in a static handle shared by all instances. OnDestroy clears the state only while that
 * handle still names the instance being destroyed.
 */
#include "gameplay/effects/LightSettings.h"

#include "platform/engine/graphics/RenderSettings.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Vector4.h"
#include "platform/reflect/TypeRegistry.h"

namespace {
const bool registered = Reflect::Register<LightSettings>("LightSettings")
                            .Field("useCustomSpecDir", &LightSettings::useCustomSpecDir)
                            .Field("screenSpaceFog", &LightSettings::screenSpaceFog)
                            .Field("fogTopColor", &LightSettings::fogTopColor)
                            .Field("fogBottomColor", &LightSettings::fogBottomColor)
                            .Field("fogStart", &LightSettings::fogStart)
                            .Field("fogLength", &LightSettings::fogLength)
                            .Field("skybox", &LightSettings::skybox)
                            .Field("lut", &LightSettings::lut)
                            .Field("lutIntensity", &LightSettings::lutIntensity)
                            .Field("lutColors", &LightSettings::lutColors);

constexpr std::string_view kLutKeyword = "LUT";
constexpr std::string_view kScreenSpaceFogKeyword = "SCREENSPACE_FOG";
}  // namespace

const int LightSettings::UseCustomSpecDir = Engine::Shader::PropertyToID("_UseCustomSpecDir");
const int LightSettings::SpecDir = Engine::Shader::PropertyToID("_SpecDir");
const int LightSettings::FogStartId = Engine::Shader::PropertyToID("_FogStart");
const int LightSettings::FogTopColorId = Engine::Shader::PropertyToID("_FogTopColor");
const int LightSettings::FogBottomColorId = Engine::Shader::PropertyToID("_FogBottomColor");
const int LightSettings::FogLengthId = Engine::Shader::PropertyToID("_FogLength");
const int LightSettings::LUTTextureId = Engine::Shader::PropertyToID("_ColorGrade_LUT");
const int LightSettings::LutColors = Engine::Shader::PropertyToID("_LutColors");
const int LightSettings::LutIntensity = Engine::Shader::PropertyToID("_LutIntensity");

// The settings whose values the globals hold: only they take them down when they go.
Engine::Handle<LightSettings> LightSettings::s_published;

void LightSettings::Awake() {
    Apply();
}

void LightSettings::OnDestroy() {
    // If A publishes, then B, and A is destroyed first, A leaves here and B's values stay; B
    // clears them when it goes in turn.
    if (s_published.Get() != this) return;
    // The globals outlive the scene: left set, a next scene without settings would keep its fog.
    using Engine::Shader;
    Shader::SetGlobalInt(UseCustomSpecDir, 0);
    Shader::SetGlobalVector(SpecDir, Engine::Vector4());
    Shader::SetGlobalColor(FogTopColorId, Engine::Color());
    Shader::SetGlobalColor(FogBottomColorId, Engine::Color());
    Shader::SetGlobalInt(LutColors, 0);
    Shader::SetGlobalFloat(LutIntensity, 0.0f);
    Shader::SetGlobalTexture(LUTTextureId, nullptr);
    // The skybox may have been replaced since Apply, so it is removed only while it is still the
    // one from these settings.
    if (Engine::RenderSettings::Skybox() == skybox.Get()) Engine::RenderSettings::SetSkybox(nullptr);
    // Dropping the table texture doesn't touch the keyword, so it has to be switched off
    // separately.
    SetKeywordEnabled(kLutKeyword, false);
    SetFogSettings(false, 0.0f, 0.0f);
    // With the handle empty, no instance counts as the publisher until the next Apply.
    s_published = nullptr;
}

// Writes every value unconditionally, defaults included, so nothing from earlier settings shows
// through. Changing a field has no effect on the globals until this runs again.
void LightSettings::Apply() {
    using Engine::Shader;
    Shader::SetGlobalInt(UseCustomSpecDir, useCustomSpecDir ? 1 : 0);
    // The object faces where the light goes; shaders want where it comes from.
    Shader::SetGlobalVector(SpecDir, Engine::Vector4(-GetTransform().Forward(), 0.0f));
    Shader::SetGlobalColor(FogTopColorId, fogTopColor);
    Shader::SetGlobalColor(FogBottomColorId, fogBottomColor);
    Shader::SetGlobalInt(LutColors, lutColors);
    Shader::SetGlobalFloat(LutIntensity, lutIntensity);
    Shader::SetGlobalTexture(LUTTextureId, lut.Get());
    Engine::RenderSettings::SetSkybox(skybox.Get());
    // The false case matters too: settings without a table switch off a keyword that earlier
    // settings left on.
    SetKeywordEnabled(kLutKeyword, static_cast<bool>(lut));
    SetFogSettings(screenSpaceFog, fogStart, fogLength);
    // Taking the handle over also relieves the previous publisher of its clean-up.
    s_published = this;
}

void LightSettings::SetKeywordEnabled(std::string_view key, bool value) {
    if (value) {
        Engine::Shader::EnableKeyword(key);
    } else {
        Engine::Shader::DisableKeyword(key);
    }
}

// Works on the globals alone: the authored fields and the publisher handle stay as they were, so a
// later Apply puts the authored fog back. OnDestroy uses it with false and zeros to clear the fog.
void LightSettings::SetFogSettings(bool screenSpace, float start, float length) {
    SetKeywordEnabled(kScreenSpaceFogKeyword, screenSpace);
    SetFogValues(start, length);
}

// Changes the range without touching the keyword, so screen-space fog stays on or off as it was.
void LightSettings::SetFogValues(float start, float length) {
    Engine::Shader::SetGlobalFloat(FogStartId, start);
    Engine::Shader::SetGlobalFloat(FogLengthId, length);
}
