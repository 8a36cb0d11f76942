// The level HUD: what the start screen shows from the user and the preference store, the
// haptics switch, the percentage text, tutorial hands, praise texts and the end screen.
#include "LevelScene.h"

#include "audio/IAudioManager.h"
#include "gameplay/PrefsKeys.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/scene/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace GameplayTesting {
namespace {

TEST(Hud, FirstLaunchHidesTheCoinsAndTheFirstLevelCreditsTen) {
    LevelScene scene;
    // Recording begins before the first frame, because that frame initialises the HUD and traces
    // the "start" screen expected at the end.
    TraceRecorder trace({"hud_screen"});
    scene.m_runtime.Frame();
    EXPECT_FALSE(LevelScene::Active("Coins"));
    EXPECT_EQ(LevelScene::Text("TextLevel")->GetText(), "Level 1");
    EXPECT_EQ(LevelScene::Text("TextCurLvl")->GetText(), "1");
    EXPECT_EQ(LevelScene::Text("TextNextLvl")->GetText(), "2");

    // A level pays 10 coins times its shown number, so index 0 pays 10.
    scene.m_hud->EnableEndScreen();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsCnt), 10);
    EXPECT_EQ(LevelScene::Text("TextCoinsEnd")->GetText(), "10");
    EXPECT_EQ(LevelScene::Text("TextLevelEnd")->GetText(), "LEVEL 1");
    EXPECT_FALSE(LevelScene::Active("AP"));
    EXPECT_TRUE(LevelScene::Active("EndScreen"));

    // The next level shows the count but leaves the group as it was.
    scene.m_user->Data().CurrentLevelIndex.SetValue(1);
    scene.m_hud->Init();
    EXPECT_EQ(LevelScene::Text("TextCoins")->GetText(), "10");
    EXPECT_FALSE(LevelScene::Active("Coins"));
    scene.m_hud->Init();  // the same screen again traces nothing new
    // Index 1 pays 20 on top of the stored 10, which gives the 30 checked next.
    scene.m_hud->EnableEndScreen();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsCnt), 30);

    // Two Init calls in a row leave a single "start" between the two "end" entries.
    std::vector<std::string> screens;
    for (const auto& e : trace.Of("hud_screen")) screens.push_back(e["screen"]);
    EXPECT_EQ(screens, (std::vector<std::string>{"start", "end", "start", "end"}));
}

// Stored numbers from an edited store or a very long career: no overflow, no negative
// level or count shown, stored or paid.
TEST(Hud, EditedOrHugeStoredNumbersNeitherWrapNorGoNegative) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int levelIndex;
        int storedCoins;
        const char* levelText;
        int credited;
        int coinsAfter;
    };
    // A negative index counts as 0 and negative coins count as none, so the first two rows pay 10
    // from zero. In the third, ten times the level number exceeds the int range and the credit
    // stops at the maximum. In the last, the credit 207250 fits, but 2147400000 + 207250 =
    // 2147607250 does not, so only the stored total is capped.
    const Case cases[] = {
        {-5, 0, "Level 1", 10, 10},
        {0, -40, "Level 1", 10, 10},
        {kMax - 1, 0, "Level 2147483647", kMax, kMax},
        {20724, 2147400000, "Level 20725", 207250, kMax},
    };
    for (const Case& c : cases) {
        LevelScene scene;
        // Coins and level index go in before the first frame, so the HUD starts from them.
        Engine::PlayerPrefs::SetInt(PrefsKeys::CoinsCnt, c.storedCoins);
        scene.m_user->Data().CurrentLevelIndex.SetValue(c.levelIndex);
        scene.m_runtime.Frame();
        EXPECT_EQ(LevelScene::Text("TextLevel")->GetText(), c.levelText) << c.levelIndex;
        scene.m_hud->EnableEndScreen();
        EXPECT_EQ(LevelScene::Text("TextCoinsEnd")->GetText(), std::to_string(c.credited)) << c.levelIndex;
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsCnt), c.coinsAfter) << c.levelIndex;
    }
}

// A level index that went back (a damaged or reset user record, a restart) replays levels
// already paid: they show their coins but pay only once the index passes the highest paid.
TEST(Hud, TheEndScreenPaysOnlyLevelsAboveTheHighestPaid) {
    struct Case {
        const char* what;
        int paidLevel;  // stored "CoinsPaidLevel"; -1: none
        int levelIndex;
        int coinsAfter;  // from 100 stored
        int paidAfter;
    };
    // The credit is 10 * (index + 1), paid only if the index is above the stored one. Index 5 over
    // a paid 4 adds 60 to 100; index 9 adds just its own 100, with nothing extra for the levels
    // skipped between. A replay changes neither the coins nor the paid level, so the mark never
    // moves back.
    const Case cases[] = {
        {"nothing paid yet", -1, 0, 110, 0},
        {"the next level", 4, 5, 160, 5},
        {"the level paid last, replayed", 4, 4, 100, 4},
        {"a level below, after a reset", 4, 0, 100, 4},
        {"a level below, after a restart", 4, 3, 100, 4},
        {"a level far above", 4, 9, 200, 9},
    };
    for (const Case& c : cases) {
        LevelScene scene;
        Engine::PlayerPrefs::SetInt(PrefsKeys::CoinsCnt, 100);
        // For -1 the key stays absent rather than being stored, which is how a store looks before
        // any payment. Index 0 must still be paid then, so absence cannot be read as level 0
        // already paid.
        if (c.paidLevel >= 0) Engine::PlayerPrefs::SetInt(PrefsKeys::CoinsPaidLevel, c.paidLevel);
        scene.m_user->Data().CurrentLevelIndex.SetValue(c.levelIndex);
        scene.m_runtime.Frame();
        scene.m_hud->EnableEndScreen();
        // The shown amount follows the level index alone, so a replay that pays nothing still
        // displays its coins.
        EXPECT_EQ(LevelScene::Text("TextCoinsEnd")->GetText(), std::to_string(10 * c.levelIndex + 10)) << c.what;
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsCnt), c.coinsAfter) << c.what;
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsPaidLevel), c.paidAfter) << c.what;
    }
}

TEST(Hud, WithoutAUserTheSecondLevelIsShown) {
    // With no user to ask, the HUD falls back to index 1, hence "Level 2" and a credit of 20.
    LevelScene scene({.withUser = false});
    scene.m_runtime.Frame();
    EXPECT_EQ(LevelScene::Text("TextLevel")->GetText(), "Level 2");
    EXPECT_EQ(LevelScene::Text("TextCurLvl")->GetText(), "2");
    EXPECT_EQ(LevelScene::Text("TextNextLvl")->GetText(), "3");
    scene.m_hud->EnableEndScreen();
    EXPECT_EQ(LevelScene::Text("TextCoinsEnd")->GetText(), "20");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsCnt), 20);
}

TEST(Hud, OnlyAStoredOneTurnsHapticsOn) {
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    // An absent key means on, while a stored value must be exactly 1: 2 and -1 count as off,
    // unlike a plain non-zero test.
    for (const Case& c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        LevelScene scene;
        if (c.stored) Engine::PlayerPrefs::SetInt(PrefsKeys::IsHapticActive, *c.stored);
        scene.m_runtime.Frame();
        // The HUD's own flag, the haptics service and the icon must agree, since each is set
        // separately.
        EXPECT_EQ(scene.m_hud->m_isHapticActive, c.on);
        EXPECT_EQ(Sdk::Haptics::IsActive(), c.on);
        EXPECT_EQ(LevelScene::Active("HapticOn"), c.on);
    }
}

TEST(Hud, TheHapticsButtonStoresTheSwitchAndPulsesWhenTurnedOn) {
    LevelScene scene;
    scene.m_runtime.Frame();
    TraceRecorder trace({"haptic"});

    scene.m_hud->OnClickBtnHaptic();
    // The default passed here is the opposite of the expected value, so a key that was never
    // written fails the check. The later read with default 0 does the same for the stored 1.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PrefsKeys::IsHapticActive, 1), 0);
    EXPECT_FALSE(Sdk::Haptics::IsActive());
    EXPECT_FALSE(LevelScene::Active("HapticOn"));
    // Switching off must not pulse; only switching on gives the player a sample.
    EXPECT_TRUE(trace.Of("haptic").empty());

    scene.m_hud->Init();  // the next start reads it back
    EXPECT_FALSE(scene.m_hud->m_isHapticActive);

    scene.m_hud->OnClickBtnHaptic();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PrefsKeys::IsHapticActive, 0), 1);
    ASSERT_EQ(trace.Of("haptic").size(), 1u);
    EXPECT_EQ(trace.Of("haptic")[0]["kind"], "LightImpact");
    // The pulse is not merely requested but played, so haptics must be active before the button
    // asks for it.
    EXPECT_EQ(trace.Of("haptic")[0]["played"], true);
}

// What the HUD asks of the audio service, in order.
class RecordingAudio : public Zarvo::Core::Utils::Meta::Scripts::Audio::IAudioManager {
public:
    // Playback always counts as allowed and SetCanPlay is ignored, so the list holds just the
    // sound, music and mute requests.
    bool CanPlay() const override { return true; }
    void SetCanPlay(bool) override {}
    // The prefix tells a sound from music of the same name; the two float arguments are not
    // recorded.
    void PlaySound(std::string_view name, float, float) override { calls.push_back("sound " + std::string(name)); }
    void PlayMusic(std::string_view name) override { calls.push_back("music " + std::string(name)); }
    void MuteSounds() override { calls.push_back("mute sounds"); }
    void MuteMusic() override { calls.push_back("mute music"); }
    void UnMuteSounds() override { calls.push_back("unmute sounds"); }
    void UnMuteMusic() override { calls.push_back("unmute music"); }
    std::vector<std::string> calls;
};

TEST(Hud, TheSoundButtonMutesSoundsAndMusicAndStaysOffAtTheNextStart) {
    LevelScene scene;
    auto audio = std::make_shared<RecordingAudio>();
    // The recorder replaces the audio service before the first frame, since the HUD already makes
    // its calls while initialising.
    scene.m_hud->m_audio = audio;
    scene.m_runtime.Frame();
    // The last entry is PlayMusic called with the name "music". It comes after the unmute calls.
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"unmute sounds", "unmute music", "music music"}));
    EXPECT_TRUE(LevelScene::Active("SoundOn"));

    audio->calls.clear();
    scene.m_hud->OnClickBtnSound();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PrefsKeys::IsSoundActive, 1), 0);
    EXPECT_FALSE(LevelScene::Active("SoundOn"));
    scene.m_hud->Init();  // the next start reads it back
    // The first pair comes from the click and the second from Init reading the stored 0. No music
    // is started while the sound is off.
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"mute sounds", "mute music", "mute sounds", "mute music"}));
    EXPECT_FALSE(LevelScene::Active("SoundOn"));

    audio->calls.clear();
    scene.m_hud->OnClickBtnSound();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PrefsKeys::IsSoundActive, 0), 1);
    // Turning the sound back on only unmutes; unlike a start with sound on, the click does not
    // call PlayMusic.
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"unmute sounds", "unmute music"}));
}

TEST(Hud, TheEndScreenRingsTheJingleThenTheCoins) {
    LevelScene scene;
    auto audio = std::make_shared<RecordingAudio>();
    scene.m_hud->m_audio = audio;
    scene.m_runtime.Frame();
    audio->calls.clear();
    scene.m_hud->EnableEndScreen();
    // Only the jingle is requested at once. The coins sound comes later, as frames run, and 40
    // frames are enough for it.
    EXPECT_EQ(audio->calls, std::vector<std::string>{"sound level_end"});
    scene.m_runtime.RunFrames(40);
    EXPECT_EQ(audio->calls, (std::vector<std::string>{"sound level_end", "sound coins"}));
}

TEST(Hud, AZeroPercentageHidesTheTextUntilTheNextPositiveOne) {
    LevelScene scene;
    scene.m_runtime.Frame();
    Engine::UI::Text* text = LevelScene::Text("TextProg");
    EXPECT_FALSE(LevelScene::Active("TextProg"));

    scene.m_hud->UpdateProgress(0.1f, 10);  // shows it; text and scale follow next time
    EXPECT_TRUE(LevelScene::Active("TextProg"));
    EXPECT_EQ(text->GetText(), "");
    // The first argument drives the slider and the second the text, independently: here the slider
    // stands at 0.5 while the text reads 100% at its scale of 1.5.
    scene.m_hud->UpdateProgress(0.5f, 100);
    EXPECT_EQ(text->GetText(), "100%");
    EXPECT_FLOAT_EQ(text->GetTransform().LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(scene.m_hud->m_slider->Value(), 0.5f);

    // A percentage of 0 hides the text but the slider still moves to 0.6.
    scene.m_hud->UpdateProgress(0.6f, 0);
    EXPECT_FALSE(LevelScene::Active("TextProg"));
    EXPECT_FLOAT_EQ(scene.m_hud->m_slider->Value(), 0.6f);
    // A repeated zero must leave the text hidden rather than toggle it back.
    scene.m_hud->UpdateProgress(0.6f, 0);
    EXPECT_FALSE(LevelScene::Active("TextProg"));
    scene.m_hud->UpdateProgress(0.7f, 20);
    EXPECT_TRUE(LevelScene::Active("TextProg"));
}

TEST(Hud, TutorialHandsShowOnTheFirstLevelOnly) {
    // Index 0 is the first level; 1 and 4 check that the hands stay hidden both right after it and
    // further on.
    for (int level : {0, 1, 4}) {
        SCOPED_TRACE(level);
        LevelScene scene({.levelIndex = level});
        scene.m_runtime.Frame();
        scene.m_hud->EnableHandTapTutor(true);
        // The second argument picks the hand: true shows HandDraw, false shows HandDraw2.
        scene.m_hud->EnableHandDrawTutor(true, true);
        EXPECT_EQ(LevelScene::Active("HandTap"), level == 0);
        EXPECT_EQ(LevelScene::Active("HandDraw"), level == 0);
        EXPECT_FALSE(LevelScene::Active("HandDraw2"));
        scene.m_hud->EnableHandDrawTutor(true, false);
        EXPECT_EQ(LevelScene::Active("HandDraw2"), level == 0);
    }
}

TEST(Hud, HelpTextShowsItsTextOnlyWhenOn) {
    LevelScene scene;
    scene.m_runtime.Frame();
    scene.m_hud->EnableHelpText(true, "FILL THE BOTTLE");
    EXPECT_TRUE(LevelScene::Active("TextHelp"));
    scene.m_hud->EnableHelpText(false, "");
    EXPECT_FALSE(LevelScene::Active("TextHelp"));
    // Switching the help off hides the object but leaves the last text in place.
    EXPECT_EQ(LevelScene::Text("TextHelp")->GetText(), "FILL THE BOTTLE");
}

TEST(Hud, PraiseTextsAreCopiesGoneAfterThreeSeconds) {
    LevelScene scene;
    scene.m_runtime.Frame();
    const std::set<std::string> words = {"AWESOME!", "EXCELLENT!", "GOOD!", "WOOOW!"};
    std::set<std::string> seen;
    Engine::Transform& hud = scene.m_hud->GetTransform();
    const int before = hud.ChildCount();
    // The word is picked anew for each copy, so enough are needed to see all four. With an even
    // random pick, a given word is missed 40 times with a chance of 0.75^40, about 1 in 100 000.
    for (int i = 0; i < 40; ++i) scene.m_hud->PlayPerfectText();
    ASSERT_EQ(hud.ChildCount(), before + 40);
    // The copies are appended after the children already there, so those from index `before` on
    // are exactly the new ones.
    for (int i = before; i < hud.ChildCount(); ++i) {
        Engine::GameObject& copy = hud.GetChild(i)->GetGameObject();
        EXPECT_TRUE(copy.ActiveSelf());
        seen.insert(copy.GetComponent<Engine::UI::Text>()->GetText());
    }
    EXPECT_EQ(seen, words);  // all four, and nothing else
    EXPECT_FALSE(LevelScene::Active("TextPerfect"));  // the template stays hidden

    // The two waits bracket the three seconds: at 2.9 all 40 copies are still there, at 3.1 all
    // are gone and the HUD has its former children.
    scene.Seconds(2.9f);
    EXPECT_EQ(hud.ChildCount(), before + 40);
    scene.Seconds(0.2f);
    EXPECT_EQ(hud.ChildCount(), before);
}

TEST(Hud, TheSkinButtonPulsesAndPlaysItsShowState) {
    LevelScene scene;
    // A controller with two states and no transitions, so the animator leaves Idle only when code
    // asks it to play SkinBtnShow.
    Engine::Loaded<Engine::Object> controller = Engine::ContentLoader().ReadAsset(
        R"({"schema": 1, "kind": "asset", "type": "AnimatorController", "fields": {"m_layers": [
            {"m_name": "Base", "m_defaultState": "Idle", "m_states": [{"m_name": "Idle"}, {"m_name": "SkinBtnShow"}]}]}})",
        "SkinButton.json");
    ASSERT_TRUE(controller.ok) << controller.Joined();
    Engine::GameObject* object = Engine::GameObject::Create("Skin");
    auto* animator = object->AddComponent<Engine::Animator>();
    // The loader returns a general object; the cast relies on the "type" given in the JSON.
    // `controller` keeps ownership and has to outlive the animator's use of it.
    animator->SetRuntimeAnimatorController(static_cast<Engine::AnimatorController*>(controller.value.get()));
    auto* button = object->AddComponent<SkinButton>();
    scene.m_runtime.Frame();
    // Confirms the starting state, so that the later SkinBtnShow can only come from the click.
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    TraceRecorder trace({"haptic"});
    button->OnButtonClick();
    // The state is checked after one more frame, which gives the animator an update to enter it.
    scene.m_runtime.Frame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("SkinBtnShow"));
    ASSERT_EQ(trace.Of("haptic").size(), 1u);
    EXPECT_EQ(trace.Of("haptic")[0]["kind"], "LightImpact");
}

}  // namespace
}  // namespace GameplayTesting
