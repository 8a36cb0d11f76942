/*
 * Registers the level list with reflection and answers which level a 0-based index plays. Both
 * lookups go through Resolve, which reads the list directly and, past its end, asks the repeat
 * config or, without one, the built-in cyclic turn; they differ in where the reason for a failure
 * goes. CheckLevels holds the content rules and can run on a list that is in no config yet, while
 * CheckContent applies it to a registered config.
 */
#include "meta/game_core/LevelsConfig.h"

#include "core/remote_configs/RemoteField.h"
#include "meta/game_core/RepeatLevelsConfig.h"
#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/json/Serializer.h"
#include "platform/reflect/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace Zarvo::Meta::GameCore {
namespace {

using LevelConfig = LevelsConfig::LevelConfig;
namespace Attributes = Zarvo::Core::RemoteConfigs::Attributes;

// The content rule: the list's rules, its fields under "Levels".
void CheckContent(const LevelsConfig& config, Reflect::ContentProblems& problems) {
    // Entries before `first` were there already and keep their field names. Of the new ones,
    // "[2].sublevel_ids" becomes "Levels[2].sublevel_ids", and the empty field reported for an
    // empty list becomes "Levels".
    const std::size_t first = problems.size();
    LevelsConfig::CheckLevels(config.Levels, problems);
    for (std::size_t i = first; i < problems.size(); ++i) problems[i].field.insert(0, "Levels");
}

// An id that reads as a path out of where ids are looked up ("../Level2", "/Level2").
bool IsPath(std::string_view id) {
    const std::filesystem::path path{std::string(id)};
    // Only a whole component equal to ".." counts, so "a/../b" is refused while "Level..2" and
    // "a/b" pass.
    return path.has_root_path() || std::any_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
}

// Runs during static initialisation. The && evaluates left to right, so the entry type is
// registered before the config whose list is made of it.
const bool registered =
    Reflect::Register<LevelConfig>("LevelsConfig.LevelConfig")
        .Field("level_id", &LevelConfig::LevelId)
        .Field("repeat_level", &LevelConfig::RepeatLevel)
        .Field("sublevel_ids", &LevelConfig::SubLevels) &&
    Reflect::Register<LevelsConfig>("LevelsConfig")
        .Base<Engine::ScriptableObject>()
        .Base<Zarvo::Core::RemoteConfigs::RemoteConfig>()
        .Field("m_repeatLevelsConfig", &LevelsConfig::m_repeatLevelsConfig)
        .Field("Levels", &LevelsConfig::Levels,
               Attributes::RemoteJSONField<std::vector<LevelConfig>>("levels_config_list"))
        .InjectMethod("Init", &LevelsConfig::Init)
        .Check(CheckContent);

// The level for `level`, or null with `error` saying why.
const LevelConfig* Resolve(const LevelsConfig& config, int level, const char*& error) {
    // Must come before the cast below: a negative int would become a huge size_t and be taken for
    // an index past the list.
    if (level < 0) {
        error = "the level index is negative";
        return nullptr;
    }
    if (static_cast<std::size_t>(level) < config.Levels.size()) return &config.Levels[static_cast<std::size_t>(level)];
    const RepeatLevelsConfig* repeat = config.m_repeatLevelsConfig.Get();
    // With three repeatable levels and no repeat config, index 2 is still the last list entry,
    // index 3 gives (3 - 3) mod 3 = 0 and index 7 gives (7 - 3) mod 3 = 1.
    const LevelConfig* picked = repeat != nullptr ? repeat->GetRepeatLevel(level, config.Levels) : config.GetRepeatLevel(level);
    if (picked == nullptr) error = "the list is exhausted and none of its levels repeats";
    return picked;
}

}  // namespace

void LevelsConfig::Init(std::shared_ptr<DI::Container> container) {
    if (auto* repeat = m_repeatLevelsConfig.Get(); repeat != nullptr && container) container->QueueForInject(*repeat);
}

const LevelConfig* LevelsConfig::GetLevelConfig(int level) const {
    const char* error = "";
    const LevelConfig* config = Resolve(*this, level, error);
    if (config == nullptr) Engine::Debug::LogError("LevelsConfig \"{}\": no level for the level index {}: {}", Name(), level, error);
    return config;
}

bool LevelsConfig::TryGetLevelConfig(const LevelConfig*& config, int index, std::string* why) const {
    const char* error = "";
    // `config` is overwritten on failure too, with null, whereas `why` is written only on failure
    // and keeps its earlier text on success.
    config = Resolve(*this, index, error);
    if (config == nullptr && why != nullptr) *why = error;
    return config != nullptr;
}

const LevelConfig* LevelsConfig::GetRepeatLevel(int level) const {
    // Bypasses m_repeatLevelsConfig; Resolve is what chooses between the two.
    return RepeatLevelsConfig::CyclicRepeatLevel(level, Levels);
}

void LevelsConfig::ToJson() const {
    Engine::Debug::Log(Json::Serializer().ValueToJson(&Levels, *Reflect::ValueTypeOf<std::vector<LevelConfig>>()));
}

void LevelsConfig::CheckLevels(const std::vector<LevelConfig>& levels, Reflect::ContentProblems& problems,
                               const SubLevelCheck& subLevel) {
    if (levels.empty()) problems.push_back({"", "lists no level"});
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string field = fmt::format("[{}].sublevel_ids", i);
        const std::vector<std::string>& ids = levels[i].SubLevels;
        if (ids.empty()) problems.push_back({field, "lists no sub-level"});
        for (std::size_t j = 0; j < ids.size(); ++j) {
            // One problem at most per id: a path is reported as such and never reaches `subLevel`.
            // The second id of the third level is reported under "[2].sublevel_ids[1]".
            std::string problem = IsPath(ids[j]) ? "\"" + ids[j] + "\" is a path, not a level id"
                                                  : (subLevel ? subLevel(ids[j]) : std::string());
            if (!problem.empty()) problems.push_back({fmt::format("{}[{}]", field, j), std::move(problem)});
        }
    }
}

}  // namespace Zarvo::Meta::GameCore
