#pragma once
// A sequence: tweens and callbacks on one timeline, played as one tween. Build it in the
// frame it is made (or at least before its delay has passed); once it starts playing its
// timeline is fixed and further additions are refused with a logged error (a refused tween
// plays on its own). Main thread only.
//
//   auto seq = Tween::Sequence::Create();
//   seq.Append(Tween::DoScale(t, 1.2f, 0.1f)).Append(Tween::DoScale(t, 1.0f, 0.1f))
//      .AppendInterval(0.5f).AppendCallback([] { ... });
//
// A tween joins at most one sequence and only before it has begun; from then on the
// sequence drives it and the manager no longer does. A tween's start values are read when
// the sequence reaches it, so consecutive moves of one transform chain. Callbacks fire in
// timeline order (items at the same time in the order they were added) on the step in
// which the sequence reaches them; a tween that ends at a time comes before a callback at
// that time. Only forward play fires them: a looping sequence fires them again each loop,
// a Yoyo loop's backward half fires none. Endless loops of a nested tween count once.

#include "platform/tween/TweenHandle.h"

#include <functional>

namespace Tween {

class Sequence : public TweenHandle {
public:
    Sequence() = default;  // empty; use Create()
    // An empty sequence, registered with the current runtime's tweens; it plays from the next Tween step.
    static Sequence Create();

    Sequence& Append(const TweenHandle& tween);        // at the current end
    Sequence& Join(const TweenHandle& tween);          // with the last tween placed
    Sequence& Insert(float time, const TweenHandle& tween);  // at `time` seconds from the start
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    explicit Sequence(std::shared_ptr<SequenceTweener> timeline);
    SequenceTweener* Timeline() const { return static_cast<SequenceTweener*>(m_tweener.get()); }
    SequenceTweener* Editable(const char* call) const;
    bool Accepts(const TweenHandle& tween, const char* call) const;
    void Place(double at, const TweenHandle& tween, const char* call);
};

}  // namespace Tween
