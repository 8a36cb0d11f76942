#pragma once
// STAND-IN for the level loader until the game core exists: keeps one level object under
// its own object (the scene's level root) and replaces it when the level is over. Replaced by
// the level loader and its level order; keep it small. Main thread only.
//
// The levels are the templates in m_levels (authored in the scene, by catalogue GUID),
// played in list order from the user's current level index and cycled when the list ends.
// Each new level is copied under an inactive holder, has every component of its hierarchy
// injected by the container, and then moves under the level root, where it wakes.
//
//   Start           creates the level of the user's current index, unless one exists, and
//                   listens for the level end of the game state (when one is injected)
//   level end       ReplaceLevel
//   ReplaceLevel    destroys the level now (gone at the end of this frame) and creates the
//                   next one in the AfterInput step of the next frame, so the old level's
//                   clean-up (its pictures restored) runs before the new one wakes
//
// Trace: "level_created" (template, templateIndex, levelIndex), "level_destroyed" (template).

#include "meta/game_core/IGameState.h"
#include "platform/engine/object/Object.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"

#include <memory>
#include <vector>

namespace DI {
class Container;
}
namespace Zarvo::Meta::Core::Model::User {
class User;
}

class LevelDriver : public Engine::Component {
public:
    inline static Engine::Handle<LevelDriver> instance;

    // Authored in the scene: the level templates in play order.
    std::vector<Engine::Handle<Engine::GameObject>> m_levels;

    // From the container.
    std::shared_ptr<DI::Container> m_container;
    std::shared_ptr<Zarvo::Meta::Core::Model::User::User> m_user;            // may be absent: level index 0
    std::shared_ptr<IGameState> m_gameState;  // may be absent: levels are replaced by hand only

    // Plays these templates instead of the authored ones (a level given on the command line).
    // Takes effect with the next level created.
    void SetLevels(std::vector<Engine::Handle<Engine::GameObject>> levels) { m_levels = std::move(levels); }
    void ReplaceLevel();
    // The level object now; empty between ReplaceLevel and the next level's creation.
    Engine::GameObject* CurrentLevel() const { return m_level.Get(); }
    // Levels created so far.
    int CreatedCount() const { return m_created; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CreateLevel();

    Engine::Handle<Engine::GameObject> m_level;
    Engine::FrameHook m_createHook;
    Rx::Subscription m_levelEndSubscription;
    int m_created = 0;
};
