#pragma once
// The timelines behind the handles in Tween.h: Tweener keeps the timing (delay, loops,
// completion), the callbacks and the target check; a subclass shows one position of a
// single loop. Game code uses the handles; this header serves them and the manager.
// Main thread only.

#include "platform/object/Object.h"
#include "platform/tween/Ease.h"

#include <functional>
#include <memory>
#include <vector>

namespace Tween {

enum class LoopType {
    Restart,  // each loop plays from the start again
    Yoyo,     // every second loop plays backwards
};

struct TweenSettings {
    Ease ease = Ease::OutQuad;
    double delay = 0.0;  // seconds before the first loop
    int loops = 1;       // -1: endless
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool paused = false;
    Engine::Handle<Engine::Object> target;
    bool hasTarget = false;  // a tween with a target stops silently once the target is gone
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
};

class Tweener {
public:
    explicit Tweener(Ease ease);
    virtual ~Tweener() = default;
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    TweenSettings settings;

    // Seconds of one loop.
    virtual double Duration() const = 0;
    // Delay plus every loop: the room a sequence gives it. An endless tween counts one loop there.
    double Span() const;

    // Top level: moves on by one frame's delta (nothing happens while the delta is 0).
    void Advance(double delta);
    // Moves to `total` seconds after its start, delay included, forwards or backwards.
    // Backward moves (a sequence rewinding) show values but fire no callbacks; so does
    // any move with `fire` false.
    void Goto(double total, bool fire);
    // Lands on the end and calls OnComplete; an endless tween ends with its current loop.
    void Complete();
    void Kill() { m_killed = true; }

    bool IsActive() const;
    bool IsKilled() const { return m_killed; }
    // The manager lets go of it: over, or owned by a sequence.
    bool IsFinished() const { return m_killed || m_completed || m_nested; }
    // Time has reached it (its delay counts): it can no longer join a sequence.
    bool HasBegun() const { return m_started || m_total > 0.0; }
    bool IsStarted() const { return m_started; }  // its first loop has begun
    bool IsNested() const { return m_nested; }
    void NestIn(const std::shared_ptr<Tweener>& sequence);
    double Total() const { return m_total; }

protected:
    // Shows the loop at eased position `to` (0 start, 1 end; back and elastic eases overshoot)
    // coming from `from` (-1: the loop has just begun, nothing of it is shown yet).
    virtual void Render(double from, double to, bool fire) = 0;
    // Called once, when the first loop starts after the delay: value tweens read their start here.
    virtual void Begin() {}
    static void Fire(const std::function<void()>& callback);

private:
    long long LoopCount() const;  // -1: endless
    void MoveBody(double body, bool fire);
    void Show(double from, double to, bool fire);
    double Position(long long loop, double local) const;

    std::weak_ptr<Tweener> m_sequence;
    double m_total = 0.0;  // seconds since it began, delay included
    double m_body = -1.0;  // seconds into its loops; -1 before the first
    long long m_loop = 0;
    double m_position = 0.0;  // last shown position of the current loop, 0..1 before easing
    bool m_started = false;
    bool m_completed = false;
    bool m_killed = false;
    bool m_nested = false;
};

// Reads and writes the value a tween drives. Apply(0) and Apply(1) set the start and end
// values exactly.
class ValueDriver {
public:
    virtual ~ValueDriver() = default;
    virtual void Capture() = 0;  // reads the start value
    virtual void Apply(double eased) = 0;
};

class ValueTweener final : public Tweener {
public:
    ValueTweener(std::unique_ptr<ValueDriver> driver, double duration);
    double Duration() const override { return m_duration; }

private:
    void Render(double from, double to, bool fire) override;
    void Begin() override { m_driver->Capture(); }

    std::unique_ptr<ValueDriver> m_driver;
    double m_duration;
};

// A timeline of tweens and callbacks. Items are placed while the sequence is built and
// fixed once it starts playing.
class SequenceTweener final : public Tweener {
public:
    SequenceTweener();
    double Duration() const override { return m_duration; }

    // Places a tween at `at` seconds; the timeline grows to hold it.
    void Add(double at, std::shared_ptr<Tweener> tween);
    void AddCallback(double at, std::function<void()> callback);
    void AddInterval(double seconds) { m_duration += seconds; }
    double End() const { return m_duration; }
    double LastTweenStart() const { return m_lastTweenAt; }

private:
    struct Item {
        double at;
        std::shared_ptr<Tweener> tween;  // or a callback
        std::function<void()> callback;
    };
    void Render(double from, double to, bool fire) override;
    void Place(Item item);

    std::vector<Item> m_items;  // by time; items at the same time in the order they were added
    double m_duration = 0.0;
    double m_lastTweenAt = 0.0;
};

}  // namespace Tween
