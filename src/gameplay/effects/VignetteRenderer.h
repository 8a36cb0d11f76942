#pragma once
// A screen-edge vignette for the camera on the same object: a frame of four quads just past
// the near plane, drawn last (render queue 4000) with the shader named by `shader`, which
// shapes it from "_Width", "_Ratio" and "_Vertical". Made once when the component wakes
// (Awake); the setters below pass new values to the material at once. Main thread only.
//
// Ownership: the vignette object is a child of this object, so it goes with it; this
// component owns the mesh and the material (the vignette's filter and renderer hold them by
// handle) and takes the vignette object along when it is destroyed alone.

#include "platform/data/Trace.h"
#include "platform/engine/graphics/BlendMode.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/math/Color.h"
#include "platform/object/Object.h"

#include <memory>
#include <string>

namespace Vignette {

class VignetteRenderer : public Engine::Component {
public:
    // Property ids, resolved once at start-up.
    static const int MainTex;       // "_MainTex"
    static const int Ratio;         // "_Ratio", the camera's width over height
    static const int Width;         // "_Width"
    static const int BlendSrc;      // "_BlendSrc", an Engine::BlendMode code
    static const int BlendDst;      // "_BlendDst", an Engine::BlendMode code
    static const int Transparency;  // "_Transparency"
    static const int Tint;          // "_Tint"
    static const int Vertical;      // "_Vertical", 1 on a portrait (or square) view, else 0

    // Authored.
    Engine::Handle<Engine::Texture2D> texture;
    std::string shader;  // the material's shader name
    Engine::Color tint;
    Engine::BlendMode blendSrc = Engine::BlendMode::SrcAlpha;
    Engine::BlendMode blendDst = Engine::BlendMode::OneMinusSrcAlpha;
    float transparency = 1.0f;  // 0 hides the vignette object
    float width = 0.0f;

    // Made in Awake; empty without a camera on this object.
    std::unique_ptr<Engine::Material> material;
    Engine::Handle<Engine::Camera> camera;
    Engine::Handle<Engine::GameObject> root;  // the "Vignette" child

    void SetWidth(float value);
    void UpdateWidth();
    // Exactly 0 deactivates the vignette object; any other value activates it again.
    void SetTransparency(float value);
    void UpdateTransparency();
    void UpdateTint();
    void UpdateBlendMode();

    // Builds the vignette; without a camera on this object it logs an error and builds nothing.
    void Awake() override;
    // Takes the vignette object along when this component goes without its object.
    void OnDestroy() override;

private:
    // "effect" when the vignette's shown state or transparency differs from the last written.
    void TraceShown();

    std::unique_ptr<Engine::Mesh> m_mesh;
    Engine::Trace::Json m_traced;
};

}  // namespace Vignette
