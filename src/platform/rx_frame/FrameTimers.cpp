#include "platform/rx_frame/FrameTimers.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"

#include <cmath>
#include <functional>
#include <memory>

namespace Rx {
namespace {

double FrameTime(bool realTime) {
    return realTime ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
}

template <class T>
struct FrameRun {
    Observer<T> observer;
    Engine::FrameHook hook;
    long long subscribedFrame = 0;
    bool ended = false;  // disposed or completed; the hook may still be running this step
};

// One run of a frame stream: `tick` is called each Tween step after the subscribing frame,
// may emit, and returns false when the stream is over.
template <class T>
using Tick = std::function<bool(const Observer<T>&)>;

template <class T>
Subscription StartRun(Observer<T> observer, Tick<T> tick) {
    if (!Engine::Runtime::HasCurrent()) {
        Engine::Debug::LogError("Rx: frame timers need a current Engine::Runtime; this one will never emit");
        return Subscription();
    }
    auto run = std::make_shared<FrameRun<T>>();
    run->observer = std::move(observer);
    run->subscribedFrame = Engine::Time::FrameCount();
    auto& runtime = Engine::Runtime::Current();
    run->hook = runtime.AddHook(Engine::FrameStep::Tween, [weak = std::weak_ptr<FrameRun<T>>(run), tick = std::move(tick)] {
        auto r = weak.lock();  // kept alive while the observer runs, even if it disposes the run
        if (!r || r->ended || Engine::Time::FrameCount() == r->subscribedFrame) return;
        const bool more = tick(r->observer);
        if (more || r->ended) return;
        r->ended = true;
        r->hook.Reset();
        r->observer.Completed();
    });
    return Subscription([run] {
        run->ended = true;
        run->hook.Reset();
    });
}

template <class T>
Observable<T> FrameStream(std::function<Tick<T>()> makeTick) {
    return Observable<T>::Create(
        [makeTick = std::move(makeTick)](Observer<T> observer) { return StartRun<T>(std::move(observer), makeTick()); });
}

}  // namespace

Observable<Unit> NextFrame() {
    return FrameStream<Unit>([] {
        return Tick<Unit>([](const Observer<Unit>& observer) {
            observer.Next(Unit{});
            return false;
        });
    });
}

Observable<long long> EveryUpdate() {
    return FrameStream<long long>([] {
        return Tick<long long>([](const Observer<long long>& observer) {
            observer.Next(Engine::Time::FrameCount());
            return true;
        });
    });
}

Observable<Unit> Timer(double seconds, bool realTime) {
    return FrameStream<Unit>([seconds, realTime] {
        return Tick<Unit>([seconds, realTime, elapsed = 0.0](const Observer<Unit>& observer) mutable {
            elapsed += FrameTime(realTime);
            if (elapsed + Engine::Time::kSlack < seconds) return true;
            observer.Next(Unit{});
            return false;
        });
    });
}

Observable<long long> Interval(double seconds, bool realTime) {
    return FrameStream<long long>([seconds, realTime] {
        return Tick<long long>(
            [seconds, realTime, elapsed = 0.0, count = 0LL](const Observer<long long>& observer) mutable {
                elapsed += FrameTime(realTime);
                if (elapsed + Engine::Time::kSlack < seconds) return true;
                if (seconds <= 0.0) {
                    elapsed = 0.0;
                } else {
                    // A frame longer than the period emits once; the rest of it does not pile up.
                    elapsed -= seconds;
                    if (elapsed >= seconds) elapsed = std::fmod(elapsed, seconds);
                }
                observer.Next(count++);
                return true;
            });
    });
}

}  // namespace Rx
