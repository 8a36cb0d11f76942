#include "meta/game_core/LevelsConfigAddressable.h"

#include "platform/data/Debug.h"
#include "platform/reflect/TypeRegistry.h"

#include <string>

namespace Zarvo::Meta::GameCore {
namespace {

using Config = LevelsConfigAddressable;

void CheckParallel(const Config& config, Reflect::ContentProblems& problems) {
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
    for (const LevelInfo& info : LevelInfos) {
        if (info.Name == levelId) return &info;
    }
    Engine::Debug::LogError("LevelsConfigAddressable \"{}\": no level is named \"{}\"", Name(), levelId);
    return nullptr;
}

const Assets::AssetReference* LevelsConfigAddressable::GetLevel(std::string_view levelId) const {
    const LevelInfo* info = GetLevelInfo(levelId);
    if (info == nullptr) return nullptr;
    const auto index = static_cast<std::size_t>(info - LevelInfos.data());
    if (index >= Levels.size()) {
        Engine::Debug::LogError("LevelsConfigAddressable \"{}\": the level \"{}\" has no asset: Levels holds {}", Name(), levelId,
                                Levels.size());
        return nullptr;
    }
    return &Levels[index];
}

}  // namespace Zarvo::Meta::GameCore
