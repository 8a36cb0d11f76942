// VignetteRenderer: the frame mesh in front of the camera and the material values it passes on.
#include "gameplay/effects/VignetteRenderer.h"

#include "platform/data/Debug.h"
#include "platform/data/Trace.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/MeshFilter.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/graphics/RenderSettings.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Vector3;
using Engine::Vector4;
using Vignette::VignetteRenderer;

class VignetteRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shader globals and render settings are static state that outlives a test. They are reset
        // on both sides, so a test neither inherits values from an earlier one nor leaves its own
        // behind.
        Engine::Shader::ResetGlobals();
        Engine::RenderSettings::Reset();
    }
    void TearDown() override {
        Engine::Shader::ResetGlobals();
        Engine::RenderSettings::Reset();
    }

    // A camera object, inactive until Wake, so the test authors the fields before Awake.
    VignetteRenderer& Make(float aspect = 9.0f / 16.0f) {
        // A test may call Make more than once. m_object and m_camera then point to the newest
        // camera, while the earlier object stays in the scene unless the test destroys it.
        m_object = Engine::GameObject::Create("Main Camera");
        m_object->SetActive(false);
        m_camera = m_object->AddComponent<Engine::Camera>();
        m_camera->SetAspect(aspect);
        // Awake places the frame mesh relative to this distance, so the position checks build on
        // 0.5.
        m_camera->SetNearClipPlane(0.5f);
        VignetteRenderer& vignette = *m_object->AddComponent<VignetteRenderer>();
        vignette.shader = "Effects/Vignette";
        return vignette;
    }
    // Runs the Awake held back by Make. Plain field writes after this come too late for it; later
    // changes go through the setters.
    void Wake() { m_object->SetActive(true); }

    Engine::Runtime m_runtime;
    Engine::GameObject* m_object = nullptr;
    Engine::Camera* m_camera = nullptr;
};

TEST_F(VignetteRendererTest, AwakeBuildsTheFrameMeshUnderTheCameraJustPastTheNearPlane) {
    VignetteRenderer& vignette = Make();
    // The camera away from the origin: the child keeps local values, not its world pose.
    m_object->GetTransform().SetPositionAndRotation({3, 4, 5}, Engine::Quaternion::Euler(0, 45, 0));
    Wake();

    ASSERT_TRUE(vignette.root);
    Engine::GameObject& root = *vignette.root;
    EXPECT_EQ(root.Name(), "Vignette");
    EXPECT_EQ(root.Parent(), m_object);
    // The near plane at 0.5 plus a gap of 0.1 puts the mesh 0.6 ahead of the camera. Right on the
    // near plane it could be clipped.
    EXPECT_EQ(root.GetTransform().LocalPosition(), Vector3(0, 0, 0.5f + 0.1f));
    EXPECT_EQ(root.GetTransform().LocalRotation(), Engine::Quaternion::Identity);
    EXPECT_EQ(vignette.camera.Get(), m_camera);

    const Engine::MeshFilter* filter = root.GetComponent<Engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    const Engine::Mesh* mesh = filter->SharedMesh();
    ASSERT_NE(mesh, nullptr);
    // Each corner of the square appears twice at the same position, going bottom left, top left,
    // top right, bottom right. The sides therefore have no thickness in the mesh itself; the two
    // vertices of a pair differ in their UV alone, zero for the even index and one for the odd.
    EXPECT_EQ(mesh->Vertices(), (std::vector<Vector3>{{-1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}, {-1, 1, 0},
                                                      {1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {1, -1, 0}}));
    EXPECT_EQ(mesh->Normals(), std::vector<Vector3>(8, Vector3(0, 0, 1)));
    std::vector<Vector4> uv;
    mesh->GetUVs(0, uv);
    EXPECT_EQ(uv, (std::vector<Vector4>{Vector4::Zero, Vector4::One, Vector4::Zero, Vector4::One, Vector4::Zero,
                                        Vector4::One, Vector4::Zero, Vector4::One}));
    // Two triangles per side, each side joining one corner pair to the next: vertices 0 to 3 form
    // the left side, 2 to 5 the top, 4 to 7 the right, and 6, 7, 0, 1 the bottom. The step back to
    // the first pair closes the ring and leaves the middle open.
    EXPECT_EQ(mesh->Triangles(),
              (std::vector<int>{0, 1, 2, 1, 3, 2, 2, 3, 5, 2, 5, 4, 4, 5, 7, 4, 7, 6, 6, 7, 1, 6, 1, 0}));

    const Engine::MeshRenderer* renderer = root.GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The renderer must hold the component's own material and not a copy, or values written later
    // by the setters would not reach what is drawn.
    EXPECT_EQ(renderer->SharedMaterial(), vignette.material.get());
    EXPECT_EQ(vignette.material->ShaderName(), "Effects/Vignette");
}

TEST_F(VignetteRendererTest, TheMaterialGetsTheAuthoredValuesAndTheViewShape) {
    struct Case {
        const char* what;
        float aspect;
        float vertical;
    };
    // The flag turns on the aspect being at most 1: 0.5625 and 1.0 give 1, about 1.78 gives 0. The
    // square case pins the boundary.
    const Case cases[] = {{"portrait", 9.0f / 16.0f, 1.0f}, {"square counts as portrait", 1.0f, 1.0f},
                          {"landscape", 16.0f / 9.0f, 0.0f}};
    Engine::Texture2D texture(4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass adds another camera object to the same scene. The checks read the vignette
        // just made, so the earlier ones do not affect them.
        VignetteRenderer& vignette = Make(c.aspect);
        vignette.texture = &texture;
        vignette.tint = Engine::Color(0.2f, 0.1f, 0.0f, 0.9f);
        vignette.width = 0.3f;
        vignette.transparency = 0.7f;
        Wake();

        const Engine::Material& material = *vignette.material;
        EXPECT_EQ(material.GetTexture("_MainTex"), &texture);
        EXPECT_EQ(material.GetFloat("_Ratio"), c.aspect);
        EXPECT_EQ(material.GetFloat("_Vertical"), c.vertical);
        EXPECT_EQ(material.GetColor("_Tint"), Engine::Color(0.2f, 0.1f, 0.0f, 0.9f));
        EXPECT_EQ(material.GetFloat("_Width"), 0.3f);
        EXPECT_EQ(material.GetFloat("_Transparency"), 0.7f);
        // Blended over the scene by default: source alpha and one minus source alpha.
        EXPECT_EQ(material.GetInt("_BlendSrc"), 5);
        EXPECT_EQ(material.GetInt("_BlendDst"), 10);
        EXPECT_EQ(material.RenderQueue(), 4000);
    }
}

TEST_F(VignetteRendererTest, ZeroTransparencyHidesTheVignetteAndAnyOtherValueShowsIt) {
    std::vector<Engine::Trace::Json> traced;
    // Installed before Wake because the first expected event comes from Awake. The lambda refers
    // to a local vector, so the previous listener must be back before the test returns; keep
    // ASSERT macros out of this stretch, since they return early on failure.
    Engine::Trace::Listener previous = Engine::Trace::SetListener([&traced](const Engine::Trace::Json& e) {
        // Events of other types are dropped and the rest cut down to two fields, so further fields
        // in an event do not upset the comparison.
        if (e["type"] == "effect") traced.push_back({{"active", e["active"]}, {"transparency", e["transparency"]}});
    });
    VignetteRenderer& vignette = Make();
    vignette.transparency = 0.0f;
    Wake();
    Engine::GameObject& root = *vignette.root;
    EXPECT_FALSE(root.ActiveSelf());

    vignette.SetTransparency(0.25f);
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_EQ(vignette.material->GetFloat("_Transparency"), 0.25f);
    vignette.SetTransparency(-0.5f);  // only exactly zero hides it
    EXPECT_TRUE(root.ActiveSelf());
    vignette.SetTransparency(0.0f);
    EXPECT_FALSE(root.ActiveSelf());
    // The value reaches the material even while the root is hidden, so the material does not keep
    // the last visible transparency.
    EXPECT_EQ(vignette.material->GetFloat("_Transparency"), 0.0f);
    vignette.SetTransparency(0.0f);  // no change, no event

    Engine::Trace::SetListener(std::move(previous));
    // Five values are set but four events expected. The step from 0.25 to -0.5 is reported
    // although the root stays active, so an event follows a change of value, not of visibility;
    // the repeated zero changes nothing and is left out.
    const std::vector<Engine::Trace::Json> expected = {
        {{"active", false}, {"transparency", 0.0}},
        {{"active", true}, {"transparency", 0.25}},
        {{"active", true}, {"transparency", -0.5}},
        {{"active", false}, {"transparency", 0.0}},
    };
    EXPECT_EQ(traced, expected);

    // The root is hidden at this point, and the width must still be passed on.
    vignette.SetWidth(0.8f);
    EXPECT_EQ(vignette.material->GetFloat("_Width"), 0.8f);
}

TEST_F(VignetteRendererTest, TheVignetteGoesWithTheComponentOrItsObject) {
    VignetteRenderer& first = Make();
    Wake();
    // Handles turn false once their target is destroyed, so they can be tested after the component
    // is gone. They are taken now because the reference to the component may not be used after the
    // destroy.
    const Engine::Handle<Engine::GameObject> firstRoot = first.root;
    const Engine::Handle<Engine::Mesh> firstMesh = firstRoot->GetComponent<Engine::MeshFilter>()->SharedMesh();
    const Engine::Handle<Engine::Material> firstMaterial = first.material.get();
    Engine::Destroy(&first);
    // One frame runs before the checks, so a destroy that is carried out at the end of the frame
    // has taken effect.
    m_runtime.Frame();
    EXPECT_FALSE(firstRoot);
    EXPECT_FALSE(firstMesh);
    EXPECT_FALSE(firstMaterial);
    EXPECT_EQ(m_object->GetTransform().ChildCount(), 0);

    // The second half destroys the camera object instead of the component; the frame object is its
    // child and must go too.
    VignetteRenderer& second = Make();
    Wake();
    const Engine::Handle<Engine::GameObject> secondRoot = second.root;
    Engine::Destroy(m_object);
    m_runtime.Frame();
    EXPECT_FALSE(secondRoot);
}

TEST_F(VignetteRendererTest, WithoutACameraItLogsAndBuildsNothing) {
    Engine::LogCapture log;
    Engine::GameObject* object = Engine::GameObject::Create("NoCamera");
    // The object is active and has no camera, so Awake fails inside this call and leaves the root
    // and material empty.
    VignetteRenderer* vignette = object->AddComponent<VignetteRenderer>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "NoCamera"));
    EXPECT_FALSE(vignette->root);
    EXPECT_EQ(vignette->material, nullptr);
    // The public methods stay callable after the failed Awake. Each has to notice the missing
    // material and root, and none may build them late.
    vignette->SetTransparency(0.0f);
    vignette->SetWidth(1.0f);
    vignette->UpdateTint();
    vignette->UpdateBlendMode();
    EXPECT_EQ(object->GetTransform().ChildCount(), 0);
}

TEST_F(VignetteRendererTest, ContentNamesTheFieldsAndBlendFactorsByNameOrCode) {
    // Covers both spellings of a blend factor, the name One and the bare code 0, along with a tint
    // written as hex digits with alpha last.
    constexpr const char* kScene = R"({"schema": 1, "kind": "scene", "objects": [
        {"name": "Main Camera", "components": [
            {"type": "Camera", "fields": {"m_nearClipPlane": 1}},
            {"type": "Vignette.VignetteRenderer", "fields": {
                "texture": null, "shader": "Effects/Vignette", "tint": "#00FF0080",
                "blendSrc": "One", "blendDst": 0, "transparency": 0.5, "width": 0.2}}]}]})";
    const Engine::LoadResult result =
        Engine::ContentLoader().ReadScene(kScene, "Camera.json", m_runtime.ActiveScene());
    ASSERT_TRUE(result.ok) << result.Joined();

    // The scene text holds a single object, so the first root is the camera.
    const auto* vignette = m_runtime.ActiveScene().GetRootGameObjects().front()->GetComponent<VignetteRenderer>();
    ASSERT_NE(vignette, nullptr);
    ASSERT_NE(vignette->material, nullptr);
    const Engine::Material& material = *vignette->material;
    EXPECT_EQ(material.ShaderName(), "Effects/Vignette");
    EXPECT_EQ(material.GetInt("_BlendSrc"), 1);
    EXPECT_EQ(material.GetInt("_BlendDst"), 0);
    EXPECT_EQ(material.GetFloat("_Transparency"), 0.5f);
    EXPECT_EQ(material.GetFloat("_Width"), 0.2f);
    // The alpha digits 80 are hexadecimal for 128, hence 128/255, about 0.502.
    EXPECT_EQ(material.GetColor("_Tint"), Engine::Color(0, 1, 0, 128.0f / 255.0f));
    // The near plane of 1 comes from the scene text, so this shows the camera's fields were filled
    // in before the vignette's Awake read them.
    EXPECT_EQ(vignette->root->GetTransform().LocalPosition(), Vector3(0, 0, 1.0f + 0.1f));
}

}  // namespace
