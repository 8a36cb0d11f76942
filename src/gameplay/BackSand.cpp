/*
 * Shows a fill level by swapping layer meshes and driving the visible one's blend shapes, with a
 * mound riding on top. SetPercent runs in frame time: it stores the fill, picks the layer, lifts
 * the mound and grows its size value. FixedUpdate runs in physics time and is the place where that
 * size value reaches the mound's mesh. The two share m_isGrowth, which tells the physics step
 * whether sand has arrived since the previous one.
 */
#include "gameplay/BackSand.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>

namespace {
const bool registered = Reflect::Register<BackSand>("BackSand")
                            .Field("m_listShapes", &BackSand::m_listShapes)
                            .Field("m_listBorders", &BackSand::m_listBorders)
                            .Field("m_smallHill", &BackSand::m_smallHill);

constexpr float kHillRest = 25.0f;
constexpr float kHillTop = 80.0f;
constexpr float kHillGrowthPerSecond = 35.0f;
constexpr float kHillSinkPerSecond = 25.0f;
}  // namespace

void BackSand::Awake() {
    Init();
}

int BackSand::LayerCount() const {
    // The shorter list decides, so SetPercent never reads a layer or a border past its end.
    return static_cast<int>(std::min(m_listShapes.size(), m_listBorders.size()));
}

void BackSand::ShowLayer(int index, bool visible) const {
    if (index < 0 || index >= static_cast<int>(m_listShapes.size())) {
        return;
    }
    if (BlandShape* layer = m_listShapes[static_cast<std::size_t>(index)].Get()) {
        layer->GetGameObject().SetActive(visible);
    }
}

void BackSand::Init() {
    m_progress = 0.0f;
    m_index = 0;
    m_progSmallHill = kHillRest;
    m_isGrowth = false;
    for (int i = 0; i < static_cast<int>(m_listShapes.size()); ++i) {
        ShowLayer(i, i == 0);
    }
    if (m_smallHill) {
        // SetPercent offsets from this position rather than from the current one, so the lift does
        // not build up over calls.
        m_wasSmallHillPos = m_smallHill->GetTransform().Position();
    }
}

void BackSand::SetPercent(float percent, float speed) {
    m_progress = percent;
    const int count = LayerCount();
    if (count == 0) {
        return;
    }
    // The last layer stays shown once it is passed: there is nothing above it to show.
    if (m_index + 1 < count && percent > static_cast<float>(m_listBorders[static_cast<std::size_t>(m_index)])) {
        ShowLayer(m_index, false);
        ++m_index;
        ShowLayer(m_index, true);
    }

    const auto index = static_cast<std::size_t>(m_index);
    // Rescales the whole fill to the layer's own 0 to 100. With borders 40 and 100, a fill of 70
    // on layer 1 gives (70 - 40) * 100 / (100 - 40) = 50.
    float local = m_progress;
    float range = static_cast<float>(m_listBorders[index]);
    if (m_index > 0) {
        const float below = static_cast<float>(m_listBorders[index - 1]);
        local -= below;
        range -= below;
    }
    if (BlandShape* layer = m_listShapes[index].Get()) {
        layer->SetPercent(local * 100.0f / range);
    }

    if (m_smallHill) {
        m_smallHill->GetTransform().SetPosition(m_wasSmallHillPos + Engine::Vector3::Up * (m_progress * speed / 180.0f));
    }
    // The limit is tested before the step is added, so the last step may end slightly above it.
    if (m_progSmallHill < kHillTop) {
        m_progSmallHill += Engine::Time::DeltaTime() * kHillGrowthPerSecond;
    }
    m_isGrowth = true;
}

void BackSand::FixedUpdate() {
    if (m_isGrowth) {
        // Clearing the flag skips the sinking for this step only; without another SetPercent call,
        // the next step starts to sink the mound.
        m_isGrowth = false;
    } else if (m_progSmallHill > kHillRest) {
        m_progSmallHill -= Engine::Time::FixedDeltaTime() * kHillSinkPerSecond;
    }
    if (m_smallHill) {
        m_smallHill->SetPercent(m_progSmallHill);
    }
}
