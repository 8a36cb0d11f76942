#pragma once
// Placeholder level root for levels without their own root behaviour.

#include "gameplay/LevelInfo.h"

class CustomLevel : public LevelInfo {};
