/*
 * Builds a frame-shaped mesh in front of a camera and feeds its material from the component's
 * fields. Awake creates the child object, the mesh and the material, then passes the field values
 * on through the same Update methods that the setters use. Those methods check for a missing
 * material or object, so a setter called before Awake merely stores its value, which Awake then
 * picks up.
 */
#include "gameplay/effects/VignetteRenderer.h"

#include "gameplay/LevelTrace.h"

#include "platform/data/Debug.h"
#include "platform/engine/graphics/MeshFilter.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/reflect/TypeRegistry.h"

#include <vector>

namespace Vignette {
namespace {
const bool registered = Reflect::Register<VignetteRenderer>("Vignette.VignetteRenderer")
                            .Field("texture", &VignetteRenderer::texture)
                            .Field("shader", &VignetteRenderer::shader)
                            .Field("tint", &VignetteRenderer::tint)
                            .Field("blendSrc", &VignetteRenderer::blendSrc)
                            .Field("blendDst", &VignetteRenderer::blendDst)
                            .Field("transparency", &VignetteRenderer::transparency)
                            .Field("width", &VignetteRenderer::width);

// Drawn after everything else, overlays included.
constexpr int kRenderQueue = 4000;
// Just past the near plane, so nothing in the scene comes between it and the camera.
constexpr float kNearPlaneGap = 0.1f;

// Two vertices at each corner of the view square: the even one on the outer ring (uv 0), the
// odd one on the inner ring (uv 1). The shader pulls the inner ring in by "_Width".
std::unique_ptr<Engine::Mesh> MakeMesh() {
    using Engine::Vector3;
    using Engine::Vector4;
    auto mesh = std::make_unique<Engine::Mesh>();
    mesh->SetName("Vignette");
    // The corners run bottom left, top left, top right, bottom right, and both vertices of a pair
    // share one position, so the quads have no area until the shader moves the inner ring. Side k
    // uses vertices 2k to 2k + 3: the left side takes 0 to 3, and the last side wraps from 6 and 7
    // back to 0 and 1. Changing the vertex order means changing the uv and triangle lists with it.
    mesh->SetVertices({{-1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {1, -1, 0}});
    mesh->SetNormals(std::vector<Vector3>(8, Vector3(0, 0, 1)));
    std::vector<Vector4> uv;
    for (int i = 0; i < 8; ++i) uv.push_back(i % 2 == 0 ? Vector4::Zero : Vector4::One);
    mesh->SetUVs(0, std::span<const Vector4>(uv));
    // One quad per side, between the outer and the inner ring.
    mesh->SetTriangles({0, 1, 2, 1, 3, 2, 2, 3, 5, 2, 5, 4, 4, 5, 7, 4, 7, 6, 6, 7, 1, 6, 1, 0});
    return mesh;
}
}  // namespace

const int VignetteRenderer::MainTex = Engine::Shader::PropertyToID("_MainTex");
const int VignetteRenderer::Ratio = Engine::Shader::PropertyToID("_Ratio");
const int VignetteRenderer::Width = Engine::Shader::PropertyToID("_Width");
const int VignetteRenderer::BlendSrc = Engine::Shader::PropertyToID("_BlendSrc");
const int VignetteRenderer::BlendDst = Engine::Shader::PropertyToID("_BlendDst");
const int VignetteRenderer::Transparency = Engine::Shader::PropertyToID("_Transparency");
const int VignetteRenderer::Tint = Engine::Shader::PropertyToID("_Tint");
const int VignetteRenderer::Vertical = Engine::Shader::PropertyToID("_Vertical");

void VignetteRenderer::Awake() {
    camera = GetComponent<Engine::Camera>();
    // Leaving here keeps root and material empty, which turns the later Update calls and OnDestroy
    // into no-ops.
    if (!camera) {
        Engine::Debug::LogError("Vignette.VignetteRenderer on '{}' needs a Camera on the same object; no vignette is made",
                        GetGameObject().Path());
        return;
    }

    // Made under this object, so its local pose starts at identity (world pose not kept).
    Engine::GameObject* vignette = Engine::GameObject::Create("Vignette", &GetTransform());
    // A near plane at 0.3 puts the frame at a local z of 0.4.
    vignette->GetTransform().SetLocalPosition({0.0f, 0.0f, camera->NearClipPlane() + kNearPlaneGap});
    root = vignette;

    m_mesh = MakeMesh();
    vignette->AddComponent<Engine::MeshFilter>()->SetSharedMesh(m_mesh.get());
    material = std::make_unique<Engine::Material>(shader);
    material->SetName("Vignette");
    vignette->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material.get());

    const float ratio = camera->Aspect();
    material->SetTexture(MainTex, texture.Get());
    material->SetFloat(Ratio, ratio);
    // An aspect of 0.56 gives 1 and an aspect of 1.78 gives 0. Both the aspect and this flag are
    // set here only, not in the Update methods.
    material->SetFloat(Vertical, ratio <= 1.0f ? 1.0f : 0.0f);
    UpdateTint();
    UpdateWidth();
    UpdateBlendMode();
    // This may deactivate the new object at once, when the authored transparency is 0.
    UpdateTransparency();
    material->SetRenderQueue(kRenderQueue);
}

void VignetteRenderer::OnDestroy() {
    // The root is empty when Awake found no camera, so there is nothing to take along.
    if (root) Engine::Destroy(root.Get());
}

void VignetteRenderer::SetWidth(float value) {
    width = value;
    UpdateWidth();
}

void VignetteRenderer::UpdateWidth() {
    if (material) material->SetFloat(Width, width);
}

void VignetteRenderer::SetTransparency(float value) {
    transparency = value;
    UpdateTransparency();
}

void VignetteRenderer::UpdateTransparency() {
    if (root) {
        // Fully clear draws nothing: skip the object rather than blend a frame of zeros.
        if (transparency == 0.0f) {
            root->SetActive(false);
        } else if (!root->ActiveSelf()) {
            root->SetActive(true);
        }
    }
    // The material gets the value even when the object was just hidden, so the two never disagree.
    // The trace comes last so that it reports the new active state.
    if (material) material->SetFloat(Transparency, transparency);
    TraceShown();
}

void VignetteRenderer::TraceShown() {
    // Checked before the record is built, so a run without tracing doesn't pay for the path and
    // the fields.
    if (!root || !Engine::Trace::IsActive()) return;
    Engine::Trace::Json fields = {{"object", root->Path()},
                                  {"role", "vignette"},
                                  {"active", root->ActiveSelf()},
                                  {"visible", root->ActiveInHierarchy()},
                                  {"transparency", LevelTrace::Round(transparency)}};
    // Transparency is compared as rounded above, so a change too small to alter the rounded number
    // writes no new record on its own. The fields are moved out here and must not be used
    // afterwards.
    if (LevelTrace::Changed(m_traced, fields)) Engine::Trace::Write("effect", std::move(fields));
}

// Tint and the blend modes have no setter: after assigning those fields, call the matching Update
// method, or the material keeps the old values.
void VignetteRenderer::UpdateTint() {
    if (material) material->SetColor(Tint, tint);
}

void VignetteRenderer::UpdateBlendMode() {
    if (!material) return;
    // The enum's numeric codes go to the shader as they are, so their values must match what its
    // blend properties expect.
    material->SetInt(BlendSrc, static_cast<int>(blendSrc));
    material->SetInt(BlendDst, static_cast<int>(blendDst));
}

}  // namespace Vignette
