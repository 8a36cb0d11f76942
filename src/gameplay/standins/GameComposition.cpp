/*
 * Creates the services, binds them in one container and starts it, then listens for scene loads
 * and injects the hierarchy of each root object.
 */
#include "gameplay/standins/GameComposition.h"

#include "gameplay/standins/AnalyticsStandIn.h"
#include "gameplay/standins/GameStateStandIn.h"
#include "gameplay/standins/User.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Scene.h"

GameComposition::GameComposition(Engine::Runtime& runtime, Settings settings)
    : m_runtime(runtime),
      m_user(std::make_shared<User>()),
      m_ads(std::make_shared<Zarvo::Core::Ads::AdsStandIn>(settings.ads)),
      m_analytics(std::make_shared<Zarvo::Core::Analytics::AnalyticsStandIn>()) {
    // Loaded before it is shared, so nothing that receives the user sees it without its stored
    // level index.
    m_user->Load();
    // Gets the same User that is bound below, so the index it advances is the one other components
    // read.
    m_gameState = std::make_shared<GameStateStandIn>(m_user);

    m_container.Bind<User>().FromInstance(m_user);
    m_container.Bind<Zarvo::Core::Ads::IAds>().FromInstance(m_ads);
    m_container.Bind<Zarvo::Core::Analytics::IAnalytics>().FromInstance(m_analytics);
    m_container.BindInterfacesAndSelfTo<GameStateStandIn, IGameState, ILevelResult>().FromInstance(m_gameState);
    // Not owned: the container lives in this object.
    m_container.Bind<DI::Container>().FromInstance(std::shared_ptr<DI::Container>(std::shared_ptr<void>(), &m_container));
    m_container.Start();

    // The callback uses m_container through this. m_sceneLoaded is declared after the container
    // and so is destroyed before it; keep that order.
    m_sceneLoaded = m_runtime.OnSceneLoaded([this](Engine::Scene& scene) {
        for (Engine::GameObject* root : scene.GetRootGameObjects()) m_container.InjectGameObject(*root);
    });
}

GameComposition::~GameComposition() = default;
