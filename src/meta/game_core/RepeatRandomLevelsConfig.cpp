/*
 * Draws one repeatable level from a generator seeded with the level index. Each index draws
 * independently, so neighbouring indexes may give the same level.
 */
#include "meta/game_core/RepeatRandomLevelsConfig.h"

#include "platform/engine/scene/Random.h"
#include "platform/reflect/TypeRegistry.h"

#include <cstdint>

namespace Zarvo::Meta::GameCore {
namespace {

const bool registered = Reflect::Register<RepeatRandomLevelsConfig>("RepeatRandomLevelsConfig").Base<RepeatLevelsConfig>();

}  // namespace

const RepeatLevelsConfig::LevelConfig* RepeatRandomLevelsConfig::GetRepeatLevel(
    int level, const std::vector<LevelConfig>& levels) const {
    const std::vector<const LevelConfig*> repeatable = RepeatableLevels(levels);
    // Returns before the shared generator is touched.
    if (repeatable.empty()) return nullptr;
    // Saved before seeding and restored right after the single draw; a return between the two
    // would leave the game's generator reseeded.
    const Engine::RandomState saved = Engine::Random::State();
    Engine::Random::InitState(static_cast<std::uint32_t>(level));
    const int pick = Engine::Random::Range(0, static_cast<int>(repeatable.size()));
    Engine::Random::SetState(saved);
    return repeatable[static_cast<std::size_t>(pick)];
}

}  // namespace Zarvo::Meta::GameCore
