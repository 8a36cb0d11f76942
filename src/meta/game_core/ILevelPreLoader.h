#pragma once
// Where the level loader reports finished loads: the game core's state proxy implements it,
// and the states wait on its events. Each raising operation calls its event's subscribers at
// once, in subscription order. Main thread only.

#include "core/utils/Event.h"

namespace Engine {
class Object;
}

namespace Zarvo::Meta::GameCore {

class ILevelPreLoader {
public:
    virtual ~ILevelPreLoader() = default;

    // The asset loaded for listeners (LevelLoader::GetExtendedLevelAsset); valid while the
    // loader's extended slot holds it.
    virtual Zarvo::Core::EventSource<Engine::Object&>& OnExtendedLoadLevelCompleteEvent() = 0;
    virtual Zarvo::Core::EventSource<>& OnPreLoadLevelCompleteEvent() = 0;

    virtual void OnExtendedLoadLevelComplete(Engine::Object& asset) = 0;
    virtual void OnPreLoadLevelComplete() = 0;
};

}  // namespace Zarvo::Meta::GameCore
