#pragma once
// A fill shown by the blend shapes of the skinned mesh on the same object: with N shapes,
// shape k covers the fill from 100·k/N to 100·(k+1)/N percent, its weight running 0..100
// over that range. Main thread only.

#include "platform/engine/graphics/SkinnedMeshRenderer.h"
#include "platform/engine/scene/Component.h"
#include "platform/object/Object.h"

class BlandShape : public Engine::Component {
public:
    // Authored: a preview value for the editor; the game never reads it.
    float m_debugVal = 0.0f;

    // Read by Init.
    int blendShapeCount = 0;
    Engine::Handle<Engine::SkinnedMeshRenderer> skinnedMeshRenderer;

    // Takes the renderer on this object and its shared mesh's blend-shape count (0 without
    // either). Runs from Awake; call it again after building the object in code.
    void Init();

    // Fills the shapes up to `percent`: full shapes below it, the top one truncated to a whole
    // weight. Shapes above the top keep their weight, so SetPercent(0) resets shape 0 only.
    // Does nothing while the count is 0.
    void SetPercent(float percent);
    // The fill last set, for the trace.
    float Percent() const { return m_percent; }

    void Awake() override;

private:
    float m_percent = 0.0f;
};
