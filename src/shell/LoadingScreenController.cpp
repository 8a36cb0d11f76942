/*
 * Shows progress as a bar and a percent text that ease towards a target. Initialize resets the
 * values and starts the UpdateProgress loop, ChangeProgress moves the target while it runs, and
 * EndProgress stops the loop at the full value before DeInitialize hides the object.
 */
#include "shell/LoadingScreenController.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Time.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"

#include <cmath>
#include <string>

namespace Zarvo::Shell {
namespace {

using C = LoadingScreenController;

const bool registered = Reflect::Register<C>("LoadingScreenController")
                            .Field("m_progressBar", &C::m_progressBar)
                            .Field("m_usePercents", &C::m_usePercents)
                            .Field("m_percent", &C::m_percent)
                            .Field("m_speed", &C::m_speed)
                            .Field("m_gameIcon", &C::m_gameIcon)
                            .Field("m_androidIcon", &C::m_androidIcon)
                            .Field("m_iosIcon", &C::m_iosIcon);

}  // namespace

void LoadingScreenController::Initialize() {
    if (m_percent) m_percent->GetGameObject().SetActive(m_usePercents);
    GetGameObject().SetActive(true);
    m_percentValue = 0.0f;
    m_oldValue = 0.0f;
    m_progress = 1.0f;
    Show(0.0f);
    // The game runs as the Android build does.
    if (m_gameIcon && m_androidIcon) m_gameIcon->SetSprite(m_androidIcon.Get());
    // Stops the loop of an earlier Initialize, so that two never ease the same value.
    StopRoutine(m_update);
    m_update = StartRoutine(UpdateProgress());
}

void LoadingScreenController::DeInitialize() {
    StopRoutine(m_update);
    GetGameObject().SetActive(false);
}

void LoadingScreenController::ChangeProgress(float percent) {
    // The shown value jumps to the previous target before easing to the new one: when the target
    // goes from 0.45 to 0.75, a bar that has only reached 0.3 continues from 0.45.
    m_percentValue = m_oldValue;
    m_oldValue = percent;
    m_progress = percent;
}

void LoadingScreenController::EndProgress() {
    StopRoutine(m_update);
    m_percentValue = 1.0f;
    Show(1.0f);
}

void LoadingScreenController::Show(float value) {
    // Truncated, not rounded: 0.999 is still "99%".
    if (m_percent) m_percent->SetText(std::to_string(static_cast<int>(std::trunc(value * 100.0f))) + "%");
    if (m_progressBar) m_progressBar->SetValue(value);
}

Engine::Routine LoadingScreenController::UpdateProgress() {
    for (;;) {
        // Clamped so that a long frame cannot pass the target. At speed 2 a frame of 0.1 s gives
        // 0.2, which takes 0.45 to 0.51 on the way to 0.75.
        const float factor = Engine::Mathf::Clamp01(Engine::Time::DeltaTime() * m_speed);
        m_percentValue = Engine::Mathf::Lerp(m_percentValue, m_progress, factor);
        Show(m_percentValue);
        co_await Engine::NextFrame{};
    }
}

}  // namespace Zarvo::Shell
