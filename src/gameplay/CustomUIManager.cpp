/*
 * Drives the level's HUD through its start, play and end screens and pays the level's coins. Init
 * fills the start screen from the user data and the stored preferences, OnGameStarted switches to
 * the play screen, and EnableEndScreen shows and books the reward before OnEndScreenContinue hands
 * over to the GameManager. The level index read in Init is kept in m_curLvl and decides the
 * captions, the reward and whether the tutorial hands react. SetScreen records which screen is up
 * for the trace; the panels are switched separately.
 */
#include "gameplay/CustomUIManager.h"

#include "audio/IAudioManager.h"
#include "audio/SoundSwitch.h"

#include "core/utils/SaturatingMath.h"
#include "gameplay/GameManager.h"
#include "gameplay/PrefsKeys.h"
#include "meta/core/model/user/User.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/data/Debug.h"
#include "platform/data/Trace.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/PlayerPrefs.h"
#include "platform/engine/scene/Random.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/Haptics.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

using C = CustomUIManager;
using Zarvo::Core::Utils::Meta::Scripts::Audio::SoundSwitch;

const bool registered = Reflect::Register<C>("CustomUIManager")
                            .Field("m_objMM", &C::m_objMM)
                            .Field("m_objHapticOn", &C::m_objHapticOn)
                            .Field("m_objSoundOn", &C::m_objSoundOn)
                            .Field("m_textLevel", &C::m_textLevel)
                            .Field("m_objCoins", &C::m_objCoins)
                            .Field("m_textCoins", &C::m_textCoins)
                            .Field("m_objAP", &C::m_objAP)
                            .Field("m_tapToPlay", &C::m_tapToPlay)
                            .Field("m_textCurLvl", &C::m_textCurLvl)
                            .Field("m_textNextLvl", &C::m_textNextLvl)
                            .Field("m_slider", &C::m_slider)
                            .Field("m_textProg", &C::m_textProg)
                            .Field("m_textPerfect", &C::m_textPerfect)
                            .Field("m_objEndScreen", &C::m_objEndScreen)
                            .Field("m_textCoinsEnd", &C::m_textCoinsEnd)
                            .Field("m_textLevelEnd", &C::m_textLevelEnd)
                            .Field("m_textHelp", &C::m_textHelp)
                            .Field("m_handTapTutor", &C::m_handTapTutor)
                            .Field("m_handDrawTutor", &C::m_handDrawTutor)
                            .Field("m_handDrawTutor2", &C::m_handDrawTutor2)
                            .Inject("m_user", &C::m_user, {}, true)
                            .Inject("m_audio", &C::m_audio, {}, true)
                            .Method("OnClickBtnHaptic", &C::OnClickBtnHaptic)
                            .Method("OnClickBtnSound", &C::OnClickBtnSound)
                            .Method("OnEndScreenContinue", &C::OnEndScreenContinue) &&
                        Reflect::Register<SkinButton>("SkinButton").Method("OnButtonClick", &SkinButton::OnButtonClick);

// These helpers skip an empty handle, so a scene may leave HUD parts unassigned.
void SetActive(const Engine::Handle<Engine::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void SetActive(const Engine::Handle<Engine::UI::Text>& text, bool active) {
    if (text) {
        text->GetGameObject().SetActive(active);
    }
}

void SetText(const Engine::Handle<Engine::UI::Text>& text, std::string value) {
    if (text) {
        text->SetText(std::move(value));
    }
}

// Sets the active state only when it differs.
void SetActiveIfChanged(const Engine::Handle<Engine::GameObject>& object, bool active) {
    if (object && object->ActiveSelf() != active) {
        object->SetActive(active);
    }
}

}  // namespace

void CustomUIManager::Start() {
    // Init comes first because it applies the stored sound switch before the music is requested.
    Init();
    // The music plays under every level.
    if (m_audio) m_audio->PlayMusic("music");
}

void CustomUIManager::Init() {
    instance = this;
    m_raycaster = GetComponent<Engine::UI::GraphicRaycaster>();

    SetActive(m_objAP, false);
    SetActive(m_textProg, false);
    SetActive(m_objEndScreen, false);
    SetActive(m_objMM, true);
    SetScreen(Screen::Start);

    m_curLvl = m_user ? m_user->Data().CurrentLevelIndex.Value() : 1;
    if (m_curLvl < 0) {
        // An edited store: the HUD never shows "Level -4" nor pays negative coins.
        static bool warned = false;
        // The flag is static, so the warning appears once per run, however often a HUD is
        // initialised.
        if (!warned) Engine::Debug::LogWarning("CustomUIManager: the level index {} is negative; level 1 is shown", m_curLvl);
        warned = true;
        m_curLvl = 0;
    }
    using Zarvo::Core::Utils::SaturatingAdd;
    // The stored index counts from 0: index 4 reads "Level 5", with 5 and 6 as the current and
    // next level numbers. The saturating sums keep a huge index from overflowing.
    SetText(m_textLevel, Caption("Hud/Level", "Level {0}", SaturatingAdd(m_curLvl, 1)));
    SetText(m_textCurLvl, std::to_string(SaturatingAdd(m_curLvl, 1)));
    SetText(m_textNextLvl, std::to_string(SaturatingAdd(m_curLvl, 2)));

    if (m_slider) {
        m_slider->SetValue(0.0f);
    }

    const int coins = Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsCnt, 0);
    // With no coins the whole counter is hidden instead of showing 0.
    if (coins <= 0) {
        SetActive(m_objCoins, false);
    } else {
        SetText(m_textCoins, std::to_string(coins));
    }

    // Haptics are on when nothing is stored yet; a stored value other than 1 turns them off.
    m_isHapticActive = Engine::PlayerPrefs::GetInt(PrefsKeys::IsHapticActive, 1) == 1;
    UpdateHaptic();
    m_isSoundActive = SoundSwitch::IsOn();
    UpdateSound();
}

void CustomUIManager::UpdateHaptic() {
    Sdk::Haptics::SetActive(m_isHapticActive);
    SetActive(m_objHapticOn, m_isHapticActive);
}

void CustomUIManager::UpdateSound() {
    SetActive(m_objSoundOn, m_isSoundActive);
    SoundSwitch::Apply(m_audio.get(), m_isSoundActive);
}

void CustomUIManager::OnClickBtnSound() {
    m_isSoundActive = !m_isSoundActive;
    SoundSwitch::Set(m_audio.get(), m_isSoundActive);
    SetActive(m_objSoundOn, m_isSoundActive);
}

// Rereads the switch and updates only the icon, for when the setting was changed elsewhere; unlike
// UpdateSound it does not apply the switch to the audio.
void CustomUIManager::RefreshSound() {
    m_isSoundActive = SoundSwitch::IsOn();
    SetActive(m_objSoundOn, m_isSoundActive);
}

void CustomUIManager::PlaySound(std::string_view name, float pitch) {
    if (m_audio) m_audio->PlaySound(name, pitch);
}

void CustomUIManager::OnClickBtnHaptic() {
    m_isHapticActive = !m_isHapticActive;
    // The choice is stored before it is applied. The confirming tick comes last, once haptics have
    // been switched on, and is left out when they are switched off.
    Engine::PlayerPrefs::SetInt(PrefsKeys::IsHapticActive, m_isHapticActive ? 1 : 0);
    UpdateHaptic();
    if (m_isHapticActive) {
        Sdk::Haptics::Play(Sdk::HapticKind::LightImpact);
    }
}

void CustomUIManager::OnGameStarted() {
    SetActive(m_objMM, false);
    SetActive(m_objAP, true);
    SetScreen(Screen::Play);
}

Engine::UI::GraphicRaycaster* CustomUIManager::GetRaycaster() const { return m_raycaster.Get(); }

void CustomUIManager::SetProgTextPos(Engine::Vector3 pos) {
    if (m_textProg) {
        m_textProg->GetTransform().SetPosition(pos);
    }
}

// val goes to the slider unchanged, while percent drives the floating label, so the two need not
// use the same scale.
void CustomUIManager::UpdateProgress(float val, int percent) {
    if (m_slider) {
        m_slider->SetValue(val);
    }
    if (!m_textProg) {
        return;
    }
    Engine::GameObject& progObject = m_textProg->GetGameObject();
    // A hidden label is only switched on by the first nonzero percent; its text and size wait for
    // the following call. A percent of 0 hides it again.
    if (progObject.ActiveSelf()) {
        if (percent == 0) {
            progObject.SetActive(false);
            return;
        }
        // The label grows with the fill: 50 percent gives a scale of 1.25 and 100 percent gives
        // 1.5.
        const float scale = 1.0f + 0.5f * static_cast<float>(percent) / 100.0f;
        m_textProg->GetTransform().SetLocalScale(Engine::Vector3(scale, scale, scale));
        m_textProg->SetText(std::to_string(percent) + "%");
    } else if (percent > 0) {
        // Text and scale follow from the next call.
        progObject.SetActive(true);
    }
}

void CustomUIManager::EnableEndScreen() {
    SetActive(m_objAP, false);
    SetActive(m_objEndScreen, true);
    SetScreen(Screen::End);

    using Zarvo::Core::Utils::SaturatingAdd;
    // Ten coins per level, counted from 1: index 0 earns 10 and index 4 earns 50. Saturation keeps
    // a huge index from wrapping to a negative reward.
    m_wasCoins = SaturatingAdd(Zarvo::Core::Utils::SaturatingMultiply(m_curLvl, 10), 10);
    // A level replayed after a quit or a kill on its end screen (the level index is saved
    // only on continue), or after the index went back (a damaged or reset user record, a
    // restart), shows its coins again but is not paid twice: nothing is paid up to the
    // highest level paid.
    const bool paid = m_curLvl <= Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsPaidLevel, -1);
    // The default of -1 lets the first level pay on a fresh store, since index 0 is above it.
    if (!paid) {
        // A stored count below 0 (an edited store) counts as 0; the sum stops at the top.
        const int coins = std::max(0, Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsCnt, 0));
        // The new total and the paid mark go into one call, so they are handed over together. With
        // 30 coins stored, finishing index 4 writes 80 coins and the mark 4.
        Engine::PlayerPrefs::SetInts(
            {{PrefsKeys::CoinsCnt, SaturatingAdd(coins, m_wasCoins)}, {PrefsKeys::CoinsPaidLevel, m_curLvl}});
    }

    SetText(m_textCoinsEnd, std::to_string(m_wasCoins));
    SetText(m_textLevelEnd, Caption("Hud/LevelEnd", "LEVEL {0}", SaturatingAdd(m_curLvl, 1)));
    PlaySound("level_end");
    // The second sound runs as a routine, so its delay does not hold up this call.
    StartRoutine(CoinsSound());
}

Engine::Routine CustomUIManager::CoinsSound() {
    // The coins ring once the jingle has opened.
    co_await Engine::WaitForSeconds{0.6f};
    PlaySound("coins");
}

void CustomUIManager::OnEndScreenContinue() {
    // Passes on the reward shown on the end screen, which is the same amount whether or not it was
    // paid this time.
    if (GameManager* manager = GameManager::instance.Get()) {
        manager->EndGame(static_cast<float>(m_wasCoins));
    }
}

void CustomUIManager::EnableHelpText(bool val, const std::string& text) {
    if (!m_textHelp) {
        return;
    }
    Engine::GameObject& helpObject = m_textHelp->GetGameObject();
    if (helpObject.ActiveSelf() != val) {
        helpObject.SetActive(val);
    }
    // The text is written only while shown; hiding leaves the old words in place, and they are
    // replaced at the next showing.
    if (val) {
        m_textHelp->SetText(text);
    }
}

std::string CustomUIManager::Caption(std::string_view term, std::string_view english, int number) {
    // A missing translation falls back to the English text given by the caller, so a caption does
    // not depend on the term being present.
    std::string text = Localization::LocalizationManager::GetTranslation(term).value_or(std::string(english));
    // Only the first {0} is replaced, and a text without one is returned as it is, which is why
    // the praise words can use this method without a number.
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(number));
    return text;
}

void CustomUIManager::PlayPerfectText() {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kWords = {
        {{"Hud/Praise/Awesome", "AWESOME!"},
         {"Hud/Praise/Excellent", "EXCELLENT!"},
         {"Hud/Praise/Good", "GOOD!"},
         {"Hud/Praise/Wooow", "WOOOW!"}}};
    // r indexes both the words and the pitches, so the range and the two array sizes must change
    // together. It is drawn before the template check, so the random sequence advances even when
    // no text can be shown.
    const int r = Engine::Random::Range(0, 4);
    if (!m_textPerfect) {
        return;
    }
    // Each praise gets its own copy, so a new one can appear while an earlier one is still
    // playing. The copy is placed under the HUD's root, hence the explicit position taken from the
    // template below.
    Engine::UI::Text* copy = Engine::Instantiate(*m_textPerfect, &GetTransform());
    if (copy == nullptr) {
        return;
    }
    copy->GetGameObject().SetActive(true);
    copy->GetTransform().SetPosition(m_textPerfect->GetTransform().Position());
    const auto& [term, english] = kWords[static_cast<std::size_t>(r)];
    copy->SetText(Caption(term, english));
    // Each word its own pitch of the chime.
    static constexpr std::array<float, 4> kPitches = {1.0f, 1.12f, 0.9f, 1.26f};
    PlaySound("praise", kPitches[static_cast<std::size_t>(r)]);
    if (GameManager* manager = GameManager::instance.Get()) {
        manager->m_trace.FollowHud(copy->GetGameObject(), "praise_text");
    }
    // Its animation is authored on the template; the copy goes once it has played.
    Engine::Destroy(&copy->GetGameObject(), 3.0f);
}

void CustomUIManager::EnableHandTapTutor(bool val) {
    // The hands belong to the first level; on other levels the call changes nothing, not even to
    // hide one.
    if (m_curLvl == 0) {
        SetActiveIfChanged(m_handTapTutor, val);
    }
}

void CustomUIManager::EnableHandDrawTutor(bool val, bool isFirst) {
    if (m_curLvl == 0) {
        SetActiveIfChanged(isFirst ? m_handDrawTutor : m_handDrawTutor2, val);
    }
}

void CustomUIManager::SetScreen(Screen screen) {
    // Repeating the current screen writes no second trace entry.
    if (screen == m_screen) {
        return;
    }
    m_screen = screen;
    // Indexed by the enum's value, so the names must stay in the order of the Screen enumerators.
    static constexpr std::array<const char*, 4> kNames = {"none", "start", "play", "end"};
    Engine::Trace::Write("hud_screen", {{"screen", kNames[static_cast<std::size_t>(screen)]}});
}

void SkinButton::Awake() { m_animator = GetComponent<Engine::Animator>(); }

void SkinButton::OnButtonClick() {
    // The haptic tick does not depend on the animator, so a button without one still responds.
    Sdk::Haptics::Play(Sdk::HapticKind::LightImpact);
    if (m_animator) {
        m_animator->Play("SkinBtnShow", 0, 0.0f);
    }
}
