#pragma once
// STAND-IN for the player-data layer's user model: only the level progress the level scene
// reads, kept in memory. The persisted user model replaces this file.

#include "platform/rx/ReactiveProperty.h"

#include <string_view>

class User {
public:
    User() = default;
    explicit User(int currentLevelIndex);

    // 0-based index of the level being played.
    Rx::ReactiveProperty<int> CurrentLevelIndex{0};

    // Kept in the preference store under this key until the persisted model takes over.
    static constexpr std::string_view kCurrentLevelIndexKey = "CurrentLevelIndex";
    // Reads the index (0 when absent); needs a current runtime.
    void Load();
    // Writes the index; needs a current runtime.
    void Save() const;
};
