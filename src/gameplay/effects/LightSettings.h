#pragma once
// The scene's light and fog settings, published once as shader globals when the component
// wakes (Awake): the specular direction (this object's backward axis), the fog colours and
// range, the colour-grading table, and the skybox. The renderer reads the globals each frame,
// so a later Apply (or SetFogSettings) takes effect on the next frame drawn. The settings that
// published last take every global back down (and the skybox, while it is theirs) when they
// are destroyed, so a scene without settings draws without them. Main thread only.

#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/scene/Component.h"
#include "platform/math/Color.h"
#include "platform/object/Object.h"

#include <string_view>

class LightSettings : public Engine::Component {
public:
    // Property ids, resolved once at start-up.
    static const int UseCustomSpecDir;  // "_UseCustomSpecDir", int 0/1
    static const int SpecDir;           // "_SpecDir", the direction light comes from, w = 0
    static const int FogStartId;        // "_FogStart"
    static const int FogTopColorId;     // "_FogTopColor"
    static const int FogBottomColorId;  // "_FogBottomColor"
    static const int FogLengthId;       // "_FogLength"
    static const int LUTTextureId;      // "_ColorGrade_LUT"
    static const int LutColors;         // "_LutColors"
    static const int LutIntensity;      // "_LutIntensity"

    // Authored.
    bool useCustomSpecDir = false;
    bool screenSpaceFog = false;  // the "SCREENSPACE_FOG" keyword
    Engine::Color fogTopColor;
    Engine::Color fogBottomColor;
    float fogStart = 0.0f;
    float fogLength = 1.0f;
    Engine::Handle<Engine::Material> skybox;
    Engine::Handle<Engine::Texture2D> lut;  // optional; the "LUT" keyword follows it
    float lutIntensity = 1.0f;
    int lutColors = 32;  // entries per colour axis of the table

    // Publishes every value above as shader globals; the skybox goes to Engine::RenderSettings.
    void Apply();

    // Enables or disables a global keyword.
    static void SetKeywordEnabled(std::string_view key, bool value);
    // The "SCREENSPACE_FOG" keyword, then SetFogValues.
    static void SetFogSettings(bool screenSpace, float start, float length);
    // "_FogStart" and "_FogLength".
    static void SetFogValues(float start, float length);

    void Awake() override;
    void OnDestroy() override;

private:
    static Engine::Handle<LightSettings> s_published;
};
