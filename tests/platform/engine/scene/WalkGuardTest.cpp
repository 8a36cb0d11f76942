// The walk guard written at the top of Lifecycle.h: while the lifecycle walks a list and
// calls components, moving the children it walks and freeing anything at once are refused
// in development builds, and what the walks allow keeps working in every build.
#include "platform/data/Debug.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Routine.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::FrameStep;
using Engine::GameObject;
using Engine::Handle;
using Engine::LoadSceneMode;
using Engine::LogLevel;
using Engine::Runtime;

// Runs what a test gives it from the callback it is given for.
class Actor : public Engine::Component {
public:
    std::function<void(Actor&)> m_awake, m_start, m_update, m_disable, m_destroy;

    void Awake() override { Run(m_awake); }
    void Start() override { Run(m_start); }
    void Update() override { Run(m_update); }
    void OnDisable() override { Run(m_disable); }
    void OnDestroy() override { Run(m_destroy); }

private:
    void Run(const std::function<void(Actor&)>& act) {
        if (act) act(*this);
    }
};

// A runtime whose one build scene, "Next", holds one object, "NextRoot".
struct World {
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions options;
        options.buildScenes = {"Next"};
        return options;
    }
    World() : runtime(Options()) {
        runtime.SetSceneSource([](const std::string& name, Engine::Scene& into, std::string&) {
            GameObject::Create(name + "Root", into);
            return true;
        });
    }
    Runtime runtime;
};

// A world with a log and one more object, "Other", for a case to act on.
struct Stage {
    World world;
    Engine::LogCapture log;
    Handle<GameObject> other{GameObject::Create("Other")};
};

// Each of these callbacks runs inside a different walk: the wake, the start queue, the update
// list, the flush, the routines.
enum class From { Awake, Start, Update, OnDestroy, Routine };
constexpr From kEveryWalk[] = {From::Awake, From::Start, From::Update, From::OnDestroy, From::Routine};

const char* NameOf(From from) {
    switch (from) {
        case From::Awake: return "Awake";
        case From::Start: return "Start";
        case From::Update: return "Update";
        case From::OnDestroy: return "OnDestroy";
        case From::Routine: return "a routine";
    }
    return "";
}

Engine::Routine NextFrameThen(std::function<void()> act) {
    co_await Engine::NextFrame{};
    act();
}

// Makes "Actor" run `act` once, from `from`, then runs one frame of `world`.
void ActFrom(World& world, From from, const std::function<void()>& act) {
    GameObject* object = GameObject::Create("Actor");
    object->SetActive(false);
    auto* actor = object->AddComponent<Actor>();
    const auto once = [act, done = false](Actor&) mutable {
        if (std::exchange(done, true)) return;
        act();
    };
    if (from == From::Awake) actor->m_awake = once;
    if (from == From::Start) actor->m_start = once;
    if (from == From::Update) actor->m_update = once;
    if (from == From::OnDestroy) actor->m_destroy = once;
    object->SetActive(true);
    if (from == From::OnDestroy) Engine::Destroy(object);
    if (from == From::Routine) actor->StartRoutine(NextFrameThen(act));
    world.runtime.Frame();
}

// P (asleep) holds C, which carries an actor, and S; X and Q are roots.
struct Family {
    Family() {
        p = GameObject::Create("P");
        p->SetActive(false);
        c = GameObject::Create("C", &p->GetTransform());
        s = GameObject::Create("S", &p->GetTransform());
        x = GameObject::Create("X");
        q = GameObject::Create("Q");
        actor = c->AddComponent<Actor>();
    }
    std::vector<GameObject*> ChildrenOfP() const {
        std::vector<GameObject*> children;
        for (const auto& child : p->Children()) children.push_back(child.get());
        return children;
    }

    GameObject* p;
    GameObject* c;
    GameObject* s;
    GameObject* x;
    GameObject* q;
    Actor* actor;
};

TEST(WalkGuard, MovesThatLeaveTheWalkedChildrenAloneAreAllowed) {
    // From C's Awake P's children are walked, but not C's own; in Update no children are.
    struct Case {
        const char* what;
        bool inUpdate;
        GameObject* Family::*moved;
        GameObject* Family::*to;
    };
    const Case cases[] = {
        {"X under C, from C's Awake", false, &Family::x, &Family::c},
        {"X under Q, from C's Awake", false, &Family::x, &Family::q},
        {"C under Q, from C's Update", true, &Family::c, &Family::q},
        {"S under Q, from C's Update", true, &Family::s, &Family::q},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        World world;
        Engine::LogCapture log;
        Family f;
        const auto move = [&f, &k](Actor&) { (f.*k.moved)->SetParent(f.*k.to); };
        (k.inUpdate ? f.actor->m_update : f.actor->m_awake) = move;
        f.p->SetActive(true);
        world.runtime.Frame();
        EXPECT_EQ((f.*k.moved)->Parent(), f.*k.to);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST(WalkGuard, DestroyAndQueuedLoadsWorkFromInsideEveryWalk) {
    for (const From from : kEveryWalk) {
        SCOPED_TRACE(NameOf(from));
        Stage stage;
        bool queued = false;
        ActFrom(stage.world, from, [&] {
            Engine::Destroy(stage.other.Get());
            queued = stage.world.runtime.LoadScene("Next", LoadSceneMode::Single);
        });
        EXPECT_TRUE(queued);
        // Both wait for the end of the frame; the Awake case acted before the frame began.
        EXPECT_FALSE(stage.other);
        EXPECT_EQ(stage.world.runtime.ActiveScene().Name(), "Next");
        EXPECT_EQ(stage.log.Count(LogLevel::Error), 0);
    }
}

TEST(WalkGuard, ASingleLoadAtOnceOutsideTheWalksFreesTheOldScene) {
    Stage stage;
    Runtime& runtime = stage.world.runtime;
    bool loaded = false;
    std::string error;
    // Frame hooks are no lifecycle walk: the asset loader loads its scenes from one.
    Engine::FrameHook hook = runtime.AddHook(FrameStep::AfterInput, [&] {
        if (!loaded) loaded = runtime.LoadSceneNow("Next", LoadSceneMode::Single, error);
    });
    runtime.Frame();
    EXPECT_TRUE(loaded) << error;
    EXPECT_FALSE(stage.other);
    EXPECT_EQ(runtime.ActiveScene().Name(), "Next");
    EXPECT_EQ(stage.log.Count(LogLevel::Error), 0);
}

#if SANDART_DEV_TOOLS

TEST(WalkGuard, MovingTheChildrenOfAnObjectBeingWokenIsRefusedAndLeavesThemInPlace) {
    // From C's Awake, while P wakes and walks its children.
    struct Case {
        const char* what;
        std::function<void(Family&)> move;
        const char* logged;
    };
    const Case cases[] = {
        {"C leaves P", [](Family& f) { f.c->SetParent(nullptr); },
         "SetParent refused for 'P/C': the children of 'P' are being walked"},
        {"X joins P", [](Family& f) { f.x->SetParent(f.p); },
         "SetParent refused for 'X': the children of 'P' are being walked"},
        {"C moves after S", [](Family& f) { f.c->GetTransform().SetSiblingIndex(1); },
         "SetSiblingIndex refused for 'P/C': the children of 'P' are being walked"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        World world;
        Engine::LogCapture log;
        Family f;
        f.actor->m_awake = [&f, &k](Actor&) { k.move(f); };
        f.p->SetActive(true);
        EXPECT_EQ(f.ChildrenOfP(), (std::vector<GameObject*>{f.c, f.s}));
        EXPECT_EQ(f.x->Parent(), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, k.logged));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

TEST(WalkGuard, AChildCannotEscapeAnObjectBeingDestroyedAndIsFreedWithIt) {
    // Moved out from its OnDisable it would stay behind, marked destroyed, until its scene goes.
    World world;
    Engine::LogCapture log;
    Family f;
    f.p->SetActive(true);
    Handle<GameObject> child(f.c);
    f.actor->m_disable = [](Actor& self) { self.GetGameObject().SetParent(nullptr); };
    Engine::Destroy(f.p);
    world.runtime.Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetParent refused for 'P/C': the children of 'P' are being walked"));
    EXPECT_FALSE(child);
    EXPECT_EQ(world.runtime.ActiveScene().RootCount(), 2u);  // X and Q
}

TEST(WalkGuard, ASingleLoadAtOnceFromInsideAWalkIsRefusedAndTheLoadedSceneStays) {
    // The load would unload the scene whose objects the walk is calling.
    for (const From from : kEveryWalk) {
        SCOPED_TRACE(NameOf(from));
        Stage stage;
        Runtime& runtime = stage.world.runtime;
        bool loaded = true;
        std::string error;
        ActFrom(stage.world, from, [&] { loaded = runtime.LoadSceneNow("Next", LoadSceneMode::Single, error); });
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(stage.log.Contains(LogLevel::Error, "Loading a scene now in Single mode refused for 'Next'"));
        EXPECT_TRUE(stage.other);
        EXPECT_EQ(runtime.FindScene("Next"), nullptr);
        EXPECT_EQ(runtime.ActiveScene().Name(), "Untitled");
    }
}

TEST(WalkGuard, AFrameRunInsideAWalkLeavesWhatWasDestroyedToTheNextFlush) {
    Stage stage;
    bool survivedInnerFrame = false;
    ActFrom(stage.world, From::Update, [&] {
        Engine::Destroy(stage.other.Get());
        stage.world.runtime.Frame();
        survivedInnerFrame = static_cast<bool>(stage.other);
    });
    EXPECT_TRUE(survivedInnerFrame);
    EXPECT_TRUE(stage.log.Contains(LogLevel::Error, "Freeing the destroyed objects refused for 'Other'"));
    EXPECT_FALSE(stage.other);
}

#endif  // SANDART_DEV_TOOLS

}  // namespace
