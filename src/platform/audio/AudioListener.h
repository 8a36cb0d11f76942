#pragma once
// What hears the audio sources: nothing is heard while no AudioListener is enabled (the boot's
// camera carries one, and so does the game scene's). Main thread only.

#include "platform/engine/scene/Component.h"

namespace Engine {

class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
