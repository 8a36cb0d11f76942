#pragma once
// The lose panel takes nothing.

#include "ui/UIPanelData.h"

namespace Zarvo::Meta::GameCore {

class LosePanelData : public UIPanelData {};

}  // namespace Zarvo::Meta::GameCore
