// Typed level roots keep only their own configuration type.
#include "meta/game_core/LevelInfo.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"

#include <gtest/gtest.h>

namespace {

// Checks a level root typed for one configuration class through its two accessors: the base one
// returns whatever configuration was given, the typed one only a configuration of its own type.
class PourConfig : public LevelConfig {};
class OtherConfig : public LevelConfig {};
class PourLevel : public LevelInfoOf<PourConfig> {};

TEST(LevelInfo, ATypedRootKeepsOnlyItsOwnConfigType) {
    Engine::Runtime runtime;
    auto* level = Engine::GameObject::Create("Level")->AddComponent<PourLevel>();
    PourConfig pour;
    OtherConfig other;

    level->Initialize(&pour);
    EXPECT_EQ(level->BaseLevelConfig().Get(), &pour);
    EXPECT_EQ(level->LevelConfig().Get(), &pour);

    Engine::LogCapture log;
    level->Initialize(&other);
    EXPECT_EQ(level->BaseLevelConfig().Get(), &other);
    // The typed accessor is emptied and does not keep the earlier PourConfig. The mismatch logs
    // one error.
    EXPECT_FALSE(level->LevelConfig());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);

    // Fills both accessors again, so that DeInitialize is seen to clear each of them.
    level->Initialize(&pour);
    level->DeInitialize();
    EXPECT_FALSE(level->BaseLevelConfig());
    EXPECT_FALSE(level->LevelConfig());
}

}  // namespace
