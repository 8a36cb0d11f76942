// The module lifecycle: stages, the order of a show and a hide against IsShowed, the
// subscriptions each stage files, show arguments, and what a module turns on and off.
#include "meta/core/modules/Module.h"
#include "meta/core/modules/ModuleShowValidator.h"
#include "meta/core/modules/ModuleViewBase.h"
#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/engine/graphics/Camera.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/rx/Subject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Zarvo::Meta::Core::Modules;
using Zarvo::Core::Enums::SubscriptionStage;
using testing::ElementsAre;

// The argument class that the modules and the validator below accept. The level is what the tests
// read back to see that the arguments arrived.
struct Shown : BaseModule::AbstractArgs {
    int level = 0;
};
// Shares nothing with Shown but the common base, so it can be passed to Show and CanShow and has
// to be refused at run time.
struct Other : BaseModule::AbstractArgs {};

// Records each step with what IsShowed said then; subscribes in OnInit and OnShow.
class JournalModule : public ModuleWithArgs<Shown> {
public:
    // Both pointers are borrowed and have to be set before Init, because OnInit already subscribes
    // to the source. The journal must also outlive the module, which still writes to it in
    // OnDeInit.
    std::vector<std::string>* journal = nullptr;
    Rx::Subject<int>* ticks = nullptr;
    bool tickInOnHide = false;  // a source that fires while the module hides

protected:
    // Reads IsShowed at the moment of the call, so each entry tells on which side of the change
    // the step ran.
    void Note(const std::string& step) { journal->push_back(step + (IsShowed().Value() ? " shown" : " hidden")); }
    void OnInit() override {
        ModuleWithArgs::OnInit();
        // A subscription made in OnInit stays through shows and hides until the module is
        // destroyed, so it answers ticks in both states.
        Subscribe(*ticks, [this](int) { Note("inactive tick"); });
    }
    void OnShow() override {
        ModuleWithArgs::OnShow();
        // The module may be shown without arguments; Args() is then null and the level is noted as
        // -1.
        Note("OnShow level " + std::to_string(Args() ? Args()->level : -1));
        // Made anew on each show and ended by the hide. If it were not ended, the second show in
        // the test below would note this tick twice.
        Subscribe(*ticks, [this](int) { Note("show tick"); });
    }
    void OnHide() override {
        // Fires before the module's own OnHide entry, to find out which subscriptions are still
        // alive at this point.
        if (tickInOnHide) ticks->OnNext(0);
        Note("OnHide");
        ModuleWithArgs::OnHide();
    }
    void OnDeInit() override { Note("OnDeInit"); }
};

TEST(BaseModule, ShowAndHideRunInTheirOrderAndEndWhatEachStageSubscribed) {
    Engine::Runtime runtime;
    std::vector<std::string> journal;
    Rx::Subject<int> ticks;
    auto* module = Engine::GameObject::Create("Module")->AddComponent<JournalModule>();
    module->journal = &journal;
    module->ticks = &ticks;
    // A follower such as the module's UI: it hears the change after OnShow and before OnHide.
    Rx::Subscription follower =
        module->IsShowed().Subscribe([&journal](bool shown) { journal.push_back(shown ? "follower shows" : "follower hides"); });
    // Adding the component does not start the module, which leaves room to set its pointers before
    // Init.
    EXPECT_EQ(module->CurrentSubscriptionStage(), SubscriptionStage::None);

    module->Init();
    EXPECT_EQ(module->CurrentSubscriptionStage(), SubscriptionStage::Inactive);
    // Two rounds, so that anything left over from the first show would appear in the journal of
    // the second.
    for (int level : {1, 2}) {
        auto args = std::make_shared<Shown>();
        args->level = level;
        module->Show(args);
        EXPECT_EQ(module->CurrentSubscriptionStage(), SubscriptionStage::Show);
        // Show keeps the very object it was given, and Hide lets go of it, so both ways of reading
        // the arguments give null afterwards.
        EXPECT_EQ(module->BaseArgs(), args);
        ticks.OnNext(0);
        module->Hide();
        EXPECT_EQ(module->BaseArgs(), nullptr);
        EXPECT_EQ(module->Args(), nullptr);
        ticks.OnNext(0);
    }
    // The journal and the source are declared after the runtime and so are destroyed before it.
    // The module has to go here, while both still exist.
    Engine::Destroy(&module->GetGameObject());
    runtime.Frame();  // destroyed at the end of the frame
    // The module is gone, so this tick must leave no entry; the journal ends with OnDeInit.
    ticks.OnNext(0);
    // The first "follower hides" is not a hide: a new subscriber hears the current value at once,
    // and that is false. In each round OnShow runs while the module still counts as hidden, and on
    // the way out IsShowed changes before OnHide runs. Ticks while shown reach both subscriptions,
    // in the order they were made; ticks while hidden reach the one from OnInit.
    EXPECT_THAT(journal, ElementsAre("follower hides",                                         //
                                     "OnShow level 1 hidden", "follower shows",                //
                                     "inactive tick shown", "show tick shown",                 //
                                     "follower hides", "OnHide hidden", "inactive tick hidden",  //
                                     "OnShow level 2 hidden", "follower shows",                //
                                     "inactive tick shown", "show tick shown",                 //
                                     "follower hides", "OnHide hidden", "inactive tick hidden",  //
                                     "OnDeInit hidden"));
}

TEST(BaseModule, WhatTheShowSubscribedNoLongerReachesOnHide) {
    std::vector<std::string> journal;  // before the runtime: the module notes its OnDeInit
    Rx::Subject<int> ticks;
    Engine::Runtime runtime;
    auto* module = Engine::GameObject::Create("Module")->AddComponent<JournalModule>();
    module->journal = &journal;
    module->ticks = &ticks;
    module->tickInOnHide = true;
    module->Init();
    module->Show(nullptr);
    // Drops the entries of the show, so that the check sees those of the hide alone.
    journal.clear();
    module->Hide();
    // The source fired inside OnHide, yet "show tick" is missing: what the show subscribed has
    // ended before OnHide starts. The subscription from OnInit still answers and already finds the
    // module hidden.
    EXPECT_THAT(journal, ElementsAre("inactive tick hidden", "OnHide hidden"));
}

TEST(BaseModule, ArgumentsOfAnotherClassShowNothing) {
    Engine::Runtime runtime;
    auto* module = Engine::GameObject::Create("Module")->AddComponent<ModuleWithArgs<Shown>>();
    module->Init();
    // Capturing starts after Init, so the count below covers the refused show.
    Engine::LogCapture log;
    module->Show(std::make_shared<Other>());
    // A refused show changes nothing: the module stays hidden in its Inactive stage, and it can
    // still be shown afterwards.
    EXPECT_FALSE(module->IsShowed().Value());
    EXPECT_EQ(module->CurrentSubscriptionStage(), SubscriptionStage::Inactive);
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_THAT(log.Lines()[0].message, testing::HasSubstr("takes show arguments of"));
    module->Show(nullptr);  // no arguments at all are fine
    EXPECT_TRUE(module->IsShowed().Value());
}

TEST(Module, TurnsItsCameraAndEnvironmentWithItsVisibilityAndNeedsNeither) {
    Engine::Runtime runtime;
    auto* camera = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
    Engine::GameObject* environment = Engine::GameObject::Create("Environment");
    auto* module = Engine::GameObject::Create("Module")->AddComponent<Module>();
    // Both have to be set before Init, because Init already turns them off to match a hidden
    // module.
    module->_camera = camera;
    module->_environment = environment;
    module->Init();
    EXPECT_FALSE(camera->Enabled());
    EXPECT_FALSE(environment->ActiveSelf());
    module->Show(nullptr);
    EXPECT_TRUE(camera->Enabled());
    EXPECT_TRUE(environment->ActiveSelf());
    module->Hide();
    EXPECT_FALSE(camera->Enabled());
    EXPECT_FALSE(environment->ActiveSelf());

    // Has neither camera nor environment, so Init, Show and Hide must get by with both unset.
    auto* bare = Engine::GameObject::Create("Bare")->AddComponent<Module>();
    bare->Init();
    bare->Show(nullptr);
    bare->Hide();
    EXPECT_EQ(bare->TypeName(), "Module");
    EXPECT_EQ(module->BaseClass(), std::type_index(typeid(Module)));
}

class LevelValidator : public ModuleShowValidatorArgs<Shown> {
protected:
    // Accepts null on purpose. A class that was wrongly converted to null would then pass, so the
    // refusal of Other below proves that it is turned down before this method is asked.
    bool CanShowArgs(const std::shared_ptr<Shown>& args) override { return args == nullptr || args->level > 0; }
};

TEST(ModuleShowValidator, ConvertsTheArgumentsAndRefusesAnotherClass) {
    LevelValidator validator;
    auto level = [](int n) {
        auto args = std::make_shared<Shown>();
        args->level = n;
        return args;
    };
    EXPECT_TRUE(validator.CanShow(level(3)));
    EXPECT_FALSE(validator.CanShow(level(0)));
    EXPECT_TRUE(validator.CanShow(nullptr));
    Engine::LogCapture log;
    EXPECT_FALSE(validator.CanShow(std::make_shared<Other>()));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

}  // namespace

namespace binding {

using namespace Zarvo::Meta::Core::Modules;

// An interface outside the module classes, used to check that a module is bound as its interfaces
// too.
class IScore {
public:
    virtual ~IScore() = default;
};
class GameArgsModule : public ModuleWithArgs<Shown> {};  // concrete, between the class and its family
// The pure virtual Load makes this class abstract. It sits between two concrete classes, so the
// binding has to step over it and still reach GameArgsModule beyond.
template <class T>
class AbstractLevels : public GameArgsModule {  // abstract: skipped
public:
    virtual void Load() = 0;
};
// Because IScore is the second base, its part of the object has another address than the module
// itself.
class LevelsModule : public AbstractLevels<int>, public IScore {
public:
    void Load() override {}
};

// Runs before the tests start, as the initializer of a constant at namespace scope. The chain goes
// from the base classes to the derived ones, and && stops at the first registration that gives
// false.
const bool registered = Reflect::Register<ModuleWithArgs<Shown>>("ModuleWithArgs<Shown>").Base<Module>() &&
                        Reflect::Register<GameArgsModule>("GameArgsModule").Base<ModuleWithArgs<Shown>>() &&
                        Reflect::Register<AbstractLevels<int>>("AbstractLevels<int>").Base<GameArgsModule>() &&
                        Reflect::Register<IScore>("IScore") &&
                        Reflect::Register<LevelsModule>("LevelsModule").Base<AbstractLevels<int>>().Base<IScore>();

TEST(BaseModule, BindsItselfAsItsFamilyByNameAsItsClassAndItsInterfacesAndEachConcreteClassBetween) {
    Engine::Runtime runtime;
    DI::Container container;
    auto* module = Engine::GameObject::Create("Levels")->AddComponent<LevelsModule>();
    module->InstallBindings(container);
    EXPECT_EQ(module->Container(), &container);
    EXPECT_EQ(container.Resolve<Module>().get(), module);
    // The same module is bound a second time under the name of its class. That binding is kept
    // apart from the unnamed one, so ResolveAll at the end counts one module, not two.
    EXPECT_EQ(container.Resolve<Module>("LevelsModule").get(), module);
    EXPECT_EQ(container.Resolve<LevelsModule>().get(), module);
    // The cast shifts the pointer to the IScore part, and the container has to hand out that same
    // shifted address, not the module's own.
    EXPECT_EQ(container.Resolve<IScore>().get(), static_cast<IScore*>(module));
    EXPECT_EQ(container.Resolve<GameArgsModule>().get(), module);
    EXPECT_EQ(container.Resolve<ModuleWithArgs<Shown>>().get(), module);
    Engine::LogCapture log;
    // The abstract class gets no binding, although the concrete ones on both sides of it do.
    EXPECT_EQ(container.TryResolve<AbstractLevels<int>>(), nullptr);
    EXPECT_EQ(container.ResolveAll<Module>().size(), 1u);  // the named binding is apart
}

// Here the class of the module and the family base are the same, so there is no separate class to
// bind and no binding under the name "Module" either.
TEST(BaseModule, AFamilyBaseItselfBindsOnlyAsThatBase) {
    Engine::Runtime runtime;
    DI::Container container;
    auto* module = Engine::GameObject::Create("Plain")->AddComponent<Module>();
    module->InstallBindings(container);
    EXPECT_EQ(container.Resolve<Module>().get(), module);
    Engine::LogCapture log;
    EXPECT_EQ(container.TryResolve<Module>("Module"), nullptr);
}

}  // namespace binding
