// Member, property, handle and method injection into registered types and object hierarchies.
#include "platform/di/Container.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::GameObject;
using Engine::LogCapture;
using Engine::LogLevel;

struct IScore {
    virtual ~IScore() = default;
};
struct Score : IScore {};
struct Clock {};
// Theme is not registered below, yet it can be bound and passed to SetTheme: a service needs no
// registry entry to be injected.
struct Theme {};

class Shooter : public Engine::Component {
public:
    std::shared_ptr<IScore> m_score;
};

// Left unregistered on purpose, so the hierarchy test can show that an unknown component is passed
// over without an error.
class Unlisted : public Engine::Component {};

// Records the calls the container makes, and whether every member was set at the time.
class BaseView : public Engine::Component {
public:
    std::shared_ptr<IScore> m_score;
    std::vector<std::string> m_calls;

    // AllSet is virtual, so on a DerivedView this base method also checks the derived members.
    // "OnInjected" without "early" therefore means that the whole class chain was filled before
    // the first method ran.
    void OnInjected() { m_calls.push_back(AllSet() ? "OnInjected" : "OnInjected early"); }
    virtual bool AllSet() const { return m_score != nullptr; }
};

class DerivedView : public BaseView {
public:
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<Theme> m_theme;
    std::shared_ptr<IScore> m_setupScore;

    // Logs itself because a property is set through a call. It counts as a member, so it must run
    // before the injection methods.
    void SetTheme(std::shared_ptr<Theme> theme) {
        m_theme = std::move(theme);
        m_calls.push_back("SetTheme");
    }
    void Setup(std::shared_ptr<IScore> score, std::shared_ptr<Clock> clock) {
        m_setupScore = std::move(score);
        // The parameter must be the same Clock as the member. A container that made a second one
        // for the call would log "Setup early".
        m_calls.push_back(AllSet() && clock == m_clock ? "Setup" : "Setup early");
    }
    bool AllSet() const override { return BaseView::AllSet() && m_clock && m_theme; }
};

class Hud : public Engine::Component {};

class HudUser : public Engine::Component {
public:
    // A handle does not keep the component alive; it reads empty once the component is destroyed.
    Engine::Handle<Hud> m_hud;
};

// Base<BaseView> is what makes the container fill m_score and call OnInjected on a DerivedView,
// since its own entry lists just the derived members.
const bool registered =
    Reflect::Register<IScore>("DiInjectIScore") && Reflect::Register<Clock>("DiInjectClock") &&
    Reflect::Register<Shooter>("DiInjectShooter").Inject("m_score", &Shooter::m_score) &&
    Reflect::Register<BaseView>("DiInjectBaseView")
        .Inject("m_score", &BaseView::m_score)
        .InjectMethod("OnInjected", &BaseView::OnInjected) &&
    Reflect::Register<DerivedView>("DiInjectDerivedView")
        .Base<BaseView>()
        .Inject("m_clock", &DerivedView::m_clock)
        .InjectProperty("Theme", &DerivedView::SetTheme)
        .InjectMethod("Setup", &DerivedView::Setup) &&
    Reflect::Register<Hud>("DiInjectHud") &&
    Reflect::Register<HudUser>("DiInjectHudUser").Inject("m_hud", &HudUser::m_hud);

// A class chain known to the registry, with a second base laid out first so that each upcast
// moves the pointer: Concrete -> (ITagged, AbstractMid -> FamilyBase).
struct ITagged {
    virtual ~ITagged() = default;
    // A known value to read through a resolved pointer: a wrongly adjusted address would be
    // unlikely to give 7.
    int m_tag = 7;
};
struct Tagged : ITagged {};
class FamilyBase : public Engine::Component {};
class AbstractMid : public FamilyBase {
public:
    // The pure virtual is what makes the registry mark this type as abstract, while Concrete
    // overrides it and is not.
    virtual void Kind() = 0;
};
class Concrete : public ITagged, public AbstractMid {
public:
    void Kind() override {}
};

// Bases are registered before the types that name them in Base, and the && chain keeps that order.
const bool chainRegistered =
    Reflect::Register<ITagged>("DiRuntimeITagged") && Reflect::Register<FamilyBase>("DiRuntimeFamily") &&
    Reflect::Register<AbstractMid>("DiRuntimeMid").Base<FamilyBase>() &&
    Reflect::Register<Concrete>("DiRuntimeConcrete").Base<ITagged>().Base<AbstractMid>();

class InjectionTest : public ::testing::Test {
protected:
    InjectionTest() {
        m_container.Bind<IScore>().To<Score>().AsSingle();
        m_container.Bind<Clock>().AsSingle();
        m_container.Bind<Theme>().AsSingle();
    }

    Engine::Runtime m_runtime;
    DI::Container m_container;
    LogCapture m_log;
};

TEST_F(InjectionTest, HierarchyIncludingInactiveObjects) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", &root->GetTransform());
    GameObject* grandchild = GameObject::Create("Grandchild", &child->GetTransform());
    // Grandchild becomes inactive through its parent, so the walk has to pass through an inactive
    // object to reach it.
    child->SetActive(false);
    // Two Shooters share one object, so filling just the first component of a type would fail.
    std::vector<Shooter*> shooters{root->AddComponent<Shooter>(), grandchild->AddComponent<Shooter>(),
                                   grandchild->AddComponent<Shooter>()};
    grandchild->AddComponent<Unlisted>();  // nothing to inject, no error

    m_container.InjectGameObject(*root);

    auto score = m_container.Resolve<IScore>();
    for (Shooter* s : shooters) EXPECT_EQ(s->m_score, score);
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0);
}

TEST_F(InjectionTest, MethodsRunOnceAfterEveryMemberBasesFirst) {
    DerivedView* view = GameObject::Create("View")->AddComponent<DerivedView>();
    // The cast hides the static type. Looking the object up as a plain Object would find none of
    // the registered members.
    m_container.Inject(static_cast<Engine::Object&>(*view));  // found by its dynamic type

    // The property comes first as a member, then the base's method, then the derived one. Each
    // appears once although the base is reached through the derived type.
    EXPECT_EQ(view->m_calls, (std::vector<std::string>{"SetTheme", "OnInjected", "Setup"}));
    EXPECT_EQ(view->m_setupScore, m_container.Resolve<IScore>());
}

TEST_F(InjectionTest, MethodWithAnUnresolvableParameterIsSkipped) {
    // IScore is left unbound here, so both m_score and the first parameter of Setup cannot be
    // resolved.
    DI::Container bare;
    bare.Bind<Clock>().AsSingle();
    bare.Bind<Theme>().AsSingle();
    DerivedView* view = GameObject::Create("View")->AddComponent<DerivedView>();
    bare.Inject(*view);

    // One missing service does not stop the rest: the theme is set, and OnInjected, which takes no
    // parameters, still runs but finds m_score null. Setup is skipped entirely rather than called
    // with a null score.
    EXPECT_EQ(view->m_calls, (std::vector<std::string>{"SetTheme", "OnInjected early"}));
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "Skipped the injection method 'Setup' of 'DiInjectDerivedView'"));
}

TEST_F(InjectionTest, HandleMemberToABoundComponentReadsEmptyOnceItIsGone) {
    Hud* hud = GameObject::Create("Hud")->AddComponent<Hud>();
    m_container.Bind<Hud>().FromInstance(*hud);
    HudUser* user = GameObject::Create("User")->AddComponent<HudUser>();
    m_container.Inject(*user);

    EXPECT_EQ(user->m_hud.Get(), hud);
    Engine::Destroy(&hud->GetGameObject());
    // The object is destroyed during this frame, and the handle is expected to be empty
    // afterwards.
    m_runtime.Frame();
    EXPECT_FALSE(user->m_hud);
}

TEST_F(InjectionTest, QueuedObjectsAreFilledAtStartThenAtOnce) {
    GameObject* early = GameObject::Create("Early");
    DerivedView* queued = early->AddComponent<DerivedView>();
    GameObject* gone = GameObject::Create("Gone");
    gone->AddComponent<Shooter>();
    m_container.QueueForInject(*early);
    m_container.QueueForInject(*early);  // once is enough
    m_container.QueueForInject(*gone);
    // Destroyed while still queued, so Start must drop it quietly. The error count at the end
    // covers this.
    Engine::Destroy(gone);
    m_runtime.Frame();

    // Queueing alone injects nothing; bindings may still be added until Start.
    EXPECT_EQ(queued->m_score, nullptr);
    m_container.Start();
    // The object was queued twice, yet each call appears once.
    EXPECT_EQ(queued->m_calls, (std::vector<std::string>{"SetTheme", "OnInjected", "Setup"}));

    Shooter* late = GameObject::Create("Late")->AddComponent<Shooter>();
    // After Start there is no later pass to wait for, so the object is injected during this call.
    m_container.QueueForInject(*late);
    EXPECT_NE(late->m_score, nullptr);
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0);
}

TEST_F(InjectionTest, RunTimeContractsResolveAsTheirTypedForm) {
    const auto& registry = Reflect::Registry::Get();
    EXPECT_TRUE(registry.Find<AbstractMid>()->isAbstract);
    EXPECT_FALSE(registry.Find<Concrete>()->isAbstract);

    Concrete* module = GameObject::Create("Module")->AddComponent<Concrete>();
    // An ordinary binding made first, so that the run-time one for the same contract has to join
    // it and not replace it.
    m_container.Bind<ITagged>().FromInstance(std::make_shared<Tagged>());
    // The contract is given as a registry entry, so the container has to find the way from
    // Concrete through AbstractMid to FamilyBase at run time and adjust the pointer as it goes.
    EXPECT_TRUE(m_container.BindInstance(*registry.Find<FamilyBase>(), *module));
    // The same contract and instance under an id make a separate binding, so the lookup without an
    // id stays unambiguous.
    EXPECT_TRUE(m_container.BindInstance(*registry.Find<FamilyBase>(), *module, "Concrete"));
    EXPECT_TRUE(m_container.BindInstance(*registry.Find<ITagged>(), *module));
    EXPECT_TRUE(m_container.BindInstance(*registry.Find<Concrete>(), *module));

    // The static_cast lets the compiler work out the base's address. Comparing with it shows that
    // the run-time upcast moved the pointer correctly.
    EXPECT_EQ(m_container.Resolve<FamilyBase>().get(), static_cast<FamilyBase*>(module));
    EXPECT_EQ(m_container.Resolve<FamilyBase>("Concrete").get(), static_cast<FamilyBase*>(module));
    EXPECT_EQ(m_container.Resolve<Concrete>().get(), module);
    auto tagged = m_container.ResolveAll<ITagged>();
    ASSERT_EQ(tagged.size(), 2u);
    // ResolveAll keeps the order of binding, so the shared Tagged is at index 0 and the module at
    // index 1.
    EXPECT_EQ(tagged[1].get(), static_cast<ITagged*>(module));
    EXPECT_EQ(tagged[1]->m_tag, 7);
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0);

    Shooter* other = GameObject::Create("Other")->AddComponent<Shooter>();
    // Shooter does not derive from FamilyBase, so the call gives false and logs both type names.
    EXPECT_FALSE(m_container.BindInstance(*registry.Find<FamilyBase>(), *other, "Shooter"));
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "Cannot bind 'DiInjectShooter' as 'DiRuntimeFamily'"));
    // The refused call must leave no binding behind, and its unique id makes sure that no earlier
    // one answers instead.
    EXPECT_EQ(m_container.TryResolve<FamilyBase>("Shooter"), nullptr);
}

}  // namespace
