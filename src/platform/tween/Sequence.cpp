/*
 * Builds a timeline through calls that chain. Each building call asks Editable whether the
 * timeline may still change, and those that take a tween also ask Accepts about it. A call that is
 * turned away changes nothing and still returns the handle, so the chain goes on.
 */
#include "platform/tween/Sequence.h"

#include "platform/data/Debug.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>

namespace Tween {

Sequence::Sequence(std::shared_ptr<SequenceTweener> timeline) : TweenHandle(std::move(timeline)) {}

Sequence Sequence::Create() {
    auto timeline = std::make_shared<SequenceTweener>();
    TweenManager::Current().Add(timeline);
    return Sequence(std::move(timeline));
}

SequenceTweener* Sequence::Editable(const char* call) const {
    if (!m_tweener) return nullptr;
    if (m_tweener->HasBegun() || m_tweener->IsNested() || !m_tweener->IsActive()) {
        Engine::Debug::LogError("Sequence.{}: the sequence has started playing (or is in another sequence); "
                                "build it in the frame it is made",
                                call);
        return nullptr;
    }
    return Timeline();
}

bool Sequence::Accepts(const TweenHandle& tween, const char* call) const {
    const auto& t = tween.Get();
    if (!t) {
        Engine::Debug::LogError("Sequence.{}: the tween handle is empty", call);
        return false;
    }
    // The first test keeps a sequence out of itself, where it would own itself through its own
    // items and never be freed.
    if (t == m_tweener || t->IsNested() || t->HasBegun() || !t->IsActive()) {
        Engine::Debug::LogError("Sequence.{}: a tween joins one sequence, before it has begun to play", call);
        return false;
    }
    return true;
}

void Sequence::Place(double at, const TweenHandle& tween, const char* call) {
    SequenceTweener* timeline = Editable(call);
    if (timeline == nullptr || !Accepts(tween, call)) return;
    // Once nested, the tween counts as finished for the manager, which lets go of it; the
    // timeline's pointer then keeps it alive.
    tween.Get()->NestIn(m_tweener);
    timeline->Add(at, tween.Get());
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    // Timeline() is used before Place can check anything, so an empty handle has to be caught
    // here.
    if (m_tweener) Place(Timeline()->End(), tween, "Append");
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    // An interval moves End but not LastTweenStart: after a 0.1 s tween appended at 0 and a 0.5 s
    // interval, Append places at 0.6 and Join at 0.
    if (m_tweener) Place(Timeline()->LastTweenStart(), tween, "Join");
    return *this;
}

Sequence& Sequence::Insert(float time, const TweenHandle& tween) {
    // A negative time counts as the start.
    Place(std::max(time, 0.0f), tween, "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceTweener* timeline = Editable("AppendInterval")) timeline->AddInterval(std::max(seconds, 0.0f));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (SequenceTweener* timeline = Editable("AppendCallback")) {
        timeline->AddCallback(timeline->End(), std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (SequenceTweener* timeline = Editable("InsertCallback")) {
        timeline->AddCallback(std::max(time, 0.0f), std::move(callback));
    }
    return *this;
}

}  // namespace Tween
