/*
 * Stops the game's time while the panel is up and keeps its two captions current. Tick stops time
 * once the show has finished, and GiveTimeBack undoes it from either HidePanel or DeInitialize,
 * whichever comes first. m_timeStopped ties the two together, so the saved scale is taken once and
 * restored once.
 */
#include "ui/PausePanel.h"

#include "audio/IAudioManager.h"
#include "audio/SoundSwitch.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <string>
#include <vector>

using Localization::LocalizationManager;
using Zarvo::Core::Utils::Meta::Scripts::Audio::SoundSwitch;

// The method strings are what the template's buttons are bound by, so they must change together
// with the template.
bool RegisterPausePanel() {
    using C = PausePanel;
    return Reflect::Register<C>("PausePanel")
        .Base<UIPanel>()
        .Field("m_soundLabel", &C::m_soundLabel)
        .Field("m_languageLabel", &C::m_languageLabel)
        .Inject("m_audio", &C::m_audio, {}, true)
        .Method("OnResume", &C::OnResume)
        .Method("OnSound", &C::OnSound)
        .Method("OnLanguage", &C::OnLanguage)
        .Method("OnQuit", &C::OnQuit);
}

namespace {

const bool registered = RegisterPausePanel();

std::string Caption(std::string_view term, std::string_view english) {
    return LocalizationManager::GetTranslation(term).value_or(std::string(english));
}

}  // namespace

void PausePanel::Initialize(std::shared_ptr<UIPanelData> data) {
    UIPanel::Initialize(std::move(data));
    ShowLabels();
    m_languageChanged = LocalizationManager::OnLocalizeEvent([this] { ShowLabels(); });
}

void PausePanel::DeInitialize() {
    // The handler captures this, so the subscription ends before the panel is taken down.
    m_languageChanged.Dispose();
    // Covers a panel unloaded without HidePanel; after a normal hide it does nothing.
    GiveTimeBack();
    UIPanel::DeInitialize();
}

void PausePanel::Tick() {
    // Only once it is up: the show itself runs on game time.
    if (State() != PanelState::Show || m_timeStopped) return;
    // Taken once per stop: reading it again while stopped would save 0, and hiding would then
    // leave the game still.
    m_timeScale = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(0.0f);
    m_timeStopped = true;
}

void PausePanel::HidePanel(bool hideInstance) {
    // Done before the base starts the hide, so that an animation on game time can advance.
    GiveTimeBack();
    UIPanel::HidePanel(hideInstance);
}

void PausePanel::GiveTimeBack() {
    if (!m_timeStopped) return;
    Engine::Time::SetTimeScale(m_timeScale);
    m_timeStopped = false;
}

void PausePanel::OnResume() { InvokeHidePanel(); }

void PausePanel::OnSound() {
    SoundSwitch::Set(m_audio.get(), !SoundSwitch::IsOn());
    ShowLabels();
}

void PausePanel::OnLanguage() {
    const std::vector<std::string> languages = LocalizationManager::GetAllLanguages();
    if (languages.empty()) return;
    // The one after the current, round; the first when the current is none of them.
    auto current = std::find(languages.begin(), languages.end(), LocalizationManager::CurrentLanguage());
    // With three languages, index 2 has current + 1 at the end and wraps to index 0, while index 0
    // goes on to 1. Testing for end first keeps current + 1 from being formed past it.
    const bool wraps = current == languages.end() || current + 1 == languages.end();
    const std::string& next = wraps ? languages.front() : *(current + 1);
    LocalizationManager::SetLanguageAndCode(next, LocalizationManager::GetLanguageCode(next));
}

void PausePanel::OnQuit() { Engine::Application::Quit(); }

void PausePanel::ShowLabels() {
    if (m_soundLabel) {
        m_soundLabel->SetText(SoundSwitch::IsOn() ? Caption("Pause/SoundOn", "SOUND: ON")
                                                  : Caption("Pause/SoundOff", "SOUND: OFF"));
    }
    if (m_languageLabel) m_languageLabel->SetText(LocalizationManager::CurrentLanguage());
}
