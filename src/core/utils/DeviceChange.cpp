/*
 * Polls the screen size and device orientation from a routine and raises an event when either
 * differs from the last value seen. Start launches the routine, which takes a baseline, waits,
 * then compares, stores and raises once per delay until OnDestroy clears the flag. The flag, the
 * baselines and both events are static, so every watcher and listener shares them.
 */
#include "core/utils/DeviceChange.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/reflect/TypeRegistry.h"

#include <cmath>

namespace Zarvo::Core::Utils {
namespace {

// Statics outlive a run, so each one gets its initial value back here; keep these in step with the
// definitions below.
void ResetForRun() {
    DeviceChange::CheckDelay = 0.5f;
    DeviceChange::resolution = Engine::Vector2();
    DeviceChange::orientation = Engine::DeviceOrientation::Unknown;
    DeviceChange::isAlive = true;
}

const bool registered =
    Reflect::Register<DeviceChange>("DeviceChange") && Engine::Runtime::AddRunReset(ResetForRun);

Engine::Vector2 ScreenSize() {
    return {static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height())};
}

bool Tells(Engine::DeviceOrientation o) {
    return o != Engine::DeviceOrientation::Unknown && o != Engine::DeviceOrientation::FaceUp &&
           o != Engine::DeviceOrientation::FaceDown;
}

}  // namespace

float DeviceChange::CheckDelay = 0.5f;
Engine::Vector2 DeviceChange::resolution;
Engine::DeviceOrientation DeviceChange::orientation = Engine::DeviceOrientation::Unknown;
bool DeviceChange::isAlive = true;

Rx::Event<Engine::Vector2>& DeviceChange::OnResolutionChange() {
    static Rx::Event<Engine::Vector2> event;
    return event;
}

Rx::Event<Engine::DeviceOrientation>& DeviceChange::OnOrientationChange() {
    static Rx::Event<Engine::DeviceOrientation> event;
    return event;
}

void DeviceChange::Start() {
    // A watcher of an earlier scene may have ended the watch; this one starts it again.
    isAlive = true;
    StartRoutine(CheckForChange());
}

void DeviceChange::OnDestroy() { isAlive = false; }

Engine::Routine DeviceChange::CheckForChange() {
    resolution = ScreenSize();
    orientation = Engine::Input::GetDeviceOrientation();
    co_await Engine::WaitForSeconds{CheckDelay};
    while (isAlive) {
        const Engine::Vector2 screen = ScreenSize();
        // The stored size is rounded up first, so a fractional value written to the public field,
        // say 1079.5, still matches a 1080 screen.
        if (std::ceil(resolution.x) != screen.x || std::ceil(resolution.y) != screen.y) {
            resolution = screen;
            OnResolutionChange().Raise(resolution);
        }
        const Engine::DeviceOrientation now = Engine::Input::GetDeviceOrientation();
        // Going from portrait to face up and back raises nothing, because the stored orientation
        // stays portrait throughout.
        if (Tells(now) && now != orientation) {
            orientation = now;
            OnOrientationChange().Raise(now);
        }
        co_await Engine::WaitForSeconds{CheckDelay};
    }
}

}  // namespace Zarvo::Core::Utils
