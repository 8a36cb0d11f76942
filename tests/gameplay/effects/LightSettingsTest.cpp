// LightSettings: the scene's light, fog and colour-grading values published as shader globals.
#include "gameplay/effects/LightSettings.h"

#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/RenderSettings.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Engine::Color;
using Engine::RenderSettings;
using Engine::Shader;

// Fixture for checking what LightSettings publishes by reading the shader globals and
// RenderSettings back. A test fills in a component on an inactive object, activates it and reads
// the globals at once, without running a frame, so publishing has to happen inside the activation
// itself.
class LightSettingsTest : public ::testing::Test {
protected:
    // The globals are process-wide: start and leave every test with none.
    void SetUp() override {
        Shader::ResetGlobals();
        RenderSettings::Reset();
    }
    void TearDown() override {
        Shader::ResetGlobals();
        RenderSettings::Reset();
    }

    // On an inactive object, so the fields are authored before Awake applies them.
    LightSettings& MakeInactive(Engine::GameObject*& object) {
        // The object is handed back through the reference parameter because the caller must
        // activate it once the fields are set; values assigned after SetActive(true) would come
        // too late for Awake.
        object = Engine::GameObject::Create("Light");
        object->SetActive(false);
        return *object->AddComponent<LightSettings>();
    }

    // As a member it is built before SetUp and destroyed after TearDown, so objects a test leaves
    // in the scene are still alive while TearDown resets the globals.
    Engine::Runtime m_runtime;
};

TEST_F(LightSettingsTest, AwakePublishesEveryValueAndSetsTheKeywordsExactlyWhenAsked) {
    struct Case {
        const char* what;
        bool withLut;
        bool screenSpaceFog;
        bool customSpecDir;
    };
    // The rows cover all four on/off combinations of LUT and fog, so a keyword driven by the other
    // one's setting fails in the two mixed rows.
    const Case cases[] = {
        {"lut and screen-space fog", true, true, true},
        {"neither", false, false, false},
        {"lut only", true, false, false},
        {"fog only", false, true, true},
    };
    Engine::Texture2D table(32, 1);
    Engine::Material sky("Skybox/Gradient");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Left on from before: a setting that is off must switch them off.
        Shader::EnableKeyword("LUT");
        Shader::EnableKeyword("SCREENSPACE_FOG");
        // Objects of earlier rows stay active in the scene, so each later row also shows that the
        // newest activation replaces the values already published.
        Engine::GameObject* object = nullptr;
        LightSettings& light = MakeInactive(object);
        light.useCustomSpecDir = c.customSpecDir;
        light.screenSpaceFog = c.screenSpaceFog;
        light.fogTopColor = Color(0.1f, 0.2f, 0.3f, 0.4f);
        light.fogBottomColor = Color(0.5f, 0.6f, 0.7f, 0.8f);
        light.fogStart = 2.5f;
        light.fogLength = 12.0f;
        light.skybox = &sky;
        light.lut = c.withLut ? &table : nullptr;
        light.lutIntensity = 0.75f;
        light.lutColors = 16;
        object->SetActive(true);

        EXPECT_EQ(Shader::GetGlobalInt("_UseCustomSpecDir"), c.customSpecDir ? 1 : 0);
        EXPECT_EQ(Shader::GetGlobalColor("_FogTopColor"), Color(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_EQ(Shader::GetGlobalColor("_FogBottomColor"), Color(0.5f, 0.6f, 0.7f, 0.8f));
        EXPECT_EQ(Shader::GetGlobalFloat("_FogStart"), 2.5f);
        EXPECT_EQ(Shader::GetGlobalFloat("_FogLength"), 12.0f);
        // The LUT colour count and intensity are expected in every row, even without a table; only
        // the texture and the keyword depend on the table.
        EXPECT_EQ(Shader::GetGlobalInt("_LutColors"), 16);
        EXPECT_EQ(Shader::GetGlobalFloat("_LutIntensity"), 0.75f);
        EXPECT_EQ(Shader::GetGlobalTexture("_ColorGrade_LUT"), c.withLut ? &table : nullptr);
        EXPECT_EQ(Shader::IsKeywordEnabled("LUT"), c.withLut);
        EXPECT_EQ(Shader::IsKeywordEnabled("SCREENSPACE_FOG"), c.screenSpaceFog);
        EXPECT_EQ(RenderSettings::Skybox(), &sky);
    }
}

TEST_F(LightSettingsTest, SpecDirIsTheNegatedWorldForwardWithZeroW) {
    // Parent and child rotations together: the world forward, not the local one, counts.
    Engine::GameObject* parent = Engine::GameObject::Create("Rig");
    parent->GetTransform().SetRotation(Engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Engine::GameObject* object = Engine::GameObject::Create("Sun", &parent->GetTransform());
    object->GetTransform().SetLocalRotation(Engine::Quaternion::Euler(30.0f, 0.0f, 0.0f));
    // The object is already active, so adding the component publishes straight away; both
    // rotations must be set before this line.
    object->AddComponent<LightSettings>();

    // Pitched down 30° then turned to +x: forward is (cos 30°, -sin 30°, 0).
    const Engine::Vector4 dir = Shader::GetGlobalVector("_SpecDir");
    // Negating that forward gives about (-0.866, 0.5, 0). Using the local forward (0, -0.5, 0.866)
    // would give (0, 0.5, -0.866): y would still match, and only x and z would show the mistake.
    EXPECT_NEAR(dir.x, -std::cos(30.0f * 3.14159265f / 180.0f), 1e-5f);
    EXPECT_NEAR(dir.y, 0.5f, 1e-5f);
    EXPECT_NEAR(dir.z, 0.0f, 1e-5f);
    EXPECT_EQ(dir.w, 0.0f);
}

TEST_F(LightSettingsTest, TheSkyboxIsHeldByHandleAndResetForgetsIt) {
    auto sky = std::make_unique<Engine::Material>("Skybox/Gradient");
    RenderSettings::SetSkybox(sky.get());
    EXPECT_EQ(RenderSettings::Skybox(), sky.get());
    RenderSettings::Reset();
    EXPECT_EQ(RenderSettings::Skybox(), nullptr);

    // Set again because Reset has just cleared it; the null read below can then come only from the
    // material's destruction, not from a reset.
    RenderSettings::SetSkybox(sky.get());
    sky.reset();
    EXPECT_EQ(RenderSettings::Skybox(), nullptr);
}

TEST_F(LightSettingsTest, ContentNamesTheFieldsAndTheDefaultsHoldForThoseLeftOut) {
    constexpr const char* kScene = R"({"schema": 1, "kind": "scene", "objects": [
        {"name": "Light", "components": [{"type": "LightSettings", "fields": {
            "useCustomSpecDir": true, "screenSpaceFog": true,
            "fogTopColor": "#FF0000", "fogBottomColor": [0, 0, 1, 0.5],
            "fogStart": 3, "skybox": null, "lut": null}}]}]})";
    // The globals are read with no frame in between, so the loaded component must have published
    // by the time ReadScene returns.
    const Engine::LoadResult result =
        Engine::ContentLoader().ReadScene(kScene, "Light.json", m_runtime.ActiveScene());
    ASSERT_TRUE(result.ok) << result.Joined();

    EXPECT_EQ(Shader::GetGlobalInt("_UseCustomSpecDir"), 1);
    EXPECT_TRUE(Shader::IsKeywordEnabled("SCREENSPACE_FOG"));
    EXPECT_FALSE(Shader::IsKeywordEnabled("LUT"));
    // Both colour notations are covered: six hex digits carry no alpha and give 1, while the
    // array's fourth number is the alpha, here 0.5.
    EXPECT_EQ(Shader::GetGlobalColor("_FogTopColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(Shader::GetGlobalColor("_FogBottomColor"), Color(0, 0, 1, 0.5f));
    EXPECT_EQ(Shader::GetGlobalFloat("_FogStart"), 3.0f);
    // fogLength, lutIntensity and lutColors are absent from the JSON, so 1, 1 and 32 are the
    // component's own defaults.
    EXPECT_EQ(Shader::GetGlobalFloat("_FogLength"), 1.0f);
    EXPECT_EQ(Shader::GetGlobalFloat("_LutIntensity"), 1.0f);
    EXPECT_EQ(Shader::GetGlobalInt("_LutColors"), 32);
}

// Two settings objects publish in turn, and the globals belong to the later one: destroying the
// earlier changes nothing, destroying the later clears them.
TEST_F(LightSettingsTest, TheGlobalsGoWithTheSettingsThatPublishedThemLast) {
    Engine::Texture2D table(4, 2);
    Engine::Material sky("Skybox/Gradient");
    const auto publish = [&](const char* name) {
        Engine::GameObject* object = nullptr;
        LightSettings& light = MakeInactive(object);
        object->SetName(name);
        light.useCustomSpecDir = true;
        light.screenSpaceFog = true;
        light.fogTopColor = Color::Red;
        light.skybox = &sky;
        light.lut = &table;
        object->SetActive(true);
        return object;
    };
    Engine::GameObject* old = publish("Old");
    // Activation order decides ownership, so this one has to be published second.
    Engine::GameObject* current = publish("Current");
    // A scene going after the next one has published leaves the next one's values alone.
    Engine::Destroy(old);
    // The frame lets the destruction be carried out before the globals are read.
    m_runtime.Frame();
    EXPECT_TRUE(Shader::IsKeywordEnabled("SCREENSPACE_FOG"));
    EXPECT_EQ(RenderSettings::Skybox(), &sky);

    Engine::Destroy(current);
    m_runtime.Frame();
    // With the owner gone the globals return to their unset values: keywords off, integer 0, null
    // texture and skybox, default colour. Nothing falls back to the values of the object destroyed
    // earlier.
    EXPECT_FALSE(Shader::IsKeywordEnabled("SCREENSPACE_FOG"));
    EXPECT_FALSE(Shader::IsKeywordEnabled("LUT"));
    EXPECT_EQ(Shader::GetGlobalInt("_UseCustomSpecDir"), 0);
    EXPECT_EQ(Shader::GetGlobalTexture("_ColorGrade_LUT"), nullptr);
    EXPECT_EQ(Shader::GetGlobalColor("_FogTopColor"), Color());
    EXPECT_EQ(RenderSettings::Skybox(), nullptr);
}

}  // namespace
