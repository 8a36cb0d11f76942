#pragma once
// How long the restart panel waits for its button before it gives the restart up.

#include "ui/UIPanelData.h"

namespace Zarvo::Meta::GameCore {

class RestartPanelData : public UIPanelData {
public:
    float Delay = 0.0f;  // seconds; 0 waits for the button without a limit
};

}  // namespace Zarvo::Meta::GameCore
