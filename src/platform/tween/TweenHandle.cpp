/*
 * Controls one tween through a shared pointer and does nothing when the handle is empty. The
 * setters write straight into the tween's settings, so a later call replaces an earlier one and
 * copies of the handle see it. Pause, Play and Complete first ask Controllable, which turns away a
 * tween inside a sequence.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/data/Debug.h"

#include <algorithm>

namespace Tween {
namespace {

bool Controllable(const Tweener& tweener, const char* call) {
    if (!tweener.IsNested()) return true;
    Engine::Debug::LogWarning("Tween {}: the tween plays inside a sequence; call it on the sequence", call);
    return false;
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (m_tweener) m_tweener->settings.ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (m_tweener) m_tweener->settings.delay = std::max(seconds, 0.0f);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (m_tweener) {
        // Any negative count becomes -1 (endless) and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays
        // 3.
        m_tweener->settings.loops = count < 0 ? -1 : std::max(count, 1);
        m_tweener->settings.loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool ignoreTimeScale) {
    if (m_tweener) m_tweener->settings.ignoreTimeScale = ignoreTimeScale;
    return *this;
}

TweenHandle& TweenHandle::SetTarget(Engine::Object* target) {
    if (m_tweener) {
        m_tweener->settings.target = target;
        // A destroyed target reads as null, just like no target; this flag tells the two apart.
        m_tweener->settings.hasTarget = target != nullptr;
    }
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> callback) {
    if (m_tweener) m_tweener->settings.onStart = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (m_tweener) m_tweener->settings.onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (m_tweener) m_tweener->settings.onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Pause() {
    if (m_tweener && Controllable(*m_tweener, "Pause")) m_tweener->settings.paused = true;
}

void TweenHandle::Play() {
    if (m_tweener && Controllable(*m_tweener, "Play")) m_tweener->settings.paused = false;
}

void TweenHandle::Kill(bool complete) {
    if (!m_tweener) return;
    // Completing has to come before the kill, so that the tween can still land. Inside a sequence
    // Complete only logs a warning, and the tween is then killed where it stands.
    if (complete) Complete();
    m_tweener->Kill();
}

void TweenHandle::Complete() {
    if (m_tweener && Controllable(*m_tweener, "Complete")) m_tweener->Complete();
}

bool TweenHandle::IsActive() const {
    if (!m_tweener) return false;
    // A destroyed target reads as inactive at once, not only after the next step notices.
    if (m_tweener->settings.hasTarget && !m_tweener->settings.target) return false;
    return m_tweener->IsActive();
}

// IsActive is false for an empty handle, so the settings are read only when there is a tween.
bool TweenHandle::IsPlaying() const { return IsActive() && !m_tweener->settings.paused; }

}  // namespace Tween
