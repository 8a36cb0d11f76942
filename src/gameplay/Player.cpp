/*
 * Drives a level as a sequence of chapters by means of m_idx, which starts at -1 and moves up by
 * one in ActivateNextChapter. That method closes the chapter at m_idx, advances, and opens the
 * next one or starts the celebration when none is left. Init must run first and OnGameStarted
 * after it; until then Update returns at once. While active, Update runs the pour or draw step,
 * then passes progress and help text to the HUD and shows an ad that a finished chapter has made
 * due. Level content is checked at registration through CheckLevel, so the run code can rely on
 * its rules.
 */
#include "gameplay/Player.h"

#include "core/ads/IAds.h"
#include "core/analytics/IAnalytics.h"
#include "gameplay/BackSand.h"
#include "gameplay/BlandShape.h"
#include "gameplay/CameraMovement.h"
#include "gameplay/CustomUIManager.h"
#include "gameplay/DrawTexture.h"
#include "gameplay/GameManager.h"
#include "platform/data/Trace.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/Haptics.h"

#include <fmt/format.h>

#include <string>

namespace {

using Info = Player::ChapterInfo;

// A level that could never end (or would end before it starts) is refused as content, so
// the content check finds it and a run stops on loading it instead of idling.
void CheckLevel(const Player& player, Reflect::ContentProblems& problems) {
    // Gathers the problems instead of stopping at the first, so one pass over a level lists them
    // together, each with the path of its field.
    if (player.m_listChapters.empty()) {
        problems.push_back({"m_listChapters", "a level needs at least one chapter; with none it ends as it starts"});
    }
    int firstDraw = -1;
    for (std::size_t i = 0; i < player.m_listChapters.size(); ++i) {
        const Info& chapter = player.m_listChapters[i];
        const std::string at = fmt::format("m_listChapters[{}].", i);
        if (chapter.m_state == Player::ChapterState::CS_POUR) {
            // Written as a negated comparison so that a NaN speed is refused too; the target below
            // uses the same form.
            if (!(chapter.m_speed > 0.0f)) {
                problems.push_back({at + "m_speed", fmt::format("a pour chapter needs a speed above 0 (percent per second), "
                                                                "not {}: the sand would never reach its target",
                                                                chapter.m_speed)});
            }
            if (!(chapter.m_percent <= 100.0f)) {
                problems.push_back({at + "m_percent", fmt::format("a pour target is at most 100 (percent), not {}: "
                                                                  "the sand would never reach it",
                                                                  chapter.m_percent)});
            }
            // The texture and stick are required of draw chapters; a pour chapter may leave them
            // empty.
            continue;
        }
        if (firstDraw < 0) firstDraw = static_cast<int>(i);
        if (!chapter.m_texture) {
            problems.push_back({at + "m_texture", "a draw chapter needs the DrawTexture its stick uncovers; none is set"});
        }
        if (!chapter.m_stick) {
            problems.push_back({at + "m_stick", "a draw chapter needs the stick the player drags; none is set"});
        }
    }
    // The speed belongs to the whole level, so it is tested once after the loop, and only if a
    // draw chapter exists. The first such chapter is named in the message.
    if (firstDraw >= 0 && !(player.m_stickSpeed != 0.0f)) {
        problems.push_back({"m_stickSpeed", fmt::format("{} leaves the stick where it is, so the draw chapter "
                                                        "m_listChapters[{}] could never be drawn",
                                                        player.m_stickSpeed, firstDraw)});
    }
}

// The chain runs from left to right: the enum, then the chapter struct that uses it, then Player,
// whose list holds that struct. A false result skips the registrations after it.
const bool registered =
    Reflect::RegisterEnum<Player::ChapterState>("Player.ChapterState", {{"CS_POUR", 0}, {"CS_DRAW", 1}}) &&
    Reflect::Register<Info>("Player.ChapterInfo")
        .Field("m_state", &Info::m_state)
        .Field("m_percent", &Info::m_percent)
        .Field("m_speed", &Info::m_speed)
        .Field("m_backSand", &Info::m_backSand)
        .Field("m_sand", &Info::m_sand)
        .Field("m_fakeSand", &Info::m_fakeSand)
        .Field("m_spline", &Info::m_spline)
        .Field("m_texture", &Info::m_texture)
        .Field("m_textureToDisable", &Info::m_textureToDisable)
        .Field("m_stick", &Info::m_stick)
        .Field("m_vfx", &Info::m_vfx)
        .Field("m_vfxStickWash", &Info::m_vfxStickWash)
        .Field("m_camPos", &Info::m_camPos)
        .Field("m_percentPos", &Info::m_percentPos) &&
    Reflect::Register<Player>("Player")
        .Base<LevelInfo>()
        .Field("m_stickSpeed", &Player::m_stickSpeed)
        .Field("m_vfxConfetti", &Player::m_vfxConfetti)
        .Field("m_vfxConfettiBig", &Player::m_vfxConfettiBig)
        .Field("m_listChapters", &Player::m_listChapters)
        .Inject("m_ads", &Player::m_ads)
        .Inject("m_analytics", &Player::m_analytics)
        .Check(CheckLevel);

// Seconds with the finger up before the help text shows.
constexpr float kHelpTextDelay = 3.0f;

// Values other than CS_DRAW read as pour.
const char* KindName(Player::ChapterState state) { return state == Player::ChapterState::CS_DRAW ? "draw" : "pour"; }

// Chapter references are optional in the template, so an empty handle is passed over;
// SetObjectActive does the same for components.
void SetActive(const Engine::Handle<Engine::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

template <class T>
void SetObjectActive(const Engine::Handle<T>& component, bool active) {
    if (component) {
        component->GetGameObject().SetActive(active);
    }
}

}  // namespace

void Player::Awake() { Init(); }

// Leaves the level loaded but idle. With m_idx at -1 the first ActivateNextChapter has nothing to
// close and opens chapter 0.
void Player::Init() {
    instance = this;
    m_curProgressSand = 0.0f;
    m_curSpeed = 0.0f;
    m_delayPour = 0.0f;
    m_addPour = 0.0f;
    m_defStickX = 0.0f;
    m_isActivated = false;
    m_needUpTouch = false;
    m_timerHaptic = 0.0f;
    m_canShowInterstitial = false;
    m_idx = -1;
}

void Player::OnGameStarted() {
    // Set before the first chapter is opened because ActivateNextChapter clears it again when it
    // finds the level won; the other way round, a level without chapters would stay active.
    m_isActivated = true;
    if (m_ads) {
        m_interstitialClosed = m_ads->EventOnInterstitialAdClosedEvent().Add([this]() { OnInterstitialClosed(); });
    }
    ActivateNextChapter();
}

// Must be called once to start the level and once for each finished chapter. With two chapters the
// calls open 0, close 0 and open 1, then close 1 and win, leaving m_idx at 2; further calls return
// at the guard.
void Player::ActivateNextChapter() {
    CameraMovement* camera = CameraMovement::instance.Get();
    CustomUIManager* hud = CustomUIManager::instance.Get();
    const int count = static_cast<int>(m_listChapters.size());
    if (m_idx >= count) {
        // Already won: a second end would credit the coins again.
        return;
    }

    // These resets apply to the chapter about to open. The two sand values are set again further
    // down when that chapter continues a layered sand, so the reset has to come first.
    m_needUpTouch = true;
    m_addPour = 0.0f;
    m_timerHaptic = 0.0f;
    m_timerHelpText = 0.0f;
    m_curProgressSand = 0.0f;
    m_startProgSand = 0.0f;

    // False on the first call, when m_idx is still -1.
    if (m_idx >= 0 && m_idx < count) {
        const ChapterInfo& c = m_listChapters[static_cast<std::size_t>(m_idx)];
        const bool isDraw = c.m_state == ChapterState::CS_DRAW;
        SetActive(c.m_spline, false);
        // A draw chapter gives back the camera and puts its stick away. A pour chapter hides its
        // stream and shows the picture object and the fake sand, while the poured m_sand is
        // switched off below.
        if (isDraw) {
            if (camera != nullptr) {
                camera->MoveToApPos();
            }
            SetActive(c.m_stick, false);
            if (c.m_texture) {
                c.m_texture->Disalbe();
            }
        } else {
            SetObjectActive(c.m_vfx, false);
            SetObjectActive(c.m_texture, true);
            SetActive(c.m_fakeSand, true);
        }
        SetObjectActive(c.m_sand, false);
        // Switched on before Play is called on it further down, since the template may hold it
        // inactive.
        if (m_vfxConfetti && !m_vfxConfetti->GetGameObject().ActiveSelf()) {
            m_vfxConfetti->GetGameObject().SetActive(true);
        }
        const bool hasNext = m_idx + 1 != count;
        if (hasNext) {
            if (m_vfxConfetti) {
                m_vfxConfetti->Play();
            }
            // From the third chapter on.
            if (m_idx > 1 && m_ads && m_ads->IsInterstitialAvailable()) {
                // m_idx still names the chapter being closed, and the last chapter is ruled out by
                // hasNext. With four chapters, only the close of index 2 can lead to an ad.
                StartRoutine(DelayShowInterstitial());
            }
        }
        if (!isDraw && camera != nullptr) {
            // hasNext is tested first and keeps the index m_idx + 1 inside the list; after the
            // last chapter the value is false and the camera gets -5.
            const bool nextIsDraw =
                hasNext && m_listChapters[static_cast<std::size_t>(m_idx + 1)].m_state == ChapterState::CS_DRAW;
            camera->MoveBack(nextIsDraw ? -2.0f : -5.0f);
        }
        if (hud != nullptr) {
            hud->EnableHandTapTutor(false);
            hud->EnableHandDrawTutor(false, false);
            hud->EnableHandDrawTutor(false, true);
            hud->EnableHelpText(false, "");
            hud->PlayPerfectText();
        }
        Sdk::Haptics::Play(Sdk::HapticKind::Success);
        if (m_analytics) {
            Zarvo::Core::Analytics::Parameters parameters;
            // Counted from 1 for analytics, while the trace event below carries the index counted
            // from 0.
            parameters.Set("step_number", m_idx + 1);
            m_analytics->CustomEvent("game_complete_step", parameters, Zarvo::Core::Analytics::AnalyticsType::Default,
                                     true);
        }
        // Written before m_idx moves on, so the close event names the chapter that ended and
        // precedes the open event of the next.
        Engine::Trace::Write("chapter_close", {{"index", m_idx}, {"kind", KindName(c.m_state)}});
    }

    ++m_idx;

    if (m_idx >= count) {
        // The level is won.
        m_isActivated = false;
        // Update no longer does anything once m_isActivated is false, so the celebration runs in
        // routines of its own.
        StartRoutine(DelayEnableAnim());
        StartRoutine(DelaySuccess());
        StartRoutine(DelayTripleHaptic());
        if (camera != nullptr) {
            camera->MoveToMenuPos();
        }
        if (hud != nullptr) {
            hud->EnableEndScreen();
        }
        return;
    }

    const ChapterInfo& n = m_listChapters[static_cast<std::size_t>(m_idx)];
    SetActive(n.m_spline, true);
    // The layered sand takes precedence: when it is set, m_sand is not touched on opening. A
    // chapter with its own m_sand starts from an empty one instead.
    if (n.m_backSand) {
        n.m_backSand->GetGameObject().SetActive(true);
        // Consecutive chapters keep filling the same layered sand.
        m_curProgressSand = n.m_backSand->m_progress;
        m_startProgSand = n.m_backSand->m_progress;
    } else if (n.m_sand) {
        n.m_sand->GetGameObject().SetActive(true);
        n.m_sand->SetPercent(0.0f);
    }
    if (n.m_state == ChapterState::CS_DRAW) {
        if (n.m_texture) {
            n.m_texture->Activate();
        }
        if (camera != nullptr) {
            camera->MoveTo(n.m_camPos);
        }
        if (n.m_stick) {
            Engine::GameObject& stick = *n.m_stick;
            stick.SetActive(true);
            // The child count is checked first, because GetChild(0) needs a child to return.
            if (stick.GetTransform().ChildCount() > 0) {
                if (auto* animation = stick.GetTransform().GetChild(0)->GetGameObject().GetComponent<Engine::Animation>()) {
                    animation->SetEnabled(true);
                }
            }
            // The rest position and rotation are taken here, on opening, before this chapter's
            // dragging can change them.
            m_defStickX = stick.GetTransform().Position().x;
            m_defStickRot = stick.GetTransform().Rotation();
        }
        SetActive(n.m_textureToDisable, false);
    } else if (n.m_vfx) {
        // The stream plays only while sand flows.
        n.m_vfx->GetGameObject().SetActive(true);
        n.m_vfx->Stop();
    }
    if (n.m_vfxStickWash) {
        n.m_vfxStickWash->GetGameObject().SetActive(true);
        // Stopped after the object is switched on, so that an effect which starts by itself on
        // activation does not keep playing.
        n.m_vfxStickWash->Stop();
    }
    m_curSpeed = n.m_speed;
    Engine::Camera* levelCamera = camera != nullptr ? camera->GetCamera() : nullptr;
    // Without a HUD, a camera or an anchor the percentage text is left where it was.
    if (hud != nullptr && levelCamera != nullptr && n.m_percentPos) {
        hud->SetProgTextPos(levelCamera->WorldToScreenPoint(n.m_percentPos->Position()));
    }
    Engine::Trace::Write("chapter_open", {{"index", m_idx}, {"kind", KindName(n.m_state)}});
}

// For a pour, progress is the share of the way from the fill at opening to the target, not the
// fill itself. Starting at 40 with a target of 70, a fill of 55 gives 15 / 30 = 0.5.
float Player::ChapterProgress(const ChapterInfo& chapter) const {
    if (chapter.m_state == ChapterState::CS_DRAW) {
        return chapter.m_texture ? chapter.m_texture->GetProgress() : 0.0f;
    }
    const float range = chapter.m_percent - m_startProgSand;
    // A target at or below the starting fill has no range to show.
    if (range <= 0.0f) {
        return 0.0f;
    }
    // Clamped because the fill may step past the target within one frame.
    return Engine::Mathf::Clamp01((m_curProgressSand - m_startProgSand) / range);
}

void Player::Update() {
    if (!m_isActivated) {
        return;
    }
    const int count = static_cast<int>(m_listChapters.size());
    if (m_idx >= 0 && m_idx < count) {
        if (m_listChapters[static_cast<std::size_t>(m_idx)].m_state == ChapterState::CS_POUR) {
            UpdatePour();
        } else {
            UpdateDraw();
        }
    }

    CustomUIManager* hud = CustomUIManager::instance.Get();
    // Worked out after the chapter update, so a change of m_idx during that update counts. Once
    // m_idx equals the count, the list must not be indexed and the progress bar keeps its last
    // value.
    const bool inChapter = m_idx >= 0 && m_idx < count;
    if (inChapter && hud != nullptr) {
        const ChapterInfo& chapter = m_listChapters[static_cast<std::size_t>(m_idx)];
        const float p = ChapterProgress(chapter);
        const float share = 100.0f / static_cast<float>(count);
        // Each chapter owns an equal share of the bar. With four chapters, index 1 and p = 0.5,
        // the share is 25 and the bar stands at (25 + 12.5) / 100 = 0.375.
        const float v = Engine::Mathf::Clamp01((share * static_cast<float>(m_idx) + share * p) / 100.0f);
        // The second value is the percentage of this chapter alone, cut to a whole number: 0.999
        // gives 99, so 100 appears only when p reaches 1.
        hud->UpdateProgress(v, static_cast<int>(p * 100.0f));
    }

    if (hud != nullptr) {
        // ActivateNextChapter sets the timer to zero, so a newly opened chapter begins without the
        // help text.
        if (inChapter && m_timerHelpText >= kHelpTextDelay) {
            const bool isDraw = m_listChapters[static_cast<std::size_t>(m_idx)].m_state == ChapterState::CS_DRAW;
            hud->EnableHelpText(true, isDraw ? CustomUIManager::Caption("Hud/Help/ChangeShape", "CHANGE SHAPE")
                                             : CustomUIManager::Caption("Hud/Help/FillTheBottle", "FILL THE BOTTLE"));
        } else {
            hud->EnableHelpText(false, "");
        }
    }

    // Waits for the button to be released, so the ad does not come up in the middle of a press.
    // The flag is cleared even without an ad service, which makes each request count once.
    if (m_canShowInterstitial && !Engine::Input::GetMouseButton(0)) {
        if (m_ads) {
            m_ads->ShowInterstitial("after_step");
        }
        m_canShowInterstitial = false;
    }
}

// ActivateNextChapter sets this flag when it opens a chapter; closing an ad lifts it.
void Player::OnInterstitialClosed() { m_needUpTouch = false; }

// The callback captures this, and the ad service is shared and may live longer, so the
// subscription has to end with the component.
void Player::OnDestroy() { m_interstitialClosed.Dispose(); }

// Only raises the flag after 0.2 seconds; Update shows the ad, because it is the one that watches
// the button.
Engine::Routine Player::DelayShowInterstitial() {
    co_await Engine::WaitForSeconds{0.2f};
    m_canShowInterstitial = true;
}

Engine::Routine Player::DelayEnableAnim() {
    co_await Engine::WaitForSeconds{1.1f};
    // The finished artwork's presentation.
    if (auto* animation = GetGameObject().GetComponent<Engine::Animation>()) {
        animation->SetEnabled(true);
    }
}

// Repeats by starting a fresh routine as its last step, giving a burst about every 1.5 seconds. As
// each copy lives 5 seconds, up to about four exist together.
Engine::Routine Player::DelaySuccess() {
    PlayConfettiBig();
    co_await Engine::WaitForSeconds{1.5f};
    StartRoutine(DelaySuccess());
}

// Three pulses, at 0, 0.5 and 1 second from the start of the routine.
Engine::Routine Player::DelayTripleHaptic() {
    Sdk::Haptics::Play(Sdk::HapticKind::Success);
    co_await Engine::WaitForSeconds{0.5f};
    Sdk::Haptics::Play(Sdk::HapticKind::Success);
    co_await Engine::WaitForSeconds{0.5f};
    Sdk::Haptics::Play(Sdk::HapticKind::Success);
}

void Player::PlayConfettiBig() {
    if (!m_vfxConfettiBig) {
        return;
    }
    // Each burst is a new copy, so one still fading is not cut short by the next. It is placed
    // beside the level, under the level's parent.
    Engine::ParticleSystem* copy = Engine::Instantiate(*m_vfxConfettiBig, GetTransform().Parent());
    if (copy == nullptr) {
        return;
    }
    copy->GetGameObject().SetActive(true);
    // Position is copied explicitly because the copy's parent can differ from that of the
    // original.
    copy->GetTransform().SetPosition(m_vfxConfettiBig->GetTransform().Position());
    copy->Play();
    if (GameManager* manager = GameManager::instance.Get()) {
        // Registered while the copy exists, since following it reads its path; the trace reports
        // its end after the destruction scheduled below.
        manager->m_trace.FollowEffect(*copy, "confetti_big");
    }
    Engine::Destroy(&copy->GetGameObject(), 5.0f);
}
