#pragma once
// Placeholder level root for levels without their own root behaviour.

#include "meta/game_core/LevelInfo.h"

class CustomLevel : public LevelInfo {};
