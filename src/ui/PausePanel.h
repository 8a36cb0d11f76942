#pragma once
// The pause panel: resume, the sound switch (the same as the start screen's), the language
// from the supported ones, and quit. Once it is up the game's scaled time stands still, so the
// frames go on but nothing of the level moves (no pour, no drawing, no fixed steps, no
// animation or tween on game time); hiding gives the time scale back. Quitting leaves the
// level where it is: the level index is saved only when a level is won. Main thread only.

#include "platform/engine/ui/Text.h"
#include "platform/object/Object.h"
#include "platform/rx/Subscription.h"
#include "ui/UIPanel.h"

#include <memory>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio {
class IAudioManager;
}

class PausePanel : public UIPanel {
public:
    // Bound to the buttons in the template.
    void OnResume();
    void OnSound();
    void OnLanguage();
    void OnQuit();

    void Initialize(std::shared_ptr<UIPanelData> data) override;
    void DeInitialize() override;
    void Tick() override;
    void HidePanel(bool hideInstance) override;

    // Set in the template: the captions that change with the switches.
    Engine::Handle<Engine::UI::Text> m_soundLabel;
    Engine::Handle<Engine::UI::Text> m_languageLabel;

private:
    friend bool RegisterPausePanel();

    void ShowLabels();
    void GiveTimeBack();

    std::shared_ptr<Zarvo::Core::Utils::Meta::Scripts::Audio::IAudioManager> m_audio;  // may be absent
    Rx::Subscription m_languageChanged;
    bool m_timeStopped = false;
    float m_timeScale = 1.0f;  // the scale before the panel stopped it
};
