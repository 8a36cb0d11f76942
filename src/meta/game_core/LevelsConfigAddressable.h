#pragma once
// Where each level id's asset is: two parallel lists, entry i of LevelInfos naming entry i of
// Levels (the content check refuses lists of different lengths). Main thread only.

#include "platform/assets/AssetReference.h"
#include "platform/engine/scene/ScriptableObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace Zarvo::Meta::GameCore {

class LevelsConfigAddressable : public Engine::ScriptableObject {
public:
    struct LevelInfo {
        std::string Name;              // the level id
        bool NeedInstantiate = false;  // authored, not read
    };

    // The first entry named exactly `levelId`; null, logged, when there is none.
    const LevelInfo* GetLevelInfo(std::string_view levelId) const;
    // The asset at that entry's position; null, logged, when there is none.
    const Assets::AssetReference* GetLevel(std::string_view levelId) const;
    // The same without the log: `why` says why there is none.
    const Assets::AssetReference* FindLevel(std::string_view levelId, std::string& why) const;

    std::vector<Assets::AssetReference> Levels;
    std::vector<LevelInfo> LevelInfos;

private:
    const LevelInfo* FindInfo(std::string_view levelId, std::string& why) const;
};

}  // namespace Zarvo::Meta::GameCore
