#pragma once
// Main-loop streams, driven by the current runtime's Tween step (step 10 of Runtime::Frame)
// and delivered there in subscription order. Main thread only.
//
// Each counts the frames after the one it was subscribed in (subscribed outside a frame,
// before frame n: from frame n):
//   NextFrame()    emits once in the first such frame, then completes.
//   EveryUpdate()  emits the frame number (Time::FrameCount) in every such frame.
//   Timer(s)       emits once in the first such frame whose accumulated frame time has
//                  reached s (to within 10 us, as routines wait), then completes. At 1/60 s
//                  frames, Timer(0.1) subscribed before frame 1 fires in frame 6.
//   Interval(s)    emits 0, 1, 2, ... in each frame whose time accumulated since the last
//                  emission has reached s; at most once a frame, the leftover carrying
//                  over (less than one period), so Interval(0.1) fires in frames 6, 12, 18.
// Frame time is scaled (Time::DeltaTime); with realTime it is Time::UnscaledDeltaTime, so
// the timer runs at time scale 0 too.
//
// Disposing the subscription stops the stream. A destroyed runtime takes its streams with it:
// nothing fires afterwards, and disposing later is safe. Subscribing with no runtime logs an
// error and emits nothing.

#include "platform/rx/Observable.h"

namespace Rx {

Observable<Unit> NextFrame();
Observable<long long> EveryUpdate();
Observable<Unit> Timer(double seconds, bool realTime = false);
Observable<long long> Interval(double seconds, bool realTime = false);

}  // namespace Rx
