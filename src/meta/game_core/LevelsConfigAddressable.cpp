/*
 * Registers the two parallel lists with reflection and finds a level's asset by its id. Every
 * lookup starts with FindInfo's linear search, and FindLevel turns the entry's position into an
 * index into Levels. The Find functions put the reason for a failure in `why`, which the Get
 * functions log. Results point into the lists, so changing a list can leave them dangling.
 */
#include "meta/game_core/LevelsConfigAddressable.h"

#include "platform/data/Debug.h"
#include "platform/reflect/TypeRegistry.h"

#include <fmt/format.h>

#include <string>

namespace Zarvo::Meta::GameCore {
namespace {

using Config = LevelsConfigAddressable;

void CheckParallel(const Config& config, Reflect::ContentProblems& problems) {
    // Compares lengths only; that entry i means the same level in both lists is up to whoever
    // edits them.
    if (config.Levels.size() != config.LevelInfos.size()) {
        problems.push_back({"LevelInfos", "names " + std::to_string(config.LevelInfos.size()) + " levels but Levels holds " +
                                              std::to_string(config.Levels.size())});
    }
}

const bool registered = Reflect::Register<Config::LevelInfo>("LevelsConfigAddressable.LevelInfo")
                            .Field("Name", &Config::LevelInfo::Name)
                            .Field("NeedInstantiate", &Config::LevelInfo::NeedInstantiate) &&
                        Reflect::Register<Config>("LevelsConfigAddressable")
                            .Base<Engine::ScriptableObject>()
                            .Field("Levels", &Config::Levels)
                            .Field("LevelInfos", &Config::LevelInfos)
                            .Check(CheckParallel);

}  // namespace

const Config::LevelInfo* LevelsConfigAddressable::GetLevelInfo(std::string_view levelId) const {
    std::string why;
    const LevelInfo* info = FindInfo(levelId, why);
    if (info == nullptr) Engine::Debug::LogError("LevelsConfigAddressable \"{}\": {}", Name(), why);
    return info;
}

const Assets::AssetReference* LevelsConfigAddressable::GetLevel(std::string_view levelId) const {
    std::string why;
    const Assets::AssetReference* level = FindLevel(levelId, why);
    if (level == nullptr) Engine::Debug::LogError("LevelsConfigAddressable \"{}\": {}", Name(), why);
    return level;
}

const Assets::AssetReference* LevelsConfigAddressable::FindLevel(std::string_view levelId, std::string& why) const {
    const LevelInfo* info = FindInfo(levelId, why);
    if (info == nullptr) return nullptr;
    // FindInfo returns the address of an element of LevelInfos, so the pointer difference is its
    // index: the third entry gives 2. A pointer to a copy would break this.
    const auto index = static_cast<std::size_t>(info - LevelInfos.data());
    // With three names and two assets, the third name gives index 2 and ends here instead of
    // reading past Levels.
    if (index >= Levels.size()) {
        why = fmt::format("the level \"{}\" has no asset: Levels holds {}", levelId, Levels.size());
        return nullptr;
    }
    return &Levels[index];
}

const Config::LevelInfo* LevelsConfigAddressable::FindInfo(std::string_view levelId, std::string& why) const {
    for (const LevelInfo& info : LevelInfos) {
        // The comparison is exact, case included, and the first match wins, so a later entry with
        // the same name is never reached.
        if (info.Name == levelId) return &info;
    }
    why = fmt::format("no level is named \"{}\"", levelId);
    return nullptr;
}

}  // namespace Zarvo::Meta::GameCore
