/*
 * Registers two debug actions on the coins counter. Each action runs through WithCoinsPanel, which
 * looks up the UI manager at the moment of use and calls the action either directly on a shown
 * panel or from the show callback. FlyItemsToCoins then gathers its end points from the loaded
 * scenes and the panel, copies the spawner template and hands the copy a finish callback that
 * destroys it.
 */
#include "meta/core/ui/CoinsDebug.h"

#include "meta/core/ui/CoinsPanel.h"
#include "meta/core/ui/FlyItemsSpawner.h"
#include "platform/data/Debug.h"
#include "platform/data/DebugOptions.h"
#include "platform/di/Container.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "ui/MessageBoardsDebug.h"
#include "ui/UIManager.h"
#include "ui/UIPanels.h"

#include <functional>
#include <string>

namespace Zarvo::Meta::Core::Ui {
namespace {

// Runs `act` on the coins panel, once it is up (early in a run it is not yet).
void WithCoinsPanel(DI::Container& container, const char* action, std::function<void(CoinsPanel&)> act) {
    // Resolved on each run, not at install, so the actions can be added before a UI manager is
    // bound.
    const auto manager = container.TryResolve<UIManager>();
    if (!manager) {
        Engine::Debug::LogWarning("{}: there is no UI manager", action);
        return;
    }
    const std::string id(::Meta::UI::UIPanels::CoinsPanel);
    if (manager->IsShow(id)) {
        if (auto* panel = manager->TryGetPanel<CoinsPanel>(id)) act(*panel);
        return;
    }
    // The callback holds a raw pointer and does not prolong the manager's life, so the manager
    // must still exist when the panel comes up. `id` is copied because the local string is gone by
    // then.
    UIManager* ui = manager.get();
    manager->ShowPanel(id, nullptr, nullptr, [ui, id, act = std::move(act)] {
        if (auto* panel = ui->TryGetPanel<CoinsPanel>(id)) act(*panel);
    }, false);
}

// Depth first, the object itself before its children. An inactive match is passed over and the
// search goes on below it.
Engine::GameObject* FindNamed(Engine::GameObject& object, const std::string& name) {
    if (object.Name() == name && object.ActiveInHierarchy()) return &object;
    for (const auto& child : object.Children()) {
        if (Engine::GameObject* found = FindNamed(*child, name)) return found;
    }
    return nullptr;
}

// The level's jar, the items' start.
Engine::Transform* FindVessel() {
    for (Engine::Scene* scene : Engine::Runtime::Current().ScenesWithPersistent()) {
        for (Engine::GameObject* root : scene->GetRootGameObjects()) {
            if (Engine::GameObject* vessel = FindNamed(*root, "Vessel")) return &vessel->GetTransform();
        }
    }
    return nullptr;
}

void FlyItemsToCoins(CoinsPanel& panel) {
    Engine::Transform* vessel = FindVessel();
    Engine::Camera* camera = Engine::Camera::Main();
    const Engine::Transform* target = panel.TargetTag();
    // Checked before anything is copied, so this early return leaves no spawner behind in the
    // scene.
    if (vessel == nullptr || camera == nullptr || target == nullptr) {
        Engine::Debug::LogWarning("UI/FlyItemsToCoins: there is no vessel, main camera or coins counter to fly between");
        return;
    }
    const auto* source = Engine::Resources::Load<FlyItemsSpawner>(CoinsDebug::SpawnerResource);
    FlyItemsSpawner* spawner = source != nullptr ? Engine::Instantiate(*source) : nullptr;
    if (spawner == nullptr) {
        Engine::Debug::LogWarning("UI/FlyItemsToCoins: the resource {} holds no FlyItemsSpawner", CoinsDebug::SpawnerResource);
        return;
    }
    spawner->SetCameras(camera, camera);
    // The counter's world position is a screen position: seen through its canvas.
    spawner->SetCanvas(target->GetGameObject().GetComponentInParent<Engine::UI::Canvas>());
    spawner->SetStartPositionTransformAnchor(vessel);
    Engine::GameObject* object = &spawner->GetGameObject();
    // The handle yields null once the spawner's object is gone, and the IsDestroying check avoids
    // a second Destroy when the callback comes during its teardown.
    spawner->Play(nullptr, [object = Engine::Handle<Engine::GameObject>(object)] {
        if (Engine::GameObject* done = object.Get(); done != nullptr && !done->IsDestroying()) Engine::Destroy(done);
    }, false, true);
}

}  // namespace

void CoinsDebug::Install(DI::Container& container, Engine::DebugOptions& options) {
    // Shares the category of the message board actions, so both sets are listed together.
    const std::string category(MessageBoardsDebug::Category);
    options.Add(category, "CoinsTestValue", [&container] {
        WithCoinsPanel(container, "UI/CoinsTestValue", [](CoinsPanel& panel) { panel.TestValue(); });
    });
    options.Add(category, "FlyItemsToCoins",
                [&container] { WithCoinsPanel(container, "UI/FlyItemsToCoins", FlyItemsToCoins); });
}

}  // namespace Zarvo::Meta::Core::Ui
