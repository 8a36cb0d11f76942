#pragma once
// Frame and fixed-step time of the current runtime. Main thread only.
// Inside FixedUpdate, DeltaTime() is the fixed step, as physics code expects.

namespace Engine {

struct TimeState {
    float deltaTime = 0.0f;            // scaled
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;      // scaled time per fixed step
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall counts as this much game time
    double time = 0.0;                 // scaled time since start
    double unscaledTime = 0.0;
    double realtime = 0.0;             // real time since start (fixed steps in headless runs)
    double fixedTime = 0.0;
    long long frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    // Durations are met to within 10 us: authored durations are floats, and a wait of whole
    // frames must not slip a frame on rounding.
    static constexpr double kSlack = 1e-5;

    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values become 0
    static double TimeSinceStart();          // scaled
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static long long FrameCount();
};

}  // namespace Engine
