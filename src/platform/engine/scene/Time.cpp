/*
 * Each accessor goes straight to the time state of the current runtime, so a runtime must be
 * current and a change shows in the very next read.
 */
#include "platform/engine/scene/Time.h"

#include "platform/engine/scene/Runtime.h"

#include <algorithm>

namespace Engine {

float Time::DeltaTime() { return Runtime::Current().GetTime().deltaTime; }
float Time::UnscaledDeltaTime() { return Runtime::Current().GetTime().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Runtime::Current().GetTime().fixedDeltaTime; }
// The floor keeps the fixed step above zero: a request of 0 or -0.5 is stored as 0.0001 seconds.
void Time::SetFixedDeltaTime(float seconds) { Runtime::Current().GetTime().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::TimeScale() { return Runtime::Current().GetTime().timeScale; }
void Time::SetTimeScale(float scale) { Runtime::Current().GetTime().timeScale = std::max(scale, 0.0f); }
double Time::TimeSinceStart() { return Runtime::Current().GetTime().time; }
double Time::UnscaledTime() { return Runtime::Current().GetTime().unscaledTime; }
double Time::RealtimeSinceStartup() { return Runtime::Current().GetTime().realtime; }
long long Time::FrameCount() { return Runtime::Current().GetTime().frameCount; }

}  // namespace Engine
