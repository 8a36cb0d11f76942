#pragma once
// TEMPORARY until the panels land.
#include "ui/UIPanelData.h"
namespace Zarvo::Meta::GameCore {
class MenuPanelData : public UIPanelData {};
}
