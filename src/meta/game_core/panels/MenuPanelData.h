#pragma once
// The menu panel takes nothing.

#include "ui/UIPanelData.h"

namespace Zarvo::Meta::GameCore {

class MenuPanelData : public UIPanelData {};

}  // namespace Zarvo::Meta::GameCore
