#pragma once
// The level HUD: start screen (level, coins, haptics toggle), in-play bar with the overall
// progress and the chapter percentage, praise and help texts, the first level's tutorial
// hands, and the end screen that credits the level's coins. Main thread only.

#include "platform/engine/scene/Component.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class GameObject;
class Animator;
}  // namespace Engine
namespace Engine::UI {
class GraphicRaycaster;
class Slider;
class Text;
}  // namespace Engine::UI

namespace Zarvo::Meta::Core::Model::User {
class User;
}
namespace Zarvo::Core::Utils::Meta::Scripts::Audio {
class IAudioManager;
}

class CustomUIManager : public Engine::Component {
public:
    inline static Engine::Handle<CustomUIManager> instance;

    std::shared_ptr<Zarvo::Meta::Core::Model::User::User> m_user;  // from the container; may be absent
    std::shared_ptr<Zarvo::Core::Utils::Meta::Scripts::Audio::IAudioManager> m_audio;  // may be absent

    // Authored in the scene.
    Engine::Handle<Engine::GameObject> m_objMM;
    Engine::Handle<Engine::GameObject> m_objHapticOn;
    Engine::Handle<Engine::GameObject> m_objSoundOn;
    Engine::Handle<Engine::UI::Text> m_textLevel;
    Engine::Handle<Engine::GameObject> m_objCoins;
    Engine::Handle<Engine::UI::Text> m_textCoins;
    Engine::Handle<Engine::GameObject> m_objAP;
    Engine::Handle<Engine::GameObject> m_tapToPlay;
    Engine::Handle<Engine::UI::Text> m_textCurLvl;
    Engine::Handle<Engine::UI::Text> m_textNextLvl;
    Engine::Handle<Engine::UI::Slider> m_slider;
    Engine::Handle<Engine::UI::Text> m_textProg;
    Engine::Handle<Engine::UI::Text> m_textPerfect;
    Engine::Handle<Engine::GameObject> m_objEndScreen;
    Engine::Handle<Engine::UI::Text> m_textCoinsEnd;
    Engine::Handle<Engine::UI::Text> m_textLevelEnd;
    Engine::Handle<Engine::UI::Text> m_textHelp;
    Engine::Handle<Engine::GameObject> m_handTapTutor;
    Engine::Handle<Engine::GameObject> m_handDrawTutor;
    Engine::Handle<Engine::GameObject> m_handDrawTutor2;

    Engine::Handle<Engine::UI::GraphicRaycaster> m_raycaster;  // set by Init
    bool m_isHapticActive = false;
    bool m_isSoundActive = true;
    int m_curLvl = 0;  // 0-based
    int m_wasCoins = 0;

    void Init();
    void OnGameStarted();
    void UpdateHaptic();
    void OnClickBtnHaptic();
    // The sound switch mutes and unmutes the sounds and the music together.
    void UpdateSound();
    void OnClickBtnSound();
    // The switch again from the store, after another screen flipped it.
    void RefreshSound();
    // A sound of the audio service by name; nothing without the service.
    void PlaySound(std::string_view name, float pitch = 1.0f);
    Engine::Routine CoinsSound();
    Engine::UI::GraphicRaycaster* GetRaycaster() const;
    void SetProgTextPos(Engine::Vector3 pos);  // screen pixels
    void UpdateProgress(float val, int percent);
    void EnableEndScreen();
    void OnEndScreenContinue();
    void EnableHelpText(bool val, const std::string& text);
    // The caption of `term` in the current language; `english` when it has no translation.
    // A "{0}" in it takes `number`.
    static std::string Caption(std::string_view term, std::string_view english, int number = 0);
    void PlayPerfectText();
    // The hands show on the first level only.
    void EnableHandTapTutor(bool val);
    void EnableHandDrawTutor(bool val, bool isFirst);

    // Init runs in Start rather than Awake: scene objects are injected after they wake.
    void Start() override;

private:
    enum class Screen { None, Start, Play, End };
    void SetScreen(Screen screen);

    Screen m_screen = Screen::None;
};

// A button that plays its show animation.
class SkinButton : public Engine::Component {
public:
    Engine::Handle<Engine::Animator> m_animator;

    void OnButtonClick();

    void Awake() override;
};
