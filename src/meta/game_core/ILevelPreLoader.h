#pragma once
// The level loader's reports of finished loads. Each raising operation calls its event's
// subscribers at once, in subscription order. Main thread only.

#include "platform/rx/Event.h"

namespace Engine {
class Object;
}

class ILevelPreLoader {
public:
    virtual ~ILevelPreLoader() = default;

    // The loaded asset; valid while the loader holds it.
    virtual Rx::EventSource<Engine::Object*>& OnExtendedLoadLevelCompleteEvent() = 0;
    virtual Rx::EventSource<>& OnPreLoadLevelCompleteEvent() = 0;

    virtual void OnExtendedLoadLevelComplete(Engine::Object* asset) = 0;
    virtual void OnPreLoadLevelComplete() = 0;
};
