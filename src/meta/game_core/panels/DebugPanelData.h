#pragma once
// The game-core animator the debug panel watches and drives.

#include "platform/engine/animation/Animator.h"
#include "platform/object/Object.h"
#include "ui/UIPanelData.h"

namespace Zarvo::Meta::GameCore {

class DebugPanelData : public UIPanelData {
public:
    Engine::Handle<Engine::Animator> GameManager;
};

}  // namespace Zarvo::Meta::GameCore
