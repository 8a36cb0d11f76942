// The draw update of Player: the pointer's movement drags the chapter's stick, the stick
// leans as it leaves its start, and the chapter ends once nearly the whole picture is done.

#include "gameplay/BlandShape.h"
#include "gameplay/CustomUIManager.h"
#include "gameplay/DrawTexture.h"
#include "gameplay/Player.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Input.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/sdk/Haptics.h"

namespace {
// Pointer movement below this many pixels accumulates until it passes it.
constexpr float kMinPointerMove = 0.2f;
constexpr float kHapticInterval = 0.06f;
// The scratch lasts 0.3 s: asked for again a little sooner while the stick moves, it runs on.
constexpr float kScratchSoundInterval = 0.25f;
constexpr float kLeanPerUnit = -0.02f;
constexpr float kHideFakeSandAbove = 50.0f;
constexpr float kFinishAbove = 97.7f;
// Seconds the wash effect keeps playing after the stick stops.
constexpr float kWashAfterglow = 1.0f;

constexpr float kStickMinX = -3.3f;
constexpr float kStickMaxX = 3.0f;
constexpr float kStickTopBorder = 13.0f;
constexpr float kStickAboveTop = 14.0f;
constexpr float kStickMinY = 1.0f;
}  // namespace

Engine::Vector3 Player::GetStickPos() const {
    if (m_idx < 0 || m_idx >= static_cast<int>(m_listChapters.size())) {
        return Engine::Vector3::Zero;
    }
    const Engine::GameObject* stick = m_listChapters[static_cast<std::size_t>(m_idx)].m_stick.Get();
    return stick != nullptr ? stick->GetTransform().Position() : Engine::Vector3::Zero;
}

void Player::CheckStickBorders() {
    if (m_idx < 0 || m_idx >= static_cast<int>(m_listChapters.size())) {
        return;
    }
    Engine::GameObject* stick = m_listChapters[static_cast<std::size_t>(m_idx)].m_stick.Get();
    if (stick == nullptr) {
        return;
    }
    Engine::Transform& transform = stick->GetTransform();
    Engine::Vector3 position = transform.Position();
    position.x = Engine::Mathf::Clamp(position.x, kStickMinX, kStickMaxX);
    // Past the top border it jumps to 14 and never rests between 13 and 14; the content keeps
    // the whole box it can reach in view.
    if (position.y > kStickTopBorder) {
        position.y = kStickAboveTop;
    } else if (position.y < kStickMinY) {
        position.y = kStickMinY;
    }
    transform.SetPosition(position);
}

void Player::UpdateDraw() {
    if (m_idx < 0 || m_idx >= static_cast<int>(m_listChapters.size())) {
        return;
    }
    // The list itself never changes during play, so the reference outlives ActivateNextChapter.
    const ChapterInfo& chapter = m_listChapters[static_cast<std::size_t>(m_idx)];
    const float dt = Engine::Time::DeltaTime();
    CustomUIManager* hud = CustomUIManager::instance.Get();
    Engine::Transform* stick = chapter.m_stick ? &chapter.m_stick->GetTransform() : nullptr;
    const bool held = Engine::Input::GetMouseButton(0);

    if (!held) m_timerSound = 0.0f;
    if (Engine::Input::GetMouseButtonDown(0)) {
        m_wasMousePos = Engine::Input::MousePosition();
    } else if (held && !m_needUpTouch) {
        const Engine::Vector3 pointer = Engine::Input::MousePosition();
        const Engine::Vector3 delta = pointer - m_wasMousePos;
        if (delta.Magnitude() > kMinPointerMove) {
            if (stick != nullptr) {
                stick->SetPosition(stick->Position() + delta * m_stickSpeed * kStickTravelTime);
                CheckStickBorders();
            }
            m_wasMousePos = pointer;
            m_timerHaptic += dt;
            if (m_timerHaptic > kHapticInterval) {
                m_timerHaptic = 0.0f;
                Sdk::Haptics::Play(Sdk::HapticKind::LightImpact);
            }
            m_timerSound -= dt;
            if (m_timerSound <= 0.0f && hud != nullptr) {
                m_timerSound = kScratchSoundInterval;
                hud->PlaySound("scratch");
            }
            if (chapter.m_vfxStickWash) {
                m_timerVfxBurn = kWashAfterglow;
                chapter.m_vfxStickWash->Play();
            }
            m_timerHelpText = 0.0f;
            if (hud != nullptr) {
                hud->EnableHandDrawTutor(false, m_idx == 2);
            }
        }
    }

    if (stick != nullptr) {
        // A turn about the stick's own z by 2·atan(k): it leans as it leaves its start.
        const float k = (m_defStickX - stick->Position().x) * kLeanPerUnit;
        stick->SetRotation(m_defStickRot * Engine::Quaternion(0.0f, 0.0f, k, 1.0f).Normalized());
    }

    const float progress = chapter.m_texture ? chapter.m_texture->GetProgress() * 100.0f : 0.0f;
    if (chapter.m_fakeSand && chapter.m_fakeSand->ActiveSelf() && progress > kHideFakeSandAbove) {
        chapter.m_fakeSand->SetActive(false);
    }
    if (chapter.m_vfxStickWash && m_timerVfxBurn > 0.0f) {
        m_timerVfxBurn -= dt;
        if (m_timerVfxBurn <= 0.0f) {
            chapter.m_vfxStickWash->Stop();
        }
    }

    if (progress > kFinishAbove) {
        if (chapter.m_sand) {
            chapter.m_sand->SetPercent(0.0f);
        }
        if (chapter.m_texture) {
            chapter.m_texture->Finish();
        }
        ActivateNextChapter();
    } else if (chapter.m_sand) {
        chapter.m_sand->SetPercent(100.0f - progress);
    }

    // Once the level is over the hand must stay hidden: the HUD keeps it into the next level.
    if (held || m_idx >= static_cast<int>(m_listChapters.size())) {
        return;
    }
    m_needUpTouch = false;
    m_timerHelpText += dt;
    if (hud != nullptr) {
        hud->EnableHandDrawTutor(true, m_idx == 2);
    }
}
