/*
 * Carries the level index between memory and the preference store under one shared key, so a Load
 * after a Save gives the same number back.
 */
#include "gameplay/standins/User.h"

#include "platform/engine/scene/PlayerPrefs.h"

User::User(int currentLevelIndex) : CurrentLevelIndex(currentLevelIndex) {}

void User::Load() { CurrentLevelIndex.SetValue(Engine::PlayerPrefs::GetInt(kCurrentLevelIndexKey, 0)); }

void User::Save() const { Engine::PlayerPrefs::SetInt(kCurrentLevelIndexKey, CurrentLevelIndex.Value()); }
