#pragma once
// A guide point that walks from where it was initialised towards its destination. Nothing in
// the chapter flow calls it; tools and effects may. Main thread only.

#include "platform/engine/scene/Component.h"
#include "platform/math/Vector3.h"

class Point : public Engine::Component {
public:
    Engine::Vector3 m_wasPos;   // world position when initialised
    Engine::Vector3 m_needPos;  // destination
    bool m_isDown = false;
    float m_progress = 0.0f;    // 0..1

    void Init(Engine::Vector3 needPos, bool isDown);
    // Share of the way covered, by distance left, in [0, 1]; 1 when the way has no length.
    float CalculateProgress() const;
    // Unless 98 % of the way is covered, steps towards the destination by 1.0 to 1.9 % of the
    // way (a random whole per mille from 10 to 19) when `dir` points within 30 degrees of it.
    void Move(Engine::Vector3 dir);
    // Places the point at `progress` of the way.
    void Move(float progress);

    bool IsDown() const { return m_isDown; }
    Engine::Vector3 GetNeedPos() const { return m_needPos; }
    float GetProgress() const { return m_progress; }
};
