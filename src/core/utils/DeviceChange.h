#pragma once
// Watches the screen size and the device's orientation and tells whoever listens when either
// changes (the safe-area fitting re-fits on both). One watcher per scene: from its Start it
// looks every CheckDelay seconds (scaled time) until it is destroyed. Faces up and down and
// an orientation the device cannot tell are not changes. Main thread only.

#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/Component.h"
#include "platform/math/Vector2.h"
#include "platform/rx/Event.h"

namespace Zarvo::Core::Utils {

class DeviceChange : public Engine::Component {
public:
    static float CheckDelay;
    // What the watcher saw last: the screen's width and height, the device's orientation.
    static Engine::Vector2 resolution;
    static Engine::DeviceOrientation orientation;
    // False once a watcher is destroyed; its routine ends at the next look.
    static bool isAlive;

    static Rx::Event<Engine::Vector2>& OnResolutionChange();
    static Rx::Event<Engine::DeviceOrientation>& OnOrientationChange();

    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine CheckForChange();
};

}  // namespace Zarvo::Core::Utils
