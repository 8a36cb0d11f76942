#pragma once
// Root component of a level: holds the level's chapters, opens and closes them in order,
// runs the current one every frame and celebrates the end of the level. The pour and draw
// updates live in PlayerPour.cpp and PlayerDraw.cpp; the fields are public so those parts
// and the level templates can reach them.

#include "meta/game_core/LevelInfo.h"
#include "platform/engine/scene/Routine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/rx/Subscription.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Zarvo::Core::Ads {
class IAds;
}
namespace Zarvo::Core::Analytics {
class IAnalytics;
}

class BackSand;
class BlandShape;
class DrawTexture;

class Player : public LevelInfo {
public:
    enum class ChapterState : std::int32_t { CS_POUR = 0, CS_DRAW = 1 };

    // One chapter of the level, authored in the level template.
    struct ChapterInfo {
        ChapterState m_state = ChapterState::CS_POUR;
        float m_percent = 0.0f;  // pour target, 0..100
        float m_speed = 0.0f;    // pour speed, percent per second
        Engine::Handle<BackSand> m_backSand;
        Engine::Handle<BlandShape> m_sand;
        Engine::Handle<Engine::GameObject> m_fakeSand;
        Engine::Handle<Engine::GameObject> m_spline;
        Engine::Handle<DrawTexture> m_texture;
        Engine::Handle<Engine::GameObject> m_textureToDisable;
        Engine::Handle<Engine::GameObject> m_stick;
        Engine::Handle<Engine::ParticleSystem> m_vfx;
        Engine::Handle<Engine::ParticleSystem> m_vfxStickWash;
        Engine::Handle<Engine::Transform> m_camPos;
        Engine::Handle<Engine::Transform> m_percentPos;
    };

    inline static Engine::Handle<Player> instance;

    // Services, filled by the container.
    std::shared_ptr<Zarvo::Core::Ads::IAds> m_ads;
    std::shared_ptr<Zarvo::Core::Analytics::IAnalytics> m_analytics;

    // Authored in the level template.
    float m_stickSpeed = 0.0f;
    // A drag of d pixels moves the stick d x m_stickSpeed x this: the travel of a steady
    // 60 fps frame at every frame rate, so the same drag moves it as far however fast frames come.
    static constexpr float kStickTravelTime = 1.0f / 60.0f;
    Engine::Handle<Engine::ParticleSystem> m_vfxConfetti;
    Engine::Handle<Engine::ParticleSystem> m_vfxConfettiBig;
    std::vector<ChapterInfo> m_listChapters;

    // Run state.
    int m_idx = -1;  // -1 before the start, the chapter count after the last chapter
    bool m_isActivated = false;
    float m_curProgressSand = 0.0f;
    float m_startProgSand = 0.0f;
    bool m_needUpTouch = false;
    float m_curSpeed = 0.0f;
    Engine::Vector3 m_wasMousePos;
    float m_delayPour = 0.0f;
    float m_addPour = 0.0f;
    float m_defStickX = 0.0f;
    Engine::Quaternion m_defStickRot;
    float m_timerHaptic = 0.0f;
    float m_timerSound = 0.0f;  // until the pour or scratch sound is asked for again; 0: at once
    float m_timerHelpText = 0.0f;
    float m_timerVfxBurn = 0.0f;
    bool m_canShowInterstitial = false;

    void Init();
    void OnGameStarted();
    void ActivateNextChapter();
    void OnInterstitialClosed();
    void PlayConfettiBig();

    // Per-frame chapter updates and stick helpers (PlayerPour.cpp, PlayerDraw.cpp).
    void UpdatePour();
    void UpdateDraw();
    void CheckStickBorders();
    Engine::Vector3 GetStickPos() const;

    Engine::Routine DelayShowInterstitial();
    Engine::Routine DelayEnableAnim();
    Engine::Routine DelaySuccess();
    Engine::Routine DelayTripleHaptic();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Progress of the current chapter in [0, 1].
    float ChapterProgress(const ChapterInfo& chapter) const;

    Rx::Subscription m_interstitialClosed;
};
