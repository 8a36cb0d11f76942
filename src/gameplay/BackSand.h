#pragma once
// A layered sand body: one blend-shape mesh per layer, bottom to top, exactly one visible at
// a time, and a small mound that swells under the falling stream and sinks when it stops.
// Consecutive pour chapters may fill the same body, each up to its own target. Main thread only.

#include "gameplay/BlandShape.h"
#include "platform/engine/scene/Component.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

#include <vector>

class BackSand : public Engine::Component {
public:
    // Authored.
    std::vector<Engine::Handle<BlandShape>> m_listShapes;  // the layers, bottom to top
    std::vector<int> m_listBorders;  // per layer, the fill percentage at which it is full (ascending)
    Engine::Handle<BlandShape> m_smallHill;

    // State.
    float m_progress = 0.0f;  // fill of the whole body, percent
    int m_index = 0;          // the visible layer
    float m_progSmallHill = 25.0f;
    Engine::Vector3 m_wasSmallHillPos;
    bool m_isGrowth = false;  // sand arrived since the last physics step

    // Empty body, layer 0 shown and the others hidden, the mound's rest position remembered.
    // Runs from Awake; call it again after building the object in code.
    void Init();

    // Called each frame sand arrives (frame time). Passes at most one layer border per call;
    // the visible layer shows its own share of the fill; the mound rises with the fill by
    // percent × speed / 180 and swells by 35 % per second up to 80.
    void SetPercent(float percent, float speed);
    float GetProgress() const { return m_progress; }

    void Awake() override;
    // Sinks the mound by 25 % per second back to 25 once no sand arrived since the last step.
    void FixedUpdate() override;

private:
    // Layers that have both a mesh and a border.
    int LayerCount() const;
    void ShowLayer(int index, bool visible) const;
};
