// The pour update of Player: while the finger is held sand streams into the chapter's
// vessel after a start delay, keeps arriving for a moment after release, and slows down
// near the target.

#include "gameplay/BackSand.h"
#include "gameplay/BlandShape.h"
#include "gameplay/CustomUIManager.h"
#include "gameplay/Player.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Time.h"
#include "platform/sdk/Haptics.h"

namespace {
// The start delay runs from 0.9 s over an empty vessel down to 0.25 s at 100 %.
constexpr float kDelayPerFill = 0.65f;
constexpr float kDelayMin = 0.25f;
// Sand already in the air keeps arriving this long after release.
constexpr float kTrailingFlow = 0.6f;
// The pour sound is half a second long, soft at its ends: asked for again a little sooner, it runs on.
constexpr float kPourSoundInterval = 0.4f;
constexpr float kSlowDownDistance = 12.0f;
constexpr float kSlowestSpeed = 12.0f;
constexpr float kFastBrakeAbove = 20.0f;
constexpr float kFastBrakeFactor = 7.0f;
constexpr float kHapticInterval = 0.08f;
}  // namespace

void Player::UpdatePour() {
    if (m_idx < 0 || m_idx >= static_cast<int>(m_listChapters.size())) {
        return;
    }
    // The list itself never changes during play, so the reference outlives ActivateNextChapter.
    const ChapterInfo& chapter = m_listChapters[static_cast<std::size_t>(m_idx)];
    const float dt = Engine::Time::DeltaTime();
    CustomUIManager* hud = CustomUIManager::instance.Get();

    if (Engine::Input::GetMouseButtonDown(0)) {
        m_wasMousePos = Engine::Input::MousePosition();
        m_delayPour = (1.0f - m_curProgressSand / 100.0f) * kDelayPerFill + kDelayMin;
    }

    bool flowing = false;
    const bool held = Engine::Input::GetMouseButton(0);
    if (held && !m_needUpTouch) {
        // The stream shows at once; the fill waits out the delay.
        if (chapter.m_vfx && !chapter.m_vfx->IsPlaying()) {
            chapter.m_vfx->Play();
        }
        if (m_delayPour >= 0.0f) {
            m_delayPour -= dt;
        } else {
            m_addPour = kTrailingFlow;
            flowing = true;
            m_timerSound -= dt;
            if (m_timerSound <= 0.0f && hud != nullptr) {
                m_timerSound = kPourSoundInterval;
                hud->PlaySound("pour");
            }
        }
        m_timerHaptic += dt;
        if (m_timerHaptic > kHapticInterval) {
            m_timerHaptic = 0.0f;
            Sdk::Haptics::Play(Sdk::HapticKind::LightImpact);
        }
        m_timerHelpText = 0.0f;
        if (hud != nullptr) {
            hud->EnableHandTapTutor(false);
        }
    }

    if (!flowing) m_timerSound = 0.0f;
    bool fill = flowing;
    if (!flowing && m_addPour > 0.0f) {
        m_addPour -= dt;
        fill = true;
    }
    if (fill) {
        if (chapter.m_percent - m_curProgressSand < kSlowDownDistance && m_curSpeed > kSlowestSpeed) {
            const float brake = m_curSpeed > kFastBrakeAbove ? chapter.m_speed * 0.5f * kFastBrakeFactor
                                                             : chapter.m_speed * 0.5f;
            m_curSpeed -= dt * brake;
        }
        m_curProgressSand += m_curSpeed * dt;
        const bool done = m_curProgressSand >= chapter.m_percent;
        if (done) {
            m_curProgressSand = chapter.m_percent;
        }
        if (chapter.m_backSand) {
            // The mound's lift follows the level's first chapter, whichever chapter fills.
            chapter.m_backSand->SetPercent(m_curProgressSand, m_listChapters.front().m_speed);
        } else if (chapter.m_sand) {
            chapter.m_sand->SetPercent(m_curProgressSand);
        }
        if (done) {
            ActivateNextChapter();
        }
    }

    // Finger up: the press is over, even when the trailing flow has just opened the next
    // chapter, so a press in the next frame counts. Only the level's end skips this.
    if (held || m_idx >= static_cast<int>(m_listChapters.size())) {
        return;
    }
    m_needUpTouch = false;
    const ChapterInfo& current = m_listChapters[static_cast<std::size_t>(m_idx)];
    if (current.m_vfx && !current.m_vfx->IsStopped()) {
        current.m_vfx->Stop();
    }
    m_timerHelpText += dt;
    if (hud != nullptr) {
        hud->EnableHandTapTutor(true);
    }
}
