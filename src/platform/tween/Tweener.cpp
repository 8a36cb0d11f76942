/*
 * Moves a tween along its timeline and shows the result. Time runs from Advance through Goto,
 * which handles the target, the delay and the start, to MoveBody, which splits it into loops, and
 * on through Show, which eases, to the subclass's Render. A value tween then writes its value,
 * while a sequence calls Goto on the tweens it holds, so nested timelines follow the same path.
 * Callbacks may kill the tween midway, which is why m_killed is tested again after calls that can
 * run them.
 */
#include "platform/tween/Tweener.h"

#include <algorithm>
#include <cmath>

namespace Tween {
namespace {

// A duration of whole frames lands on its last frame although float frame times do not add
// up exactly (the same tolerance routines use).
constexpr double kEpsilon = 1e-5;

}  // namespace

Tweener::Tweener(Ease ease) { settings.ease = ease; }

long long Tweener::LoopCount() const {
    // This also keeps MoveBody from dividing by a zero duration, because a single loop of length 0
    // counts as ended at once.
    if (Duration() <= 0.0) return 1;  // an instant tween has nothing to repeat
    if (settings.loops < 0) return m_nested ? 1 : -1;
    return std::max(settings.loops, 1);
}

double Tweener::Span() const {
    const long long loops = LoopCount();
    // A delay of 0.5 s and 3 loops of 2 s give 6.5 s; an endless tween gives 2.5 s.
    return settings.delay + Duration() * static_cast<double>(loops < 0 ? 1 : loops);
}

void Tweener::NestIn(const std::shared_ptr<Tweener>& sequence) {
    m_sequence = sequence;
    m_nested = true;
}

bool Tweener::IsActive() const {
    if (m_killed) return false;
    // A nested tween follows its sequence and ignores m_completed, since a looping sequence may
    // play it again after it has ended.
    if (m_nested) {
        auto sequence = m_sequence.lock();
        return sequence && sequence->IsActive();
    }
    return !m_completed;
}

void Tweener::Fire(const std::function<void()>& callback) {
    if (!callback) return;
    auto call = callback;  // the callback may replace itself
    call();
}

void Tweener::Advance(double delta) {
    if (delta <= 0.0 || settings.paused) return;
    Goto(m_total + delta, true);
}

void Tweener::Goto(double total, bool fire) {
    if (m_killed) return;
    if (settings.hasTarget && !settings.target) {
        m_killed = true;  // the target is gone: stop without callbacks
        return;
    }
    total = std::max(total, 0.0);
    const bool forward = total >= m_total;
    m_total = total;
    if (total + kEpsilon < settings.delay) {
        if (m_started && !forward) MoveBody(0.0, false);  // rewound into the delay: show the start
        return;
    }
    if (!m_started) {
        m_started = true;
        // Before the start values are read, so OnStart may place the target.
        if (fire) Fire(settings.onStart);
        // OnStart may have killed the tween, and then the start values must not be read.
        if (m_killed) return;
        Begin();
    }
    MoveBody(std::max(total - settings.delay, 0.0), fire && forward);
}

double Tweener::Position(long long loop, double local) const {
    const double d = Duration();
    // With a 2 s loop, 0.5 s gives 0.25, or 0.75 on an odd Yoyo loop. A zero duration goes
    // straight to 1, the end.
    const double p = d > 0.0 ? local / d : 1.0;
    return settings.loopType == LoopType::Yoyo && loop % 2 == 1 ? 1.0 - p : p;
}

void Tweener::Show(double from, double to, bool fire) {
    // A negative `from` marks a loop of which nothing is shown yet, so it is passed on without
    // easing.
    Render(from < 0.0 ? from : Evaluate(settings.ease, from), Evaluate(settings.ease, to), fire);
}

// Plays out each loop boundary between the last position and the new one, so a long frame skips
// nothing inside a sequence. With 1 s loops, going from 0.75 s to 2.25 s shows 0.75 to 1, a whole
// loop, then 0 to 0.25. Restart jumps back to 0 between loops, whereas Yoyo runs the middle loop
// from 1 to 0.
void Tweener::MoveBody(double body, bool fire) {
    const double d = Duration();
    const long long loops = LoopCount();
    const bool ends = loops > 0 && body + kEpsilon >= d * static_cast<double>(loops);
    long long loop = 0;
    double local = d;
    if (ends) {
        body = d * static_cast<double>(loops);
        loop = loops - 1;
    } else {
        // The tolerance can pick a loop that starts just after `body`, which makes the difference
        // slightly negative; the clamp turns that into 0.
        loop = static_cast<long long>(std::floor((body + kEpsilon) / d));
        local = std::clamp(body - static_cast<double>(loop) * d, 0.0, d);
    }
    const double position = Position(loop, local);

    if (m_body < 0.0 || body >= m_body) {
        long long current = m_body < 0.0 ? 0 : m_loop;
        double from = m_body < 0.0 ? -1.0 : m_position;
        while (current < loop) {
            const double end = Position(current, d);
            Show(from, end, fire);
            if (m_killed) return;
            if (settings.loopType == LoopType::Restart) {
                Show(1.0, 0.0, false);  // back to the start for the next loop
                if (m_killed) return;
                from = -1.0;
            } else {
                from = end;
            }
            ++current;
        }
        Show(from, position, fire);
    } else {
        // Going backwards takes one jump to the new position, without visiting the loops in
        // between.
        Show(m_position, position, false);
    }
    if (m_killed) return;
    m_body = body;
    m_loop = loop;
    m_position = position;

    Fire(settings.onUpdate);
    if (m_killed) return;
    if (!ends) {
        m_completed = false;  // a looping sequence plays its tweens again
        return;
    }
    // Staying at the end does not call OnComplete again; the flag has to be cleared by a move off
    // the end first.
    if (m_completed) return;
    m_completed = true;
    if (fire) Fire(settings.onComplete);
}

void Tweener::Complete() {
    if (!IsActive() || m_nested) return;
    // Makes the timeline finite so that Span has an end to land on: a tween in loop index 3 gets 4
    // loops.
    if (LoopCount() < 0) settings.loops = static_cast<int>(m_body < 0.0 ? 1 : m_loop + 1);
    Goto(Span(), true);
}

ValueTweener::ValueTweener(std::unique_ptr<ValueDriver> driver, double duration)
    : Tweener(Ease::OutQuad), m_driver(std::move(driver)), m_duration(std::max(duration, 0.0)) {}

void ValueTweener::Render(double, double to, bool) { m_driver->Apply(to); }

SequenceTweener::SequenceTweener() : Tweener(Ease::Linear) {}

void SequenceTweener::Place(Item item) {
    // upper_bound places a new item after those with the same time, which keeps them in the order
    // they were added.
    auto at = std::upper_bound(m_items.begin(), m_items.end(), item.at,
                               [](double t, const Item& other) { return t < other.at; });
    m_items.insert(at, std::move(item));
}

void SequenceTweener::Add(double at, std::shared_ptr<Tweener> tween) {
    at = std::max(at, 0.0);
    // The span is read now, so a delay or loop count changed later does not lengthen the sequence.
    m_duration = std::max(m_duration, at + tween->Span());
    m_lastTweenAt = at;
    Place({at, std::move(tween), nullptr});
}

void SequenceTweener::AddCallback(double at, std::function<void()> callback) {
    at = std::max(at, 0.0);
    m_duration = std::max(m_duration, at);
    Place({at, nullptr, std::move(callback)});
}

void SequenceTweener::Render(double from, double to, bool fire) {
    // Items are fixed once playing, so indexes stay valid while callbacks run.
    const double t = to * m_duration;
    if (from < 0.0 || t >= from * m_duration) {
        // Callbacks fire when they lie after `f` and up to `t`. In a 4 s sequence going from 0.25
        // to 0.5, those at 1.5 s and 2 s fire, but one at 1 s already has. At the start of a loop
        // `f` is -1, which lets a callback at 0 fire too.
        const double f = from < 0.0 ? -1.0 : from * m_duration;
        for (const Item& item : m_items) {
            if (item.at > t + kEpsilon) break;
            if (item.tween) {
                Tweener& tween = *item.tween;
                const double local = std::clamp(t - item.at, 0.0, tween.Span());
                // A tween already at this time, such as one that has ended, is not applied again.
                // The IsStarted test lets a fresh tween through, whose total is 0 as well.
                if (tween.IsStarted() && local == tween.Total()) continue;
                tween.Goto(local, fire);
            } else if (fire && (f < 0.0 || item.at > f + kEpsilon)) {
                Fire(item.callback);
            }
            if (IsKilled()) return;
        }
        return;
    }
    // Backwards: later tweens first, so the earliest tween of a value leaves its start showing.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        // A tween that has not started has changed nothing, so there is nothing to rewind.
        if (!it->tween || !it->tween->IsStarted()) continue;
        it->tween->Goto(std::clamp(t - it->at, 0.0, it->tween->Span()), false);
        if (IsKilled()) return;
    }
}

}  // namespace Tween
