// Factories with run-time arguments, and components made on new copies of object templates.
#include "platform/di/Factory.h"

#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::GameObject;
using Engine::LogCapture;
using Engine::LogLevel;

struct Rules {
    float m_gravity = 9.8f;
};

class Enemy {
public:
    std::shared_ptr<Rules> m_rules;
    float m_speed = 0;
    int m_lane = -1;
    // Taken inside Init, so it proves that injection came first. Checking m_rules after Create
    // could not tell the order.
    bool m_rulesBeforeInit = false;

    void Init(float speed, int lane) {
        m_speed = speed;
        m_lane = lane;
        m_rulesBeforeInit = m_rules != nullptr;
    }
};

// The empty subclass gives the factory a type of its own to bind and resolve by. The argument list
// must fit Enemy::Init, which receives what Create is given, so Create(2.5f, 1) sets speed 2.5 and
// lane 1.
class EnemyFactory : public DI::Factory<Enemy, float, int> {};

class Shape {
public:
    virtual ~Shape() = default;
    virtual int Sides() const = 0;
};

class Polygon : public Shape {
public:
    Polygon(int sides, std::shared_ptr<Rules> rules) : m_sides(sides), m_rules(std::move(rules)) {}
    int Sides() const override { return m_sides; }

    int m_sides;
    std::shared_ptr<Rules> m_rules;
};

// Makes the products of DI::Factory<Shape, int>, with a service it takes in its constructor.
class ShapeMaker : public DI::IFactory<Shape, int> {
public:
    using InjectConstructor = DI::Args<Rules>;
    explicit ShapeMaker(std::shared_ptr<Rules> rules) : m_rules(std::move(rules)) { ++s_made; }

    std::shared_ptr<Shape> Create(int sides) override {
        // Null is a valid answer for fewer than three sides: Create(2) gives null, Create(4) a
        // Polygon with four sides.
        return sides < 3 ? nullptr : std::make_shared<Polygon>(sides, m_rules);
    }

    // Counts constructions over the whole process, so a test must reset it before relying on the
    // number.
    static inline int s_made = 0;
    std::shared_ptr<Rules> m_rules;
};

class Piece : public Engine::Component {
public:
    std::shared_ptr<Rules> m_rules;
    int m_colour = -1;
    // A snapshot taken in Awake, since m_rules alone would not show whether it was set before or
    // after waking.
    bool m_rulesAtAwake = false;

    void Awake() override { m_rulesAtAwake = m_rules != nullptr; }
    void Init(int colour) { m_colour = colour; }
};

const bool registered = Reflect::Register<Enemy>("DiFactoryEnemy").Inject("m_rules", &Enemy::m_rules) &&
                        Reflect::Register<Piece>("DiFactoryPiece").Inject("m_rules", &Piece::m_rules);

class FactoryTest : public ::testing::Test {
protected:
    // The template is dormant, so it neither wakes nor joins the scene. Its child carries a second
    // Piece, which lets a test check that injection reaches the whole copy and not just the
    // component returned.
    FactoryTest() : m_prefab(GameObject::CreateDormant("Piece")) {
        m_prefab->AddComponent<Piece>();
        GameObject::Create("Inner", &m_prefab->GetTransform())->AddComponent<Piece>();
        m_container.Bind<Rules>().AsSingle();
    }

    // Members are destroyed in reverse order, so the runtime declared first outlives the container
    // and the template.
    Engine::Runtime m_runtime;
    std::unique_ptr<GameObject> m_prefab;
    DI::Container m_container;
    LogCapture m_log;
};

TEST_F(FactoryTest, CreatePassesArgumentsToInitAfterInjection) {
    m_container.BindFactory<EnemyFactory>();
    auto factory = m_container.Resolve<EnemyFactory>();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(m_container.Resolve<EnemyFactory>(), factory);  // one factory per binding

    auto a = factory->Create(2.5f, 1);
    auto b = factory->Create(4.0f, 2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The factory is shared, but each Create makes a new product.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->m_speed, 2.5f);
    EXPECT_EQ(b->m_lane, 2);
    EXPECT_TRUE(a->m_rulesBeforeInit);
    EXPECT_EQ(a->m_rules, m_container.Resolve<Rules>());
}

TEST_F(FactoryTest, ComponentOnANewCopyOfATemplate) {
    // DI::Factory is bound directly here, without a subclass, so the id is what sets this binding
    // apart and Resolve has to name it.
    m_container.BindFactory<DI::Factory<Piece, int>>().WithId("pieces").FromComponentInNewPrefab(*m_prefab);
    auto factory = m_container.Resolve<DI::Factory<Piece, int>>("pieces");
    ASSERT_NE(factory, nullptr);

    Piece* piece = factory->Create(3);
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(&piece->GetGameObject(), m_prefab.get());
    EXPECT_TRUE(piece->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(piece->m_colour, 3);
    EXPECT_TRUE(piece->m_rulesAtAwake);  // injected before it woke
    // Init ran on the copy: its colour is 3 while the template keeps the initial -1.
    EXPECT_EQ(m_prefab->GetComponent<Piece>()->m_colour, -1);

    // The whole copy was injected before it woke, and it sits at the scene root alone.
    Piece* inner = piece->GetGameObject().Children().at(0)->GetComponent<Piece>();
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->m_rulesAtAwake);
    EXPECT_EQ(piece->GetGameObject().Parent(), nullptr);
    m_runtime.Frame();
    // The full list is compared, so a template or an inner object showing up as a root would fail
    // the test too.
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().GetRootGameObjects(),
              std::vector<GameObject*>{&piece->GetGameObject()});
}

TEST_F(FactoryTest, BindingFromComponentInNewPrefab) {
    // AsCached makes one copy on the first Resolve and returns that same component afterwards.
    m_container.Bind<Piece>().FromComponentInNewPrefab(*m_prefab).AsCached();
    auto piece = m_container.Resolve<Piece>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(m_container.Resolve<Piece>(), piece);
    EXPECT_TRUE(piece->m_rulesAtAwake);

    m_prefab->SetActive(false);  // an inactive template gives an inactive copy
    // Rebind drops the earlier binding together with its cached piece, so the next Resolve makes a
    // new copy from the template, which is now inactive.
    m_container.Rebind<Piece>().FromComponentInNewPrefab(*m_prefab);
    auto hidden = m_container.Resolve<Piece>();
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->GetGameObject().ActiveSelf());
}

TEST_F(FactoryTest, ACustomFactoryMakesTheProductsFromTheArguments) {
    // A separate container is used because the fixture's already has Rules bound, and this test
    // needs to bind it after the factory.
    DI::Container container;
    container.BindFactory<DI::Factory<Shape, int>>().FromFactory<ShapeMaker>();
    container.Bind<Rules>().AsSingle();  // after: the maker is built on the first Create
    auto shapes = container.Resolve<DI::Factory<Shape, int>>();
    ASSERT_NE(shapes, nullptr);
    // Reset after the factory is resolved but before the first Create. A maker built during
    // Resolve would leave the final count at 0, and one built per call would give 3.
    ShapeMaker::s_made = 0;

    auto square = shapes->Create(4);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Sides(), 4);
    // The cast holds because ShapeMaker produces nothing but Polygons.
    EXPECT_EQ(static_cast<Polygon&>(*square).m_rules, container.Resolve<Rules>());
    EXPECT_NE(shapes->Create(4), square);
    EXPECT_EQ(shapes->Create(2), nullptr);  // the maker's answer, not an error
    EXPECT_EQ(ShapeMaker::s_made, 1);
    // Checked before the next binding, which logs an error on purpose.
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0);

    using ShapeFactory = DI::Factory<Shape, int>;
    container.BindFactory<ShapeFactory>().WithId("bare");  // an abstract product without a maker
    EXPECT_EQ(container.Resolve<ShapeFactory>("bare")->Create(4), nullptr);
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "has no source; bind it with FromComponentInNewPrefab or FromFactory"));
}

TEST_F(FactoryTest, FailuresAreLoggedAndGiveNull) {
    // Binding and resolving succeed without a template. A component needs an object to live on, so
    // the error appears at Create.
    m_container.BindFactory<DI::Factory<Piece, int>>();  // no template given
    using PieceFactory = DI::Factory<Piece, int>;
    auto pieces = m_container.Resolve<PieceFactory>();
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(pieces->Create(1), nullptr);
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "The factory of 'DiFactoryPiece' has no source"));

    // The shared pointer keeps the factory alive after its container has gone. Create has to
    // notice this, log it and give null instead of reaching for the destroyed container.
    std::shared_ptr<EnemyFactory> orphan;
    {
        DI::Container gone;
        gone.BindFactory<EnemyFactory>();
        orphan = gone.Resolve<EnemyFactory>();
    }
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->Create(1.0f, 0), nullptr);
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "The factory of 'DiFactoryEnemy' outlived its container"));

    m_container.Bind<Piece>().FromComponentInNewPrefab(*m_prefab);
    // The binding does not keep the template alive. The loss is noticed when Resolve needs a copy,
    // not when the template goes.
    m_prefab.reset();
    EXPECT_EQ(m_container.Resolve<Piece>(), nullptr);
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "The template for 'DiFactoryPiece' was destroyed before it was needed"));
}

}  // namespace
