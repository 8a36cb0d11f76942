#pragma once
// Holds what scene wiring of the debug panel needs at hand: the UI manager and the game-core
// animator. It does nothing by itself.

#include "platform/engine/animation/Animator.h"
#include "platform/engine/scene/Component.h"
#include "platform/object/Object.h"
#include "ui/UIManager.h"

namespace Zarvo::Meta::GameCore {

class DebugManager : public Engine::Component {
public:
    Engine::Handle<UIManager> m_uiManager;         // from the container
    Engine::Handle<Engine::Animator> m_gameManager;  // set in the scene
};

}  // namespace Zarvo::Meta::GameCore
