// Bindings, scopes, decoration, resolution and service lifetime of DI::Container.
#include "platform/di/Container.h"

#include "platform/data/Debug.h"
#include "platform/reflect/TypeRegistry.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::LogCapture;
using Engine::LogLevel;

// Registered below as 'DiTestIAds', so the container's errors print that name for it rather than
// its C++ name.
struct IAds {
    virtual ~IAds() = default;
    virtual std::string Label() const = 0;
};

// The container builds Ads itself, so a global counts the constructions; the fixture resets it
// before each test.
int g_adsMade = 0;

struct Ads : IAds {
    Ads() { ++g_adsMade; }
    std::string Label() const override { return "Ads"; }
};

struct TestAds : IAds {
    std::string Label() const override { return "TestAds"; }
};

// A decorator takes the service it wraps as its constructor argument. Its label nests the inner
// one, so a check on the label shows both what was wrapped and in which order.
struct AdsProxy : IAds {
    explicit AdsProxy(std::shared_ptr<IAds> inner) : m_inner(std::move(inner)) {}
    std::string Label() const override { return fmt::format("Proxy({})", m_inner->Label()); }
    std::shared_ptr<IAds> m_inner;
};

struct AdsLogger : IAds {
    explicit AdsLogger(std::shared_ptr<IAds> inner) : m_inner(std::move(inner)) {}
    std::string Label() const override { return fmt::format("Logger({})", m_inner->Label()); }
    std::shared_ptr<IAds> m_inner;
};

// It has no constructor to inject through: m_ads is filled after construction, through the member
// pointer registered below, and stays null when IAds can't be resolved.
struct Consumer {
    std::shared_ptr<IAds> m_ads;
};

struct IFirst {
    virtual ~IFirst() = default;
};
struct ISecond {
    virtual ~ISecond() = default;
};
// The two bases are separate subobjects, so an IFirst and an ISecond pointer to one object can
// hold different addresses. Tests cast before they compare identity.
struct Both : IFirst, ISecond {};

struct DataModel {
    virtual ~DataModel() = default;
    virtual std::string Label() const = 0;
};
struct LevelsModel : DataModel {
    std::string Label() const override { return "Levels"; }
};
struct CoinsModel : DataModel {
    std::string Label() const override { return "Coins"; }
};
struct ShopModel : DataModel {
    std::string Label() const override { return "Shop"; }
};

// Left out of the registrations below, so an error has to fall back on its C++ name.
struct Unregistered {};

// Takes its services in the constructor.
struct Wallet {
    using InjectConstructor = DI::Args<IAds, DataModel>;
    // The parameters follow the order of the types in InjectConstructor. Unlike an injected
    // member, an argument that can't be resolved means no Wallet at all.
    Wallet(std::shared_ptr<IAds> ads, std::shared_ptr<DataModel> model) : m_ads(std::move(ads)), m_model(std::move(model)) {}
    std::shared_ptr<IAds> m_ads;
    std::shared_ptr<DataModel> m_model;
};

// Each holds the other by shared_ptr, so with both links filled neither would ever be freed. The
// "Cycle" case below expects the link that closes the circle to stay null.
struct Hen;
struct Egg {
    std::shared_ptr<Hen> m_hen;
};
struct Hen {
    std::shared_ptr<Egg> m_egg;
};

// "null" for a failed resolution, so a fault fails the check instead of the run.
template <class T>
std::string LabelOf(const std::shared_ptr<T>& p) {
    return p ? p->Label() : "null";
}

// The bool is there so that its initializer registers the types before the tests run. The chain
// stops at the first registration that tests false. Inject ties a member's name to the pointer
// through which the container fills it.
const bool registered = Reflect::Register<IAds>("DiTestIAds") &&
                        Reflect::Register<Consumer>("DiTestConsumer").Inject("m_ads", &Consumer::m_ads) &&
                        Reflect::Register<Egg>("DiTestEgg").Inject("m_hen", &Egg::m_hen) &&
                        Reflect::Register<Hen>("DiTestHen").Inject("m_egg", &Hen::m_egg);

// Each test gets a new container and a new log capture, so bindings and errors don't carry over.
// Members are destroyed in reverse order, so the capture goes before the container.
class ContainerTest : public ::testing::Test {
protected:
    ContainerTest() { g_adsMade = 0; }
    DI::Container m_container;
    LogCapture m_log;
};

TEST_F(ContainerTest, RebindReplacesTheDefaultAndTheDefaultIsNeverMade) {
    m_container.Bind<IAds>().To<Ads>().AsSingle().NonLazy();  // the default installer
    m_container.Rebind<IAds>().To<TestAds>().AsSingle();      // a later one replaces it
    m_container.Start();

    EXPECT_EQ(LabelOf(m_container.Resolve<IAds>()), "TestAds");
    ASSERT_EQ(m_container.ResolveAll<IAds>().size(), 1u);
    // The replaced binding was NonLazy, so Start would have made an Ads had the Rebind left it in
    // place.
    EXPECT_EQ(g_adsMade, 0);
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0);
}

TEST_F(ContainerTest, BindAddsAndResolveAllKeepsBindingOrder) {
    m_container.Bind<DataModel>().To<LevelsModel>().AsSingle();
    m_container.Bind<DataModel>().To<CoinsModel>().AsSingle();
    m_container.BindInterfacesTo<ShopModel, DataModel>().AsSingle();
    // A binding with an id stays out of lookups made without one: four are bound here, yet the
    // list below has three labels and the error counts 3.
    m_container.Bind<DataModel>().WithId("other").To<CoinsModel>();

    std::vector<std::string> labels;
    for (const auto& m : m_container.ResolveAll<DataModel>()) labels.push_back(LabelOf(m));
    EXPECT_EQ(labels, (std::vector<std::string>{"Levels", "Coins", "Shop"}));

    // One of several is no answer: Resolve names the contract and says what to do.
    EXPECT_EQ(m_container.Resolve<DataModel>(), nullptr);
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "it has 3 bindings"));

    // A Rebind after several supersedes them all.
    m_container.Rebind<DataModel>().To<ShopModel>();
    EXPECT_EQ(LabelOf(m_container.Resolve<DataModel>()), "Shop");
    EXPECT_EQ(m_container.ResolveAll<DataModel>().size(), 1u);
}

TEST_F(ContainerTest, DecoratorWrapsTheBindingMadeLaterAndEveryConsumerGetsIt) {
    // A decorator belongs to the contract, not to one binding, so it also applies to bindings made
    // after it and survives the Rebind below.
    m_container.Decorate<IAds>().With<AdsProxy>();  // declared before anything is bound
    m_container.Bind<IAds>().To<Ads>().AsSingle();
    m_container.Rebind<IAds>().To<TestAds>().AsSingle();
    m_container.Decorate<IAds>().With<AdsLogger>();  // a second one sits outside the first

    auto ads = m_container.Resolve<IAds>();
    EXPECT_EQ(LabelOf(ads), "Logger(Proxy(TestAds))");
    // Wrapping anew on each Resolve would give the same label but another pointer, so the pointer
    // is compared.
    EXPECT_EQ(m_container.Resolve<IAds>(), ads);  // the single is decorated once

    auto consumer = m_container.Construct<Consumer>();
    EXPECT_EQ(consumer->m_ads, ads);
}

// Two separate bindings of one concrete type, resolved under two contracts.
struct ScopeCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    DI::Scope scope;
    bool sameWithinBinding;
    // Compares the object behind IFirst with the one behind ISecond, both bound to Both.
    bool sameAcrossBindings;
};

// ContainerTest is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ScopeTest : public ContainerTest, public ::testing::WithParamInterface<ScopeCase> {};

TEST_P(ScopeTest, SharesInstancesAsTheScopeSays) {
    // Generic, so it takes whatever binder type To returns for each contract.
    auto bind = [&](auto binder) {
        switch (GetParam().scope) {
            case DI::Scope::Single: binder.AsSingle(); break;
            case DI::Scope::Cached: binder.AsCached(); break;
            case DI::Scope::Transient: binder.AsTransient(); break;
        }
    };
    bind(m_container.Bind<IFirst>().To<Both>());
    bind(m_container.Bind<ISecond>().To<Both>());

    // Held, so a transient's address is not reused by the next.
    auto a = m_container.Resolve<IFirst>(), b = m_container.Resolve<IFirst>();
    auto c = m_container.Resolve<ISecond>();
    // Cast back to the concrete type so that addresses are comparable across contracts. Single
    // expects one object for all three, Cached expects first and again to match but second to
    // differ, and Transient expects neither to match first.
    Both* first = dynamic_cast<Both*>(a.get());
    Both* again = dynamic_cast<Both*>(b.get());
    Both* second = dynamic_cast<Both*>(c.get());
    // Two failed resolutions would be equal nulls and pass for a shared instance.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first == again, GetParam().sameWithinBinding);
    EXPECT_EQ(first == second, GetParam().sameAcrossBindings);
}

// The last argument names each case, giving for example
// Scopes/ScopeTest.SharesInstancesAsTheScopeSays/Single instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Scopes, ScopeTest,
                         ::testing::Values(ScopeCase{"Single", DI::Scope::Single, true, true},
                                           ScopeCase{"Cached", DI::Scope::Cached, true, false},
                                           ScopeCase{"Transient", DI::Scope::Transient, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ContainerTest, InterfacesAndSelfShareOneSingleWithCastsToEachContract) {
    // The concrete type comes first, then its contracts. The static_casts below move the pointer
    // to the right base, so the checks fail if the container hands out the object's address
    // without converting it for the contract.
    m_container.BindInterfacesAndSelfTo<Both, IFirst, ISecond>().AsSingle();
    auto self = m_container.Resolve<Both>();
    EXPECT_EQ(m_container.Resolve<IFirst>().get(), static_cast<IFirst*>(self.get()));
    EXPECT_EQ(m_container.Resolve<ISecond>().get(), static_cast<ISecond*>(self.get()));
}

TEST_F(ContainerTest, NonLazyIsMadeOnceAtStartLazyOnFirstResolve) {
    m_container.Bind<Ads>().AsSingle().NonLazy();
    m_container.Bind<IAds>().To<Ads>().AsSingle();  // the same single
    EXPECT_EQ(g_adsMade, 0);
    m_container.Start();
    EXPECT_EQ(g_adsMade, 1);
    // Neither contract makes a second object: the count stays at 1 through both calls.
    m_container.Resolve<IAds>();
    m_container.Resolve<Ads>();
    EXPECT_EQ(g_adsMade, 1);

    // Singles belong to their container, so this one makes its own Ads. The count stays at 1
    // through its Start, as the binding is not NonLazy, and reaches 2 on the first Resolve.
    DI::Container lazy;
    lazy.Bind<Ads>().AsSingle();
    lazy.Start();
    EXPECT_EQ(g_adsMade, 1);
    lazy.Resolve<Ads>();
    EXPECT_EQ(g_adsMade, 2);
}

TEST_F(ContainerTest, IdsSelectBindings) {
    m_container.Bind<IAds>().To<Ads>();
    m_container.Bind<IAds>().WithId("test").To<TestAds>();

    EXPECT_EQ(LabelOf(m_container.Resolve<IAds>()), "Ads");
    EXPECT_EQ(LabelOf(m_container.Resolve<IAds>("test")), "TestAds");
    EXPECT_EQ(m_container.ResolveAll<IAds>().size(), 1u);
    EXPECT_EQ(m_container.TryResolve<IAds>("none"), nullptr);
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0);  // TryResolve is quiet
}

// act runs on a new container and may hold checks of its own; message is the piece of text the
// error log must then contain.
struct FailureCase {
    const char* name;
    std::function<void(DI::Container&)> act;
    const char* message;
};

class FailureTest : public ContainerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, LogsTheContractTheIdAndWhatWasBeingBuilt) {
    GetParam().act(m_container);
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, GetParam().message)) << GetParam().message;
}

struct Player {
    std::shared_ptr<IAds> m_ads;
    std::shared_ptr<IAds> m_optional;
};
// Inject's third argument is the id the binding must carry; the fourth marks the member optional,
// so a missing binding leaves it null without an error.
const bool playerRegistered = Reflect::Register<Player>("DiTestPlayer")
                                  .Inject("m_ads", &Player::m_ads, "x")
                                  .Inject("m_optional", &Player::m_optional, "", true);

INSTANTIATE_TEST_SUITE_P(
    Failures, FailureTest,
    ::testing::Values(
        FailureCase{"MemberWithId",
                    [](DI::Container& c) {
                        EXPECT_NE(c.Construct<Player>(), nullptr);  // built, with the member left empty
                    },
                    "Unable to resolve 'DiTestIAds' with id 'x' while building 'DiTestPlayer'"},
        FailureCase{"UnregisteredByItsCppName",
                    [](DI::Container& c) { EXPECT_EQ(c.Resolve<Unregistered>("y"), nullptr); },
                    "Unable to resolve '(anonymous namespace)::Unregistered' with id 'y'"},
        FailureCase{"ConstructorArgument",
                    [](DI::Container& c) {
                        c.Bind<IAds>().To<Ads>();
                        // IAds is bound, so the argument that fails is DataModel. Null is expected
                        // here, where a missing member still gives an object.
                        EXPECT_EQ(c.Construct<Wallet>(), nullptr);
                    },
                    "while building '(anonymous namespace)::Wallet'"},
        FailureCase{"NoSource", [](DI::Container& c) { c.Bind<IAds>(); c.Resolve<IAds>(); },
                    "Unable to resolve 'DiTestIAds': it is bound without a source"},
        FailureCase{"Cycle",
                    [](DI::Container& c) {
                        // Resolving Egg builds a Hen for m_hen, and that Hen asks for the Egg
                        // still being built. The error is logged there, the inner m_egg stays
                        // null, and both outer objects are still finished.
                        c.Bind<Egg>().AsSingle();
                        c.Bind<Hen>().AsSingle();
                        auto egg = c.Resolve<Egg>();
                        // A failed ASSERT leaves only this lambda; the message check in the test
                        // body still runs.
                        ASSERT_NE(egg, nullptr);
                        EXPECT_EQ(egg->m_hen->m_egg, nullptr);
                    },
                    "Circular dependency: 'DiTestEgg' needs itself while building 'DiTestHen'"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ContainerTest, OptionalMembersStayEmptyWithoutAnError) {
    // Only m_ads asks for id "x", so this binding fills it and leaves m_optional without a match.
    m_container.Bind<IAds>().WithId("x").To<Ads>();
    auto player = m_container.Construct<Player>();
    EXPECT_NE(player->m_ads, nullptr);
    EXPECT_EQ(player->m_optional, nullptr);
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0);
}

TEST_F(ContainerTest, ConstructorInjection) {
    m_container.Bind<IAds>().To<Ads>().AsSingle();
    m_container.Bind<DataModel>().To<CoinsModel>();
    m_container.Bind<Wallet>().AsSingle();
    auto wallet = m_container.Resolve<Wallet>();
    ASSERT_NE(wallet, nullptr);
    // The ads are a single and can be compared by pointer; the model's binding names no scope, so
    // only its label is checked.
    EXPECT_EQ(wallet->m_ads, m_container.Resolve<IAds>());
    EXPECT_EQ(LabelOf(wallet->m_model), "Coins");
}

TEST_F(ContainerTest, FromInstanceAndFromMethod) {
    auto instance = std::make_shared<TestAds>();
    m_container.Bind<IAds>().FromInstance(instance);
    int calls = 0;
    m_container.Bind<DataModel>().FromMethod([&](DI::Container& c) {
        ++calls;
        EXPECT_NE(c.Resolve<IAds>(), nullptr);  // the method may resolve
        return std::make_shared<ShopModel>();
    }).AsCached();

    EXPECT_EQ(m_container.Resolve<IAds>(), instance);
    // Both calls must give the one cached object, so the method runs for the first only and calls
    // ends at 1.
    EXPECT_EQ(m_container.Resolve<DataModel>(), m_container.Resolve<DataModel>());
    EXPECT_EQ(calls, 1);
}

TEST_F(ContainerTest, SubContainerLooksInItselfThenItsParents) {
    m_container.Bind<IAds>().To<Ads>().AsSingle();
    m_container.Bind<DataModel>().To<LevelsModel>().AsSingle();
    m_container.Decorate<IAds>().With<AdsProxy>();
    auto child = m_container.CreateSubContainer();
    // Resolve prefers the nearest binding, so the parent's Ads is not used for the child. TestAds
    // is wrapped by the child's AdsLogger first, then by the parent's AdsProxy.
    child->Bind<IAds>().To<TestAds>().AsSingle();
    child->Bind<DataModel>().To<CoinsModel>().AsSingle();
    child->Bind<IFirst>().To<Both>();
    child->Decorate<IAds>().With<AdsLogger>();

    EXPECT_EQ(LabelOf(child->Resolve<IAds>()), "Proxy(Logger(TestAds))");  // the parent's decorator outside
    EXPECT_EQ(LabelOf(m_container.Resolve<IAds>()), "Proxy(Ads)");       // the child's does not reach up
    // Lookup goes up to the parents, never down into a child.
    EXPECT_EQ(m_container.TryResolve<IFirst>(), nullptr);
    EXPECT_NE(child->Resolve<IFirst>(), nullptr);

    auto grandchild = child->CreateSubContainer();
    // The grandchild binds nothing, so it gets the child's single, already decorated and not
    // wrapped again.
    EXPECT_EQ(grandchild->Resolve<IAds>(), child->Resolve<IAds>());

    std::vector<std::string> labels;
    // Unlike Resolve, ResolveAll does not stop at the nearest level: it joins the parent's
    // bindings, which come first, with the child's.
    for (const auto& m : child->ResolveAll<DataModel>()) labels.push_back(LabelOf(m));
    EXPECT_EQ(labels, (std::vector<std::string>{"Levels", "Coins"}));
}

TEST_F(ContainerTest, ParentBindingsAreBuiltByTheParent) {
    // The parent's single is shared with whoever resolves it through the parent. Filling it from
    // one child would put that child's service into an object others get too.
    m_container.Bind<Consumer>().AsSingle();
    auto child = m_container.CreateSubContainer();
    child->Bind<IAds>().To<Ads>();
    auto consumer = child->Resolve<Consumer>();
    ASSERT_NE(consumer, nullptr);
    EXPECT_EQ(consumer->m_ads, nullptr);  // the parent cannot see the child's IAds
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "Unable to resolve 'DiTestIAds' while building 'DiTestConsumer'"));
}

// Services that record their lifetime calls as "<name>.<call>".
std::vector<std::string> g_calls;

// The number makes each Service a type of its own, so singles don't merge and the recorded calls
// tell them apart.
template <int N>
struct Service : DI::IInitializable, DI::ITickable, DI::IDisposable {
    static std::string Id() { return fmt::format("S{}", N); }
    void Initialize() override { g_calls.push_back(Id() + ".Initialize"); }
    void Tick() override { g_calls.push_back(Id() + ".Tick"); }
    void Dispose() override { g_calls.push_back(Id() + ".Dispose"); }
};

TEST_F(ContainerTest, LifetimeFollowsExecutionOrderThenBindingOrder) {
    g_calls.clear();
    {
        // A local container, because the Dispose calls come from its destruction and must be
        // recorded before the last check.
        DI::Container c;
        // Lower numbers go first. S3 at -1 leads and S4 at 5 comes last although it is bound
        // first; the services with no order fall between them in binding order: S1, S2, S6.
        c.BindExecutionOrder<Service<3>>(-1);
        c.BindExecutionOrder<Service<4>>(5);
        c.Bind<Service<4>>().AsSingle();
        c.Bind<Service<1>>().AsSingle();
        // Only IInitializable is listed, yet S2 is expected to tick and be disposed too, so the
        // calls don't depend on which contracts were bound.
        c.BindInterfacesAndSelfTo<Service<2>, DI::IInitializable>().AsSingle();  // two contracts, one object
        c.Bind<Service<3>>().AsCached();
        c.Bind<Service<5>>().AsTransient();                                      // not tracked
        c.Bind<Service<6>>().AsSingle();
        c.Rebind<Service<6>>().FromInstance(std::make_shared<Service<6>>());     // tracked once, the replacement
        // Nothing was resolved or marked NonLazy, yet Start is expected to initialize every
        // tracked service, so these don't wait for a first Resolve.
        c.Start();
        EXPECT_EQ(g_calls, (std::vector<std::string>{"S3.Initialize", "S1.Initialize", "S2.Initialize",
                                                     "S6.Initialize", "S4.Initialize"}));
        // Cleared between phases so that each check sees the calls of one phase only.
        g_calls.clear();
        c.Tick();
        EXPECT_EQ(g_calls, (std::vector<std::string>{"S3.Tick", "S1.Tick", "S2.Tick", "S6.Tick", "S4.Tick"}));
        g_calls.clear();
    }
    // The exact reverse of the Initialize order, so a service is disposed before those initialized
    // ahead of it.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"S4.Dispose", "S6.Dispose", "S2.Dispose", "S1.Dispose", "S3.Dispose"}));
}

}  // namespace
