/*
 * Plays a burst of fly items: Play works out start and finish points, projects the finish onto a
 * plane through the start, and spawns the items there with random offsets and timings. The items
 * report back through OnItemArrived, which fires the first and last callbacks and destroys the
 * arrived item. Each play has its own shared PlayState, held by the reports of its items, while
 * m_play points at the newest unfinished one. Cameras, canvas and target must be set before Play,
 * which reads them once at its start.
 */
#include "meta/core/ui/FlyItemsSpawner.h"

#include "core/utils/Layers.h"
#include "meta/core/ui/CoinsPanel.h"
#include "platform/data/Trace.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Random.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <optional>
#include <utility>

// Sits outside the unnamed namespace because the class befriends a global function of this name,
// and the private field pointers need that access. The && chain registers both enums before the
// class whose fields use them, and stops at the first failure.
bool RegisterFlyItemsSpawner() {
    using C = FlyItemsSpawner;
    return Reflect::RegisterEnum<EFlyItemStartPositionType>(
               "EFlyItemStartPositionType", {{"fixedPosition", 0}, {"transformAnchor", 1}, {"spawnerPosition", 2}}) &&
           Reflect::RegisterEnum<EFlyItemFinishPositionType>(
               "EFlyItemFinishPositionType", {{"rectAnchor", 0}, {"coinsCounter", 1}, {"finishPosition", 2}}) &&
           Reflect::Register<C>("FlyItemsSpawner")
               .Field("m_StartCamera", &C::m_StartCamera)
               .Field("m_FinishCamera", &C::m_FinishCamera)
               .Field("m_FlyItemPrefab", &C::m_FlyItemPrefab)
               .Field("m_Canvas", &C::m_Canvas)
               .Field("eFlyItemStartPositionType", &C::eFlyItemStartPositionType)
               .Field("m_StartPosition", &C::m_StartPosition)
               .Field("m_StartPositionTransformAnchor", &C::m_StartPositionTransformAnchor)
               .Field("m_SpawnMaxOffset", &C::m_SpawnMaxOffset)
               .Field("m_SpawnItemsCount", &C::m_SpawnItemsCount)
               .Field("m_Scale", &C::m_Scale)
               .Field("m_AppearanceDelay", &C::m_AppearanceDelay)
               .Field("m_AppearanceDuration", &C::m_AppearanceDuration)
               .Field("m_FlyDelay", &C::m_FlyDelay)
               .Field("m_FlyDuration", &C::m_FlyDuration)
               .Field("m_FlyOffsetPositions", &C::m_FlyOffsetPositions)
               .Field("eFlyItemFinishPositionType", &C::eFlyItemFinishPositionType)
               .Field("m_UITargetElement", &C::m_UITargetElement)
               .Field("m_FinishFixedPosition", &C::m_FinishFixedPosition);
}

namespace {

const bool registered = RegisterFlyItemsSpawner();

// The distance along `ray` to the plane through `point` with `normal`; none when the ray
// runs along the plane or meets it behind its origin.
std::optional<float> RaycastPlane(const Engine::Ray& ray, Engine::Vector3 point, Engine::Vector3 normal) {
    const float along = Engine::Vector3::Dot(normal, ray.direction);
    if (std::fabs(along) < 1e-6f) return std::nullopt;
    // For a ray from the origin along +z and a plane at z = 5 facing +z, this is 5 / 1 = 5. With
    // the plane at z = -5 it is -5 and is rejected; the reversed ray then gives -5 / -1 = 5.
    const float distance = Engine::Vector3::Dot(normal, point - ray.origin) / along;
    // Written as a negated comparison so that a NaN distance is rejected too.
    if (!(distance > 0.0f)) return std::nullopt;
    return distance;
}

// Searches the scenes afresh on each call and stops at the first panel found, even when that
// panel's tag is null.
Engine::Transform* FindCoinsTarget() {
    for (Engine::Scene* scene : Engine::Runtime::Current().ScenesWithPersistent()) {
        for (Engine::GameObject* root : scene->GetRootGameObjects()) {
            if (auto* panel = root->GetComponentInChildren<Zarvo::Meta::Core::Ui::CoinsPanel>()) return panel->TargetTag();
        }
    }
    return nullptr;
}

}  // namespace

void FlyItemsSpawner::SetCameras(Engine::Camera* fromCamera, Engine::Camera* toCamera) {
    m_StartCamera = fromCamera;
    m_FinishCamera = toCamera;
}

void FlyItemsSpawner::SetCanvas(Engine::UI::Canvas* canvas) { m_Canvas = canvas; }

Engine::Vector3 FlyItemsSpawner::StartPoint() const {
    switch (eFlyItemStartPositionType) {
        case EFlyItemStartPositionType::spawnerPosition: return GetTransform().Position();
        case EFlyItemStartPositionType::transformAnchor: {
            const Engine::Transform* anchor = m_StartPositionTransformAnchor.Get();
            // A missing anchor falls back to the spawner's own position, not to m_StartPosition.
            return anchor != nullptr ? anchor->Position() : GetTransform().Position();
        }
        case EFlyItemStartPositionType::fixedPosition: break;
    }
    return m_StartPosition;
}

Engine::Vector3 FlyItemsSpawner::FinishPoint() const {
    switch (eFlyItemFinishPositionType) {
        case EFlyItemFinishPositionType::finishPosition: return m_FinishFixedPosition;
        case EFlyItemFinishPositionType::coinsCounter: {
            const Engine::Transform* target = FindCoinsTarget();
            // Without a target the world origin becomes the finish, and Play projects it like any
            // other point.
            return target != nullptr ? target->Position() : Engine::Vector3::Zero;
        }
        case EFlyItemFinishPositionType::rectAnchor: break;
    }
    const Engine::UI::RectTransform* element = m_UITargetElement.Get();
    return element != nullptr ? element->Position() : Engine::Vector3::Zero;
}

bool FlyItemsSpawner::Play(Callback onPlayFirstElementFinished, Callback onPlayLastElementFinished, bool notUseRay,
                           bool notChangeLayer) {
    const FlyItemToUI* prefab = m_FlyItemPrefab.Get();
    const Engine::Camera* startCamera = m_StartCamera.Get();
    const Engine::Camera* finishCamera = m_FinishCamera.Get();
    // Checked before any state changes, so a refused call leaves a running play as it was and runs
    // neither callback.
    if (prefab == nullptr || startCamera == nullptr || finishCamera == nullptr) return false;
    m_isPlaying = true;
    // The old items go before m_play is replaced. Their late reports carry the old PlayState, so
    // they count down that play and not this one.
    Clear();
    auto play = std::make_shared<PlayState>();
    play->onFirst = std::move(onPlayFirstElementFinished);
    play->onLast = std::move(onPlayLastElementFinished);
    m_play = play;

    const Engine::Vector3 start = StartPoint();
    const Engine::Vector3 forward = startCamera->GetTransform().Forward();
    const Engine::Vector3 finish = FinishPoint();
    const Engine::UI::Canvas* canvas = m_Canvas.Get();
    // Without a canvas the finish is taken as a world position.
    const bool overlay = canvas != nullptr && canvas->GetRenderMode() == Engine::UI::RenderMode::ScreenSpaceOverlay;
    // Both kinds of finish end up in viewport coordinates, so the same ray construction serves
    // screen and world targets.
    const Engine::Vector3 viewport =
        overlay ? finishCamera->ScreenToViewportPoint(finish) : finishCamera->WorldToViewportPoint(finish);
    const Engine::Ray ray = finishCamera->ViewportPointToRay(viewport);
    const Engine::Ray reversed(ray.origin, ray.direction * -1.0f);
    std::optional<Engine::Vector3> hit;
    if (const auto d = RaycastPlane(ray, start, forward)) {
        hit = ray.GetPoint(*d);
    } else if (const auto back = RaycastPlane(reversed, start, forward)) {
        hit = reversed.GetPoint(*back);
    }
    // A negative item count becomes 0. A missing hit also gives 0, even when notUseRay means the
    // hit would not be used as the finish.
    const int count = hit ? std::max(0, m_SpawnItemsCount) : 0;
    Engine::Trace::Write("fly_items", {{"phase", "play"}, {"object", GetGameObject().Path()}, {"count", count}});
    if (count == 0) {
        // Nothing to wait for: the play is over now.
        m_isPlaying = false;
        Engine::Trace::Write("fly_items", {{"phase", "last"}, {"object", GetGameObject().Path()}});
        // State is settled before the callback, so onLast sees IsPlaying false and may call Play
        // again. The local pointer keeps this PlayState alive meanwhile.
        m_play.reset();
        if (play->onLast) play->onLast();
        return true;
    }

    const Engine::Vector3 up = startCamera->GetTransform().Up();
    for (int i = 0; i < count; ++i) {
        auto* item = Engine::Instantiate(*prefab, &GetTransform());
        if (item == nullptr) continue;
        m_FlyItemToUI.emplace_back(item);
        // Counts just the items that exist, as a failed copy has no report to wait for.
        ++play->pending;
        Engine::Transform& transform = item->GetTransform();
        transform.SetRotation(Engine::Quaternion::LookRotation(forward, up));
        // Turning up around forward gives a direction within the plane, so the random offset keeps
        // the item on the plane the finish was projected onto.
        const Engine::Vector3 direction = Engine::Quaternion::AngleAxis(Engine::Random::Range(-180.0f, 180.0f), forward) * up;
        transform.SetPosition(start + direction * Engine::Random::Range(0.0f, m_SpawnMaxOffset));
        item->ShowAppearanceAnimation(m_AppearanceDelay, m_AppearanceDuration);
        if (!notChangeLayer) Layers::SetLayerOnAll(item->GetGameObject(), Layers::UI_INDEX());
        transform.SetLocalScale(m_Scale);
        // The dereference holds because the loop runs only when there was a hit.
        const Engine::Vector3 itemFinish = notUseRay ? finish : *hit;
        // Delay and duration are drawn per item, so arrivals need not follow spawn order. With the
        // default ranges an item's flight ends between 0.2 + 0.35 = 0.55 and 0.28 + 0.7 = 0.98
        // seconds.
        item->ShowFlyAnimation(*startCamera, itemFinish, m_FlyOffsetPositions,
                               Engine::Random::Range(m_FlyDelay.x, m_FlyDelay.y),
                               Engine::Random::Range(m_FlyDuration.x, m_FlyDuration.y),
                               [self = Engine::Handle<FlyItemsSpawner>(this), play](FlyItemToUI& arrived) {
                                   if (FlyItemsSpawner* spawner = self.Get(); spawner != nullptr && !spawner->IsDestroying()) {
                                       spawner->OnItemArrived(arrived, *play);
                                   }
                               });
    }
    return true;
}

void FlyItemsSpawner::OnItemArrived(FlyItemToUI& item, PlayState& play) {
    // Taken before the callbacks run, since both trace events need it and onFirst is outside code.
    const std::string path = GetGameObject().Path();
    if (!play.firstReported) {
        play.firstReported = true;
        Engine::Trace::Write("fly_items", {{"phase", "first"}, {"object", path}});
        // Moved into a local so the callback and what it captured are released after this one
        // call.
        const Callback onFirst = std::move(play.onFirst);
        if (onFirst) onFirst();
    }
    std::erase(m_FlyItemToUI, Engine::Handle<FlyItemToUI>(&item));
    // The item may already be on its way out, through Clear or because onFirst started another
    // play, and must not be destroyed twice.
    if (!item.GetGameObject().IsDestroying()) Engine::Destroy(&item.GetGameObject());
    // With three items pending goes 3, 2, 1, 0, and only the third report passes this line.
    if (--play.pending != 0) return;
    // A cleared play can finish while a newer one runs. It still reports its last arrival but must
    // leave the newer play's flag and state alone.
    if (m_play.get() == &play) {
        m_isPlaying = false;
        m_play.reset();
    }
    Engine::Trace::Write("fly_items", {{"phase", "last"}, {"object", path}});
    const Callback onLast = std::move(play.onLast);
    if (onLast) onLast();
}

// Leaves m_isPlaying and m_play alone; the reports of the destroyed items bring the play to its
// end.
void FlyItemsSpawner::Clear() {
    std::vector<Engine::Handle<FlyItemToUI>> items;
    // The list is emptied first, so Items() shows none of the old items while they are being taken
    // down.
    items.swap(m_FlyItemToUI);
    for (const auto& handle : items) {
        if (FlyItemToUI* item = handle.Get(); item != nullptr && !item->GetGameObject().IsDestroying()) {
            // Hides the item at once, as the destruction takes effect later.
            item->GetGameObject().SetActive(false);
            Engine::Destroy(&item->GetGameObject());
        }
    }
}

void FlyItemsSpawner::OnEnable() {
    m_isPlaying = false;
    Clear();
}

void FlyItemsSpawner::OnApplicationPause(bool paused) {
    if (paused) Clear();
}

Engine::UI::RectTransform* FlyItemsSpawner::UITargetElement() const { return m_UITargetElement.Get(); }
