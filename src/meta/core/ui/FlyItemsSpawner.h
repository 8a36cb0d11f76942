#pragma once
// Spawns copies of a fly item around a start point and flies each to a finish point (a UI
// element, the coins counter or a fixed place), reporting the first and the last arrival
// once per play. Main thread only.
//
// The finish is seen through the finish camera and carried onto the plane through the start
// point facing the start camera, so items fly in the start camera's world to where the target
// appears. A play that spawns nothing (no items asked for, or a finish ray that meets the
// plane in neither direction) is over at once: IsPlaying goes false and the last-arrival
// callback runs. Clear (also on enable and on an application pause) destroys the items; each
// reports as arrived when its destruction takes effect, to the play it belongs to, so the
// items of a cleared play end that play and never the next one.
//
// Trace: "fly_items" (docs/TRACE.md).

#include "meta/core/ui/FlyItemToUI.h"
#include "platform/engine/scene/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/object/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine
namespace Engine::UI {
class Canvas;
class RectTransform;
}  // namespace Engine::UI

enum class EFlyItemStartPositionType { fixedPosition = 0, transformAnchor = 1, spawnerPosition = 2 };
enum class EFlyItemFinishPositionType { rectAnchor = 0, coinsCounter = 1, finishPosition = 2 };

class FlyItemsSpawner : public Engine::Component {
public:
    using Callback = std::function<void()>;

    // False without an item template or without both cameras; true otherwise, also when
    // nothing was spawned.
    bool Play(Callback onPlayFirstElementFinished, Callback onPlayLastElementFinished, bool notUseRay = false,
              bool notChangeLayer = false);
    void SetCameras(Engine::Camera* fromCamera, Engine::Camera* toCamera);
    // The finish target's canvas: a screen overlay makes the finish a screen position.
    void SetCanvas(Engine::UI::Canvas* canvas);
    void Clear();

    bool IsPlaying() const { return m_isPlaying; }
    const std::vector<Engine::Handle<FlyItemToUI>>& Items() const { return m_FlyItemToUI; }

    EFlyItemStartPositionType StartPositionType() const { return eFlyItemStartPositionType; }
    void SetStartPositionType(EFlyItemStartPositionType type) { eFlyItemStartPositionType = type; }
    Engine::Vector3 StartPosition() const { return m_StartPosition; }
    void SetStartPosition(Engine::Vector3 position) { m_StartPosition = position; }
    Engine::Transform* StartPositionTransformAnchor() const { return m_StartPositionTransformAnchor.Get(); }
    void SetStartPositionTransformAnchor(Engine::Transform* anchor) { m_StartPositionTransformAnchor = anchor; }
    float SpawnMaxOffset() const { return m_SpawnMaxOffset; }
    void SetSpawnMaxOffset(float offset) { m_SpawnMaxOffset = offset; }
    EFlyItemFinishPositionType FinishPositionType() const { return eFlyItemFinishPositionType; }
    void SetFinishPositionType(EFlyItemFinishPositionType type) { eFlyItemFinishPositionType = type; }
    Engine::UI::RectTransform* UITargetElement() const;
    Engine::Vector3 FinishFixedPosition() const { return m_FinishFixedPosition; }
    void SetFinishFixedPosition(Engine::Vector3 position) { m_FinishFixedPosition = position; }

    void OnEnable() override;
    void OnApplicationPause(bool paused) override;

private:
    friend bool RegisterFlyItemsSpawner();

    // One play's arrivals.
    struct PlayState {
        int pending = 0;
        bool firstReported = false;
        Callback onFirst;
        Callback onLast;
    };

    void OnItemArrived(FlyItemToUI& item, PlayState& play);
    Engine::Vector3 StartPoint() const;
    Engine::Vector3 FinishPoint() const;

    // Set in the template.
    Engine::Handle<Engine::Camera> m_StartCamera;
    Engine::Handle<Engine::Camera> m_FinishCamera;
    Engine::Handle<FlyItemToUI> m_FlyItemPrefab;
    Engine::Handle<Engine::UI::Canvas> m_Canvas;
    EFlyItemStartPositionType eFlyItemStartPositionType = EFlyItemStartPositionType::fixedPosition;
    Engine::Vector3 m_StartPosition;
    Engine::Handle<Engine::Transform> m_StartPositionTransformAnchor;
    float m_SpawnMaxOffset = 0.0f;
    int m_SpawnItemsCount = 0;
    Engine::Vector3 m_Scale{2.508708f, 0.550318f, 2.508708f};
    float m_AppearanceDelay = 0.2f;
    float m_AppearanceDuration = 0.5f;
    Engine::Vector2 m_FlyDelay{0.2f, 0.28f};
    Engine::Vector2 m_FlyDuration{0.35f, 0.7f};
    Engine::Vector4 m_FlyOffsetPositions;
    EFlyItemFinishPositionType eFlyItemFinishPositionType = EFlyItemFinishPositionType::rectAnchor;
    Engine::Handle<Engine::UI::RectTransform> m_UITargetElement;
    Engine::Vector3 m_FinishFixedPosition;

    std::vector<Engine::Handle<FlyItemToUI>> m_FlyItemToUI;
    bool m_isPlaying = false;
    std::shared_ptr<PlayState> m_play;
};
