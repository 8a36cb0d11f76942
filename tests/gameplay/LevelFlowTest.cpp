// The level flow through the game scene: what starts a level, what ends it, and what each
// chapter's close does (confetti, interstitials, analytics, camera, end screen).
#include "LevelScene.h"

#include "gameplay/PrefsKeys.h"
#include "platform/engine/scene/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace GameplayTesting {
namespace {

using Kind = Player::ChapterState;
using Zarvo::Core::Analytics::AnalyticsType;

// Haptics of all kinds share one trace type, so the kind has to be compared as well. The recorder
// must have been created with "haptic", or the count is 0.
int HapticCount(const TraceRecorder& trace, const std::string& kind) {
    int count = 0;
    for (const auto& e : trace.Of("haptic")) count += e["kind"] == kind ? 1 : 0;
    return count;
}

// Starting takes two steps in separate frames: a press sets m_wasDown, and a release seen in a
// later frame starts the level.
TEST(LevelStart, ThePressArmsAndALaterReleaseStarts) {
    LevelScene scene;
    Player* player = scene.BuildLevel({Kind::CS_POUR, Kind::CS_POUR});
    TraceRecorder trace({"hud_screen", "chapter_open", "haptic"});
    scene.m_runtime.Frame();

    // The press only arms the start.
    scene.m_input->Queue({ScriptedInput::Down(kOffButton)});
    scene.m_runtime.Frame();
    EXPECT_TRUE(scene.m_manager->m_wasDown);
    // A second frame with the finger still down shows that it is the release that starts the
    // level, not the passing of time.
    scene.m_runtime.Frame();
    EXPECT_FALSE(player->m_isActivated);

    scene.m_input->Queue({ScriptedInput::Up(kOffButton)});
    scene.m_runtime.Frame();
    EXPECT_TRUE(scene.m_manager->m_isInAP);
    EXPECT_TRUE(player->m_isActivated);
    EXPECT_EQ(player->m_idx, 0);
    EXPECT_EQ(scene.m_camera->m_state, CameraMovement::CamState::CS_MOVE);
    // The start only sets the camera's goal; it travels there over the following frames.
    EXPECT_EQ(scene.m_camera->m_lerpTo, scene.m_camera->m_posAP);
    EXPECT_TRUE(LevelScene::Active("AP"));
    EXPECT_FALSE(LevelScene::Active("MM"));
    // The recorder was created before the first frame, so entry 0 is the screen shown before the
    // start and entry 1 the switch to play.
    ASSERT_EQ(trace.Of("hud_screen").size(), 2u);
    EXPECT_EQ(trace.Of("hud_screen")[1]["screen"], "play");
    ASSERT_EQ(trace.Of("chapter_open").size(), 1u);
    EXPECT_EQ(trace.Of("chapter_open")[0]["index"], 0);
    EXPECT_EQ(trace.Of("chapter_open")[0]["kind"], "pour");
    EXPECT_EQ(HapticCount(trace, "MediumImpact"), 1);

    // Further taps do not start it again.
    scene.Tap();
    // Still one chapter_open: a later tap must not open chapter 0 again.
    EXPECT_EQ(trace.Of("chapter_open").size(), 1u);
}

TEST(LevelStart, AClickWithinOneFrameArmsAndStartsInTheNext) {
    LevelScene scene;
    Player* player = scene.BuildLevel({Kind::CS_POUR});
    scene.m_runtime.Frame();
    // Both events arrive in one poll. The press is handled in that frame and the release is left
    // for the next, so a very quick click is not lost.
    scene.m_input->Queue({ScriptedInput::Down(kOffButton), ScriptedInput::Up(kOffButton)});
    scene.m_runtime.Frame();
    EXPECT_TRUE(scene.m_manager->m_wasDown);
    EXPECT_FALSE(player->m_isActivated);
    scene.m_runtime.Frame();  // the release is seen here
    EXPECT_TRUE(player->m_isActivated);
}

// Without a level the whole tap is ignored and m_isInAP stays false. If it were set here, the tap
// after BuildLevel could no longer start the level.
TEST(LevelStart, ATapBeforeTheLevelExistsStartsNothing) {
    LevelScene scene;
    scene.m_runtime.Frame();
    scene.Tap(kOffButton);
    EXPECT_FALSE(scene.m_manager->m_isInAP);
    Player* player = scene.BuildLevel({Kind::CS_POUR});
    scene.m_runtime.Frame();
    scene.Tap(kOffButton);
    EXPECT_TRUE(player->m_isActivated);
}

TEST(LevelStart, AReleaseOnAHudButtonDoesNotStart) {
    LevelScene scene;
    Player* player = scene.BuildLevel({Kind::CS_POUR});
    scene.m_runtime.Frame();

    scene.Tap(kOnButton);
    EXPECT_FALSE(player->m_isActivated);
    // Still true after the finger has gone up, so the release itself counts as being on the
    // button.
    EXPECT_TRUE(scene.m_manager->IsOnUI());
    scene.Tap(kOffButton);  // the first release elsewhere starts
    EXPECT_TRUE(player->m_isActivated);
}

// The reset has to undo everything the start changed: the two flags, the camera's state and
// position, and the visible screen.
TEST(LevelStart, ReleasingVCompletesTheLevelAndTheSceneResets) {
    LevelScene scene;
    scene.BuildLevel({Kind::CS_POUR});
    scene.m_runtime.Frame();
    scene.Tap();
    ASSERT_TRUE(scene.m_manager->m_isInAP);
    // Set by hand, since the fake state machine raises events without touching the user. Index 1
    // is what makes the label below read "Level 2".
    scene.m_user->Data().CurrentLevelIndex.SetValue(1);  // the state machine has advanced the level

    scene.m_input->Queue({ScriptedInput::KeyDown(Engine::KeyCode::V)});
    scene.m_runtime.Frame();
    // The key going down does nothing yet; completion waits for its release.
    EXPECT_EQ(scene.m_stateMachine->m_completed, 0);
    scene.m_input->Queue({ScriptedInput::KeyUp(Engine::KeyCode::V)});
    scene.m_runtime.Frame();

    // Completing also raises the level end with a win, and the interstitial and the reset below
    // follow from that event.
    EXPECT_EQ(scene.m_stateMachine->m_completed, 1);
    EXPECT_EQ(scene.m_ads->m_shown, std::vector<std::string>{"after_result_screen"});
    EXPECT_FALSE(scene.m_manager->m_isInAP);
    EXPECT_FALSE(scene.m_manager->m_wasDown);
    EXPECT_EQ(scene.m_camera->m_state, CameraMovement::CamState::CS_NONE);
    EXPECT_EQ(scene.m_camera->GetTransform().Position(), kMenuPos);
    EXPECT_TRUE(LevelScene::Active("MM"));
    EXPECT_EQ(LevelScene::Text("TextLevel")->GetText(), "Level 2");

    // Reload subscribed itself again exactly once.
    scene.m_stateMachine->OnLevelEnd(true);
    // One more level end adds exactly one interstitial. A subscription left over from before the
    // reload would make it 3, and a lost one would leave it at 1.
    EXPECT_EQ(scene.m_ads->m_shown.size(), 2u);
}

TEST(LevelEnd, TheContinueButtonEndsTheLevelWithTheCreditedCoins) {
    LevelScene scene({.levelIndex = 2});
    // Starting from 5 coins shows that the reward is added to the balance and does not replace it.
    Engine::PlayerPrefs::SetInt(PrefsKeys::CoinsCnt, 5);
    scene.m_runtime.Frame();
    scene.m_hud->EnableEndScreen();
    // The end screen shows the reward alone: 30 at level index 2, where the first level pays 10.
    // The 5 coins already owned are not part of it.
    ASSERT_EQ(LevelScene::Text("TextCoinsEnd")->GetText(), "30");
    scene.m_hud->OnEndScreenContinue();
    EXPECT_EQ(scene.m_stateMachine->m_completed, 1);
    EXPECT_TRUE(LevelScene::Active("MM"));
    EXPECT_FALSE(LevelScene::Active("EndScreen"));
    // Credited once, and the next start screen shows them.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsCnt), 35);
    EXPECT_EQ(LevelScene::Text("TextCoins")->GetText(), "35");
}

TEST(LevelEnd, BigConfettiBurstsOnTheEndScreenEveryOneAndAHalfSeconds) {
    LevelScene scene;
    Player* player = scene.BuildLevel({Kind::CS_POUR});
    scene.m_runtime.Frame();
    scene.Tap();
    // The level has one chapter, so closing it wins the level and starts the clock for the bursts.
    player->ActivateNextChapter();
    // Each burst is a copy of the template at the top of the scene, gone after 5 s.
    const auto bursts = [&scene] {
        int count = 0;
        for (Engine::GameObject* root : scene.m_runtime.ActiveScene().GetRootGameObjects()) {
            // Looks at the roots of the scene only, and only at active ones, so a template that
            // sits deeper or is switched off is not counted.
            count += root->Name() == "ConfettiBig" && root->ActiveSelf() ? 1 : 0;
        }
        return count;
    };
    struct Case {
        float at;  // seconds since the level was won
        int bursts;
    };
    float elapsed = 0.0f;
    // The times lie 0.05 s either side of 1.5 s and 3.0 s, which pins down the interval. The last
    // is below the 5 s a burst lives, so none has gone and the count can only grow.
    for (const Case c : {Case{0.0f, 1}, Case{1.45f, 1}, Case{1.55f, 2}, Case{2.95f, 2}, Case{3.05f, 3}}) {
        // Seconds advances by a duration, so the time already spent is taken off: the step from
        // 1.45 s to 1.55 s runs 0.1 s.
        scene.Seconds(c.at - elapsed);
        elapsed = c.at;
        EXPECT_EQ(bursts(), c.bursts) << c.at << " s";
    }
}

TEST(Chapters, AOneChapterLevelGoesStraightToTheEndScreen) {
    LevelScene scene;
    Player* player = scene.BuildLevel({Kind::CS_POUR});
    TraceRecorder trace({"chapter_close", "haptic", "hud_screen"});
    scene.m_runtime.Frame();
    scene.Tap();

    player->ActivateNextChapter();
    // On the last chapter the confetti object is switched on but not played.
    EXPECT_TRUE(player->m_vfxConfetti->GetGameObject().ActiveSelf());
    EXPECT_FALSE(player->m_vfxConfetti->IsPlaying());
    EXPECT_FALSE(player->m_isActivated);
    // The index moves past the end, to the number of chapters, and this is how a finished level
    // looks.
    EXPECT_EQ(player->m_idx, 1);
    ASSERT_EQ(scene.m_analytics->m_sent.size(), 1u);
    const FakeAnalytics::Sent& sent = scene.m_analytics->m_sent[0];
    EXPECT_EQ(sent.name, "game_complete_step");
    ASSERT_NE(sent.parameters.Find("step_number"), nullptr);
    // The analytics step counts from 1 while the traced chapter index counts from 0, so closing
    // chapter 0 sends step 1.
    EXPECT_EQ(*sent.parameters.Find("step_number"), Zarvo::Core::Analytics::AnalyticsValue(1));
    EXPECT_EQ(sent.type, AnalyticsType::Default);
    EXPECT_TRUE(sent.trackDefaultParams);
    ASSERT_EQ(trace.Of("chapter_close").size(), 1u);
    EXPECT_EQ(trace.Of("chapter_close")[0]["index"], 0);
    EXPECT_EQ(trace.Of("chapter_close")[0]["kind"], "pour");
    EXPECT_EQ(trace.Of("hud_screen").back()["screen"], "end");
    EXPECT_TRUE(LevelScene::Active("EndScreen"));
    EXPECT_EQ(LevelScene::Text("TextLevelEnd")->GetText(), "LEVEL 1");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsCnt), 10);
    // At the end the camera goes back towards the menu position and not on to another chapter.
    EXPECT_EQ(scene.m_camera->m_lerpTo, scene.m_camera->m_posMenu);

    player->ActivateNextChapter();  // after the end it changes nothing
    EXPECT_EQ(player->m_idx, 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(PrefsKeys::CoinsCnt), 10);

    // The chapter's success, then three more 0.5 s apart; no interstitial.
    scene.Seconds(1.2f);
    // Three pulses 0.5 s apart span 1.0 s, which fits in the 1.2 s just run: 1 + 3 = 4.
    EXPECT_EQ(HapticCount(trace, "Success"), 4);
    EXPECT_TRUE(scene.m_ads->m_shown.empty());
}

// With five chapters, the third and the fourth closes lead to an interstitial. The first two come
// too early, and the last one leads to the end screen instead.
TEST(Chapters, AnInterstitialFollowsTheThirdChapterOnlyOnceTheFingerIsUp) {
    LevelScene scene;
    Player* player = scene.BuildLevel({Kind::CS_POUR, Kind::CS_POUR, Kind::CS_POUR, Kind::CS_POUR, Kind::CS_POUR});
    scene.m_runtime.Frame();
    scene.Tap();

    for (int closed = 0; closed < 2; ++closed) {
        player->ActivateNextChapter();
        // Half a second is well past the 0.2 s delay, so an interstitial that was due would have
        // been shown by now.
        scene.Seconds(0.5f);
    }
    EXPECT_TRUE(scene.m_ads->m_shown.empty());

    scene.m_input->Queue({ScriptedInput::Down(kOffButton)});
    scene.m_runtime.Frame();
    player->ActivateNextChapter();  // the third chapter closes while the finger is down
    scene.Seconds(0.5f);
    EXPECT_TRUE(scene.m_ads->m_shown.empty());
    // The request is held, not dropped: the flag stays set until the finger goes up.
    EXPECT_TRUE(player->m_canShowInterstitial);
    scene.m_input->Queue({ScriptedInput::Up(kOffButton)});
    scene.Seconds(0.5f);
    EXPECT_EQ(scene.m_ads->m_shown, std::vector<std::string>{"after_step"});

    // Closing the interstitial lets the next press count at once.
    player->m_needUpTouch = true;
    scene.m_ads->CloseInterstitial();
    // Closing the ad clears the wait for a release, since the release may never reach the game
    // while an ad covers it.
    EXPECT_FALSE(player->m_needUpTouch);

    player->ActivateNextChapter();  // the fourth, with the finger up: 0.2 s later
    // 0.15 s is short of the 0.2 s delay, and the next 0.1 s brings it to 0.25 s, just past it.
    scene.Seconds(0.15f);
    EXPECT_EQ(scene.m_ads->m_shown.size(), 1u);
    scene.Seconds(0.1f);
    EXPECT_EQ(scene.m_ads->m_shown, (std::vector<std::string>{"after_step", "after_step"}));

    player->ActivateNextChapter();  // the last one
    scene.Seconds(0.5f);
    EXPECT_EQ(scene.m_ads->m_shown.size(), 2u);
    // Every chapter sends its event, the last included, even though that one shows no
    // interstitial.
    ASSERT_EQ(scene.m_analytics->m_sent.size(), 5u);
    EXPECT_EQ(*scene.m_analytics->m_sent[4].parameters.Find("step_number"), Zarvo::Core::Analytics::AnalyticsValue(5));
}

// The distance depends on the next chapter: 2 units before a draw chapter, 5 before another pour
// or when nothing follows. A draw chapter that closes does not pull back at all.
TEST(Chapters, APourChapterPullsTheCameraBackByWhatFollows) {
    struct Case {
        std::vector<Kind> kinds;
        std::optional<float> pullBack;  // none: no pull-back
    };
    const Case cases[] = {
        {{Kind::CS_POUR, Kind::CS_DRAW}, -2.0f},
        {{Kind::CS_POUR, Kind::CS_POUR}, -5.0f},
        {{Kind::CS_POUR}, -5.0f},
        {{Kind::CS_DRAW, Kind::CS_POUR}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds.size() == 1 ? "last" : c.kinds[0] == Kind::CS_POUR ? "pour first" : "draw first");
        LevelScene scene;
        Player* player = scene.BuildLevel(c.kinds);
        scene.m_runtime.Frame();
        // Called directly, without a tap, because only the camera matters here and the input path
        // has its own tests.
        player->OnGameStarted();
        // Read before the chapter closes, as the pull-back is measured from where the camera
        // stands at that moment.
        const Engine::Vector3 before = scene.m_camera->GetTransform().Position();
        player->ActivateNextChapter();
        if (c.pullBack) {
            EXPECT_EQ(scene.m_camera->m_state, CameraMovement::CamState::CS_MOVE_BACK);
            EXPECT_EQ(scene.m_camera->m_backPos, before + Engine::Vector3(0, 0, *c.pullBack));
        } else {
            // With no pull-back the camera moves straight on towards the position used for pour
            // chapters.
            EXPECT_EQ(scene.m_camera->m_state, CameraMovement::CamState::CS_MOVE);
            EXPECT_EQ(scene.m_camera->m_lerpTo, scene.m_camera->m_posAP);
        }
    }
}

TEST(Chapters, ADrawChapterOpensWithItsStickAndCamera) {
    LevelScene scene;
    Player* player = scene.BuildLevel({Kind::CS_POUR, Kind::CS_DRAW});
    scene.m_runtime.Frame();
    player->OnGameStarted();
    player->ActivateNextChapter();

    const Player::ChapterInfo& draw = player->m_listChapters[1];
    EXPECT_TRUE(draw.m_spline->ActiveSelf());
    // The closed chapter's spline has to go, or both would be visible together.
    EXPECT_FALSE(player->m_listChapters[0].m_spline->ActiveSelf());
    EXPECT_TRUE(draw.m_stick->ActiveSelf());
    EXPECT_TRUE(draw.m_stick->GetTransform().GetChild(0)->GetGameObject().GetComponent<Engine::Animation>()->Enabled());
    EXPECT_FLOAT_EQ(player->m_defStickX, 1.0f);
    // The goal for the draw chapter is already set while the camera is still pulling back, so the
    // two must be kept apart: m_backPos for the way back and m_lerpTo for what comes after.
    EXPECT_EQ(scene.m_camera->m_lerpTo, draw.m_camPos);
    // The pull-back of the pour chapter runs first.
    EXPECT_EQ(scene.m_camera->m_state, CameraMovement::CamState::CS_MOVE_BACK);
}

TEST(Chapters, TheSecondAndThirdChaptersOfTheFirstLevelEachShowTheirOwnDrawHand) {
    LevelScene scene;
    Player* player = scene.BuildLevel({Kind::CS_POUR, Kind::CS_DRAW, Kind::CS_DRAW});
    scene.m_runtime.Frame();
    scene.Tap();
    struct Case {
        const char* hand;
        const char* other;
    };
    // The order of the cases is the order of the chapters: the first close opens index 1 with
    // HandDraw2, the second opens index 2 with HandDraw.
    for (const Case c : {Case{"HandDraw2", "HandDraw"}, Case{"HandDraw", "HandDraw2"}}) {
        player->ActivateNextChapter();
        SCOPED_TRACE(player->m_idx);
        scene.m_runtime.Frame();  // the finger is up
        EXPECT_TRUE(LevelScene::Active(c.hand));
        EXPECT_FALSE(LevelScene::Active(c.other));
        scene.m_input->Queue({ScriptedInput::Down(kOffButton)});
        scene.m_runtime.Frame();
        // The press and the move go into separate frames, so the finger is already down when the
        // drag begins.
        scene.m_input->Queue({ScriptedInput::Move(kOffButton + Engine::Vector2(20, 0))});
        scene.m_runtime.Frame();  // the drag hides it
        EXPECT_FALSE(LevelScene::Active(c.hand));
        EXPECT_FALSE(LevelScene::Active(c.other));
        // The finger must be up again before the next round, since that round expects its hand to
        // appear with no touch.
        scene.m_input->Queue({ScriptedInput::Up(kOffButton)});
        scene.m_runtime.Frame();
    }
}

TEST(Chapters, ProgressAndHelpTextFollowTheCurrentChapter) {
    struct Case {
        Kind second;
        const char* help;
    };
    for (const Case& c : {Case{Kind::CS_POUR, "FILL THE BOTTLE"}, Case{Kind::CS_DRAW, "CHANGE SHAPE"}}) {
        SCOPED_TRACE(c.help);
        LevelScene scene;
        Player* player = scene.BuildLevel({Kind::CS_POUR, c.second});
        scene.m_runtime.Frame();
        scene.Tap();
        player->m_curProgressSand = 50.0f;  // half of chapter 0
        scene.m_runtime.Frame();
        // The slider covers the whole level: half of one chapter out of two is 0.5 / 2 = 0.25. The
        // text below covers the current chapter alone and reads 50%.
        EXPECT_FLOAT_EQ(scene.m_hud->m_slider->Value(), 0.25f);
        scene.m_runtime.Frame();
        EXPECT_EQ(LevelScene::Text("TextProg")->GetText(), "50%");

        player->ActivateNextChapter();
        scene.m_runtime.Frame();
        // One finished chapter of two gives 0.5, with nothing yet from the new one.
        EXPECT_FLOAT_EQ(scene.m_hud->m_slider->Value(), 0.5f);
        EXPECT_FALSE(LevelScene::Active("TextHelp"));
        // Together with the frame above this stays just under 3 s, and the next step passes it, so
        // the help text is tied to three seconds without a touch.
        scene.Seconds(2.95f);  // 2.97 s with the finger up
        EXPECT_FALSE(LevelScene::Active("TextHelp"));
        scene.Seconds(0.05f);  // 3.02 s
        EXPECT_TRUE(LevelScene::Active("TextHelp"));
        EXPECT_EQ(LevelScene::Text("TextHelp")->GetText(), c.help);
    }
}

TEST(Chapters, TheChapterPercentageIsCutToAWholeNumberNotRounded) {
    LevelScene scene;
    Player* player = scene.BuildLevel({Kind::CS_POUR, Kind::CS_POUR});
    scene.m_runtime.Frame();
    scene.Tap();
    struct Case {
        float fill;
        const char* shown;
    };
    for (const Case c : {Case{50.6f, "50%"}, Case{99.99f, "99%"}}) {
        player->m_curProgressSand = c.fill;
        scene.m_runtime.RunFrames(2);  // the first shows the text, the second writes it
        EXPECT_EQ(LevelScene::Text("TextProg")->GetText(), c.shown) << c.fill;
    }
}

// Progress is measured from where the body stood when the chapter opened. Start and current are
// both 100 here, so the range left to fill is 0 and there is no fraction to show; the slider has
// to stay at 0 and the text hidden.
TEST(Chapters, APourChapterWithNothingLeftToFillShowsNoProgress) {
    LevelScene scene;
    Player* player = scene.BuildLevel({Kind::CS_POUR, Kind::CS_POUR});
    scene.m_runtime.Frame();
    scene.Tap();
    // A layered body already at the chapter's target when it opened.
    player->m_startProgSand = 100.0f;
    player->m_curProgressSand = 100.0f;
    scene.m_runtime.RunFrames(2);
    EXPECT_FLOAT_EQ(scene.m_hud->m_slider->Value(), 0.0f);
    EXPECT_FALSE(LevelScene::Active("TextProg"));
}

TEST(Analytics, GameManagerAddsTheCoinsFillerOnceAtStart) {
    LevelScene scene;
    // Several frames run so that a filler added on each update, and not once at the start, would
    // be caught by the count.
    scene.m_runtime.RunFrames(3);
    auto& fillers = scene.m_analytics->ParametersFiller();
    ASSERT_EQ(fillers.size(), 1u);

    // Given no parameters, the filler has to create a set of its own. With nothing stored yet, the
    // coins in it are 0.
    std::optional<Zarvo::Core::Analytics::Parameters> fresh = fillers[0](std::nullopt);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(*fresh->Find("coins"), Zarvo::Core::Analytics::AnalyticsValue(0));

    // The filler was added long before this change, so getting 30 from it shows that it reads the
    // balance when called and not when it was added.
    Engine::PlayerPrefs::SetInt(PrefsKeys::CoinsCnt, 30);
    Zarvo::Core::Analytics::Parameters given;
    // A stale value on purpose: the filler must overwrite the caller's 5 with the stored 30 and
    // leave level_number as it was.
    given.Set("coins", 5);
    given.Set("level_number", 2);
    std::optional<Zarvo::Core::Analytics::Parameters> filled = fillers[0](given);
    EXPECT_EQ(*filled->Find("coins"), Zarvo::Core::Analytics::AnalyticsValue(30));
    EXPECT_EQ(*filled->Find("level_number"), Zarvo::Core::Analytics::AnalyticsValue(2));
}

}  // namespace
}  // namespace GameplayTesting
