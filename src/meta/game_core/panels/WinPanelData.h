#pragma once
// The win panel takes nothing.

#include "ui/UIPanelData.h"

namespace Zarvo::Meta::GameCore {

class WinPanelData : public UIPanelData {};

}  // namespace Zarvo::Meta::GameCore
