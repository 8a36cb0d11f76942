// The UI manager through the composition root: its template comes from the shipped UI
// installer, panels are fixture templates in a throwaway catalogue (plain ones reach their
// state inside the call, animated ones on the shipped panel controller take frames).
#include "ui/UIManager.h"

#include "meta/core/modules/ModuleUi.h"
#include "meta/core/modules/ModulesController.h"
#include "platform/assets/AddressableLoader.h"
#include "platform/assets/TempAssets.h"
#include "platform/data/Debug.h"
#include "platform/data/Trace.h"
#include "platform/di/Container.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/reflect/TypeRegistry.h"
#include "shell/ComposedRun.h"
#include "ui/ShippedUi.h"
#include "ui/UIPanels.h"


#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using AssetsTest::EntrySpec;
using AssetsTest::Guid;
using State = UIPanel::PanelState;
using testing::ElementsAre;
using namespace Zarvo::Meta::Core::Modules;

// What every fixture panel and the manager did, in order, by the fixtures' short names.
std::vector<std::string>& Calls() {
    // The log outlives a single test because it is static, so Boot empties it before anything is
    // recorded.
    static std::vector<std::string> calls;
    return calls;
}
std::map<std::string, std::string>& Names() {
    // Boot fills this map and also derives the catalogue entries of the fixture panels from it.
    static std::map<std::string, std::string> names;
    return names;
}
// An id without a short name comes back unchanged, as those of the dialogue and notification
// popups do in the traces.
std::string NameOf(const std::string& id) {
    const auto found = Names().find(id);
    return found != Names().end() ? found->second : id;
}

// Carries a number through a request, so the log shows which request's data reached the panel.
class NumberData : public UIPanelData {
public:
    explicit NumberData(int number) : m_number(number) {}
    int m_number;
};

// The result starts with a space so that it can be appended to a log line: "update Plain" becomes
// "update Plain 5". Null data matches neither cast and adds nothing.
std::string Describe(const std::shared_ptr<UIPanelData>& data) {
    if (const auto* number = dynamic_cast<const NumberData*>(data.get())) return " " + std::to_string(number->m_number);
    if (dynamic_cast<const ModuleUiPanelData<>*>(data.get()) != nullptr) return " module";
    return "";
}

// Logs each lifecycle call after the base class has handled it. The lines are named by PanelId(),
// so the id has to be set before the panel is initialised.
class ManagerTestPanel : public UIPanel {
public:
    void Initialize(std::shared_ptr<UIPanelData> data) override {
        UIPanel::Initialize(data);
        Calls().push_back("init " + NameOf(PanelId()) + Describe(data));
    }
    void UpdatePanel(std::shared_ptr<UIPanelData> data) override {
        UIPanel::UpdatePanel(data);
        Calls().push_back("update " + NameOf(PanelId()) + Describe(data));
    }
    void DeInitialize() override {
        UIPanel::DeInitialize();
        Calls().push_back("deinit " + NameOf(PanelId()));
    }
    // Counts instead of logging, because a line for each frame would drown the exact call
    // sequences the tests compare.
    void Tick() override { ++m_ticks; }
    int m_ticks = 0;
};

// Each part of the module binds under it too, so the container's order of it is the binding order.
class IStallPart {
public:
    virtual ~IStallPart() = default;
};
class StallModule : public Module, public IStallPart {};
class StallView : public ModuleView<StallModule>, public IStallPart {};
class StallUi : public ModuleUi<StallModule>, public IStallPart {};

// Runs during static initialisation, before any test. The chain goes left to right, and a type
// whose base is registered here comes after that base; a registration that yields false stops
// those behind it.
const bool registered =
    Reflect::Register<ManagerTestPanel>("ManagerTestPanel").Base<UIPanel>() &&
    Reflect::Register<IStallPart>("IStallPart") &&
    Reflect::Register<StallModule>("StallModule").Base<Module>().Base<IStallPart>() &&
    Reflect::Register<ModuleView<StallModule>>("ModuleView<StallModule>").Base<ModuleViewBase>() &&
    Reflect::Register<StallView>("StallView").Base<ModuleView<StallModule>>().Base<IStallPart>() &&
    Reflect::Register<DependedUi<StallModule, Module>>("DependedUi<StallModule>").Base<DependedUiBase>() &&
    Reflect::Register<ModuleUi<StallModule>>("ModuleUi<StallModule>")
        .Base<DependedUi<StallModule, Module>>() &&
    Reflect::Register<StallUi>("StallUi").Base<ModuleUi<StallModule>>().Base<IStallPart>();

constexpr const char* kController = "65149910390e64ebabcabfa0b5fe3c15";  // Animator/ui_panel_controller
const std::string kPlain = Guid(101), kOther = Guid(102), kAnimated = Guid(103), kBroken = Guid(104),
                  kNoPanel = Guid(105), kShopScene = Guid(106), kShopConfig = Guid(107);
// These use real ids because the id decides the root a panel goes under. The templates behind them
// are still the fixture's own.
const std::string kBoard(Meta::UI::UIPanels::ConfirmPopup), kCoins(Meta::UI::UIPanels::CoinsPanel);

// A panel template; an animated one slides its element in from the left and out to the right.
std::string PanelTemplate(const std::string& name, bool animated, const std::string& panelType = "ManagerTestPanel") {
    // The reference 11 is the id of the Animator on child A below. A plain panel has that Animator
    // too but does not list it, so it has no animation to wait for.
    const std::string animators =
        animated ? R"({"m_animator": {"ref": 11}, "m_showConfig": {"m_horizontalAlign": 1}, "m_hideConfig": {"m_horizontalAlign": 2}})"
                 : "";
    // An empty type leaves the root without components, which makes a template that parses but
    // carries no panel.
    const std::string panel = panelType.empty() ? "" : R"({"type": ")" + panelType + R"(", "fields": {"m_animators": [)" + animators + "]}}";
    return R"({"schema": 1, "kind": "prefab", "root": {"name": ")" + name + R"(", "transform": {"type": "RectTransform"},
        "components": [)" + panel + R"(], "children": [{"name": "A", "transform": {"type": "RectTransform"},
        "components": [{"type": "Animator", "id": 11, "fields": {"m_controller": {"guid": ")" + kController + R"("}}}]}]}})";
}

class UIManagerTest : public testing::Test {
protected:
    // The fixture's panels and the shipped installer, manager and panel controller; with
    // `shop`, a scene module with a view and a UI whose start panel is Plain; the manager's
    // template given `startPanels`.
    void Boot(bool shop = false, const std::vector<std::string>& startPanels = {}) {
        // A test may boot more than once, and each boot has to start with an empty log.
        Calls().clear();
        // Each name here becomes a catalogue entry pointing at panels/<name>.json, so a new name
        // needs a file written below as well.
        Names() = {{kPlain, "Plain"}, {kOther, "Other"}, {kAnimated, "Animated"}, {kBroken, "Broken"},
                   {kNoPanel, "NoPanel"}, {kBoard, "Board"}, {kCoins, "Coins"}};
        // Has to come before the start panels are set, since that step edits the manager template
        // copied here.
        UiTesting::ShippedUi shipped = UiTesting::CopyShippedUi(m_assets);
        m_installer = shipped.installer;
        // Rewrites one field of the copied template and leaves the rest as shipped, so the manager
        // reads its start panels from its template as usual.
        if (!startPanels.empty()) {
            nlohmann::json manager = nlohmann::json::parse(std::ifstream(m_assets.Root() / "managers/UIManager.json"));
            for (nlohmann::json& component : manager["root"]["components"]) {
                if (component["type"] == "UIManager") component["fields"]["m_startPanels"] = startPanels;
            }
            m_assets.Write("managers/UIManager.json", manager.dump());
        }
        std::vector<EntrySpec> entries = shipped.entries;
        for (const auto& [id, name] : Names()) entries.push_back({id, "Panel/" + name, "prefab", "panels/" + name + ".json"});
        m_assets.Write("panels/Plain.json", PanelTemplate("Plain", false));
        m_assets.Write("panels/Other.json", PanelTemplate("Other", false));
        m_assets.Write("panels/Animated.json", PanelTemplate("Animated", true));
        // Catalogued like the others but not parseable, so the failure comes from loading and not
        // from looking up the id.
        m_assets.Write("panels/Broken.json", "{ not json");
        m_assets.Write("panels/NoPanel.json", PanelTemplate("NoPanel", false, ""));
        m_assets.Write("panels/Board.json", PanelTemplate("Board", false));
        m_assets.Write("panels/Coins.json", PanelTemplate("Coins", false));
        std::string configs;
        if (shop) {
            // The address "Shop" is the scene name that the module's config asks for below.
            entries.push_back({kShopScene, "Shop", "scene", "scenes/Shop.json"});
            entries.push_back({kShopConfig, "Module/Shop", "asset", "modules/Shop.json"});
            // The UI and the view come before the module; the module still binds first.
            m_assets.Write("scenes/Shop.json", R"({"schema": 1, "kind": "scene", "objects": [
                {"name": "Ui", "components": [{"type": "StallUi", "fields": {"m_startPanelRef": {"m_AssetGUID": ")" +
                                                   kPlain + R"("}}}]},
                {"name": "View", "components": [{"type": "StallView"}]},
                {"name": "Shop", "components": [{"type": "StallModule"}]}]})");
            // The tests show and hide the module by this m_name, which is also the type name of
            // the module in the scene.
            m_assets.Write("modules/Shop.json", R"({"schema": 1, "kind": "asset", "type": "LoadingModuleConfig", "fields": {
                "m_name": "StallModule", "m_loadMode": "UnloadOnHide", "m_scenes": [{"m_mode": "Additive", "m_name": "Shop"}]}})");
            // Without the shop this text stays empty and the loader config has no m_configs field
            // at all.
            configs = R"("m_configs": [{"guid": ")" + kShopConfig + R"("}], )";
        }
        // Written once all entries are gathered, those of the shop included.
        m_assets.WriteCatalog(entries);
        // Naming the shipped installer here is what brings the UI manager into the composed
        // container, where it is resolved below.
        m_assets.Write("resources/LoaderConfigs.json", R"({"schema": 1, "kind": "asset", "type": "LoaderConfigs", "fields": {)" +
                                                           configs + R"("m_prefabInstallers": [{"guid": ")" + m_installer + R"("}]}})");

        // Content files must all be in place by now, because the run reads them from this folder.
        m_run.Start(m_assets.Root(), {"Shop"});
        m_manager = m_run.root->Container().Resolve<UIManager>().get();
        ASSERT_NE(m_manager, nullptr);
        // The subscriptions begin after Start has returned, so an event raised inside Start would
        // not be in the log.
        m_subscriptions.push_back(m_manager->EventPanelShow().Add([](const std::string& id) { Calls().push_back("shown " + NameOf(id)); }));
        m_subscriptions.push_back(m_manager->EventPanelHide().Add([](const std::string& id) { Calls().push_back("hidden " + NameOf(id)); }));
        m_subscriptions.push_back(m_manager->EventPanelChange().Add([](const std::string& id) { Calls().push_back("changed " + NameOf(id)); }));
    }
    // The subscriptions go first, so that panels closing with the run add no event lines. The
    // trace listener captures this fixture and has to be replaced before the fixture is gone.
    void TearDown() override {
        m_subscriptions.clear();
        m_run.Reset();
        Engine::Trace::SetListener(std::move(m_previousListener));
    }

    // Panel operations and states from the trace, as "<operation> <panel> <phase>" and
    // "<panel> <state>".
    void RecordTrace() {
        // SetListener hands back the listener it replaces, which is kept for TearDown. Events of
        // other types are ignored.
        m_previousListener = Engine::Trace::SetListener([this](const Engine::Trace::Json& e) {
            if (e["type"] == "ui_panel_operation") {
                m_trace.push_back(std::string(e["operation"]) + " " + NameOf(e["panel"]) + " " + std::string(e["phase"]));
            } else if (e["type"] == "ui_panel_state") {
                m_trace.push_back(NameOf(e["panel"]) + " " + std::string(e["state"]));
            }
        });
    }

    // The condition is tested before each frame, so one that already holds costs no frame. With a
    // sleep of 1 ms a round, the default limit allows at least two seconds. The condition is
    // evaluated once more for the result, so it must bear repeated calls.
    bool RunUntil(const std::function<bool()>& done, int frameLimit = 2000) {
        for (int i = 0; i < frameLimit && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_run.runtime->Frame();
        }
        return done();
    }
    // Both are needed: an empty queue alone would not tell that no template is still loading.
    bool Settled() { return !m_manager->IsQueue() && !m_manager->IsWaitLoad(); }
    // Shows and waits until the show has completed.
    UIPanel* Shown(const std::string& id) {
        // Waits for the callback, not for the state. A show of a panel that is already shown does
        // not call back, so this is for panels that are not shown yet; otherwise it runs to the
        // frame limit and fails.
        bool done = false;
        m_manager->ShowPanel(id, nullptr, nullptr, [&done] { done = true; }, false);
        EXPECT_TRUE(RunUntil([&] { return done; }));
        return m_manager->TryGetPanel(id);
    }
    // The closure owns its text and writes to the static log, so it holds no reference into the
    // test that made it.
    static std::function<void()> Note(std::string text) {
        return [text = std::move(text)] { Calls().push_back(text); };
    }
    static std::string RootOf(const UIPanel& panel) { return panel.GetGameObject().Parent()->Name(); }

    AssetsTest::TempAssets m_assets;
    std::string m_installer;
    // Declared after m_assets, so that the run is destroyed before the folder it was started on.
    ComposedRun m_run;
    UIManager* m_manager = nullptr;
    std::vector<Rx::Subscription> m_subscriptions;
    std::vector<std::string> m_trace;
    Engine::Trace::Listener m_previousListener;
    Engine::LogCapture m_log;
};

// Where a panel goes follows from its id alone, whichever request shows it; the panel gets
// that root's canvas, is ticked every frame while loaded, and is found by id and by class.
TEST_F(UIManagerTest, PanelsGoUnderTheRootOfTheirIdAndAreTickedWhileLoaded) {
    Boot();
    ASSERT_NE(Shown(kPlain), nullptr);
    // The board is asked for as a message and the coins panel as an ordinary panel, so that the
    // root can be seen to follow from the id and not from the kind of request.
    m_manager->ShowMessage(kBoard, nullptr);
    m_manager->ShowPanel(kCoins, nullptr, nullptr, {}, false);
    ASSERT_TRUE(RunUntil([&] { return m_manager->IsShow(kBoard) && m_manager->IsShow(kCoins); }));

    const std::map<std::string, std::string> roots = {{kPlain, "PanelsRoot"}, {kBoard, "MessagesRoot"}, {kCoins, "HudRoot"}};
    for (const auto& [id, root] : roots) {
        SCOPED_TRACE(NameOf(id));
        UIPanel* panel = m_manager->TryGetPanel(id);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(RootOf(*panel), root);
        EXPECT_EQ(panel->PanelId(), id);
        EXPECT_EQ(panel->Canvas(), panel->GetGameObject().Parent()->GetComponent<Engine::UI::Canvas>());
        EXPECT_EQ(panel->UiManager(), m_manager);
    }
    // Above the game's HUD canvas (sorting order 10), boards on top.
    EXPECT_GT(m_manager->TryGetPanel(kBoard)->Canvas()->SortingOrder(), m_manager->TryGetPanel(kPlain)->Canvas()->SortingOrder());
    EXPECT_GT(m_manager->TryGetPanel(kCoins)->Canvas()->SortingOrder(), 10);

    auto* plain = m_manager->TryGetPanel<ManagerTestPanel>(kPlain);
    ASSERT_NE(plain, nullptr);
    // Only the difference counts, as the panel has already been ticked while the others loaded.
    // Three frames must give exactly three ticks.
    const int ticks = plain->m_ticks;
    m_run.runtime->RunFrames(3);
    EXPECT_EQ(plain->m_ticks, ticks + 3);
    // All three loaded panels are of this class, so the lookup without an id is checked only for
    // finding one.
    EXPECT_NE(m_manager->TryGetPanel<ManagerTestPanel>(), nullptr);
    // The id is loaded but the class does not fit, which gives null and not a wrongly typed
    // pointer.
    EXPECT_EQ(m_manager->TryGetPanel<UIManager>(kPlain), nullptr);
}

TEST_F(UIManagerTest, ItsStartPanelsOpenAtStartInTheirOrder) {
    Boot(false, {kPlain, kOther});
    ASSERT_TRUE(RunUntil([&] { return m_manager->IsShow(kPlain) && m_manager->IsShow(kOther); }));
    // "shown Plain" stands before "init Other": the second start panel is not initialised until
    // the first is shown.
    EXPECT_THAT(Calls(), ElementsAre("init Plain", "shown Plain", "init Other", "shown Other"));
}

// A hide completes with its callback and event before the panel is de-initialised and
// destroyed; the next show loads a fresh copy.
TEST_F(UIManagerTest, AHiddenPanelIsUnloadedAndTheNextShowLoadsItAgain) {
    Boot();
    // A handle is used because the panel is destroyed during the test and a plain pointer could
    // not tell.
    const Engine::Handle<UIPanel> first(Shown(kPlain));
    Calls().clear();
    m_manager->HidePanel(kPlain, Note("hide done"), false);
    // Compared without running a frame: a panel with no animators goes through its whole hide
    // inside the call.
    EXPECT_THAT(Calls(), ElementsAre("hide done", "hidden Plain", "deinit Plain"));
    // The manager forgets the panel at once, while the object itself is gone after the next frame.
    EXPECT_EQ(m_manager->TryGetPanel(kPlain), nullptr);
    m_run.runtime->Frame();
    EXPECT_EQ(first.Get(), nullptr);

    const Engine::Handle<UIPanel> second(Shown(kPlain));
    EXPECT_NE(second.Get(), nullptr);
    // Hiding or updating a panel that is not loaded does nothing.
    Calls().clear();
    m_manager->HidePanel(kOther);
    m_manager->UpdatePanel(kOther, std::make_shared<NumberData>(1));
    EXPECT_THAT(Calls(), testing::IsEmpty());
    EXPECT_TRUE(Settled());
}

TEST_F(UIManagerTest, AShowOfAShownPanelOnlyUpdatesIt) {
    Boot();
    Shown(kPlain);
    Calls().clear();
    m_manager->ShowPanel(kPlain, std::make_shared<NumberData>(5), nullptr, Note("show done"), false);
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    // Two further frames give a late callback or event the chance to appear. Neither may: the
    // panel gets the new data through an update, without a second initialisation.
    m_run.runtime->RunFrames(2);
    EXPECT_THAT(Calls(), ElementsAre("update Plain 5"));
}

TEST_F(UIManagerTest, ASecondShowWhileShowingReinitialisesAndBothComplete) {
    Boot();
    RecordTrace();
    m_manager->ShowPanel(kAnimated, std::make_shared<NumberData>(1), nullptr, Note("first done"), false);
    // The panel exists once its template has loaded. Three frames later it is still sliding in,
    // and the state check confirms that the second show really overlaps the first.
    ASSERT_TRUE(RunUntil([&] { return m_manager->TryGetPanel(kAnimated) != nullptr; }));
    m_run.runtime->RunFrames(3);
    ASSERT_EQ(m_manager->TryGetPanel(kAnimated)->State(), State::Showing);
    m_manager->ShowPanel(kAnimated, std::make_shared<NumberData>(2), nullptr, Note("second done"), false);
    ASSERT_TRUE(RunUntil([&] { return m_manager->IsShow(kAnimated); }));
    m_run.runtime->Frame();
    // Data 2 arrives by a second initialisation with no de-initialisation between. Each request
    // then gets its own callback followed by its own shown event.
    EXPECT_THAT(Calls(), ElementsAre("init Animated 1", "init Animated 2", "first done", "shown Animated", "second done",
                                     "shown Animated"));
    EXPECT_THAT(m_trace, testing::Contains("show Animated cancelled").Times(0));
}

// The show's callback and event never come; the panel shows at once, then hides and goes.
TEST_F(UIManagerTest, AHideDuringAShowCutsTheShowShort) {
    Boot();
    RecordTrace();
    m_manager->ShowPanel(kAnimated, nullptr, nullptr, Note("show done"), false);
    ASSERT_TRUE(RunUntil([&] { return m_manager->TryGetPanel(kAnimated) != nullptr; }));
    m_run.runtime->RunFrames(3);
    // Drops the lines of the load and the start of the show, so that the trace compared below
    // begins with the hide request.
    m_trace.clear();
    m_manager->HidePanel(kAnimated, Note("hide done"), false);
    ASSERT_TRUE(RunUntil([&] { return m_manager->TryGetPanel(kAnimated) == nullptr; }));
    m_run.runtime->RunFrames(2);
    EXPECT_THAT(Calls(), ElementsAre("init Animated", "hide done", "hidden Animated", "deinit Animated"));
    // The show is cancelled after the hide is queued and before it starts. No "Animated show"
    // appears: the panel goes from showing to hiding.
    EXPECT_THAT(m_trace, ElementsAre("hide Animated queued", "show Animated cancelled", "Animated showing", "hide Animated started",
                                     "Animated hiding", "Animated hide", "hide Animated done"));
}

// The panel is not unloaded and no hide event comes; it is initialised again and shown.
TEST_F(UIManagerTest, AShowDuringAHideCutsTheHideShort) {
    Boot();
    const Engine::Handle<UIPanel> panel(Shown(kAnimated));
    Calls().clear();
    m_manager->HidePanel(kAnimated, Note("hide done"), false);
    m_run.runtime->RunFrames(3);
    // Confirms that the hide is still under way; a finished hide would have unloaded the panel,
    // and the show would load a fresh copy instead.
    ASSERT_EQ(panel->State(), State::Hiding);
    m_manager->ShowPanel(kAnimated, std::make_shared<NumberData>(3), nullptr, Note("show done"), false);
    ASSERT_TRUE(RunUntil([&] { return m_manager->IsShow(kAnimated); }));
    m_run.runtime->RunFrames(2);
    // The same object is back in use, so the hide was broken off before it could unload anything.
    EXPECT_EQ(m_manager->TryGetPanel(kAnimated), panel.Get());
    // The log has no "hide done" either: the callback of the interrupted hide is dropped along
    // with its event.
    EXPECT_THAT(Calls(), ElementsAre("init Animated 3", "show done", "shown Animated"));
}

// Nothing is dispatched while a template loads; then everything in the order asked.
TEST_F(UIManagerTest, RequestsMadeDuringALoadWaitAndKeepTheirOrder) {
    Boot();
    // Other has to be loaded beforehand, because an update or a hide of a panel that is not loaded
    // does nothing and would leave no line to order.
    Shown(kOther);
    RecordTrace();
    // This request starts the load that holds back the three after it.
    m_manager->ShowPanel(kPlain, nullptr, nullptr, {}, false);
    m_manager->UpdatePanel(kOther, std::make_shared<NumberData>(4));
    m_manager->HidePanel(kOther);
    m_manager->ShowPanel(kBoard, nullptr, nullptr, {}, false);
    EXPECT_TRUE(m_manager->IsWaitLoad());
    EXPECT_TRUE(m_manager->IsQueue());
    ASSERT_TRUE(RunUntil([&] { return m_manager->IsShow(kBoard); }));
    // Only the "started" lines tell when a request was dispatched; the "queued" ones are written
    // as it is made.
    std::vector<std::string> started;
    for (const auto& line : m_trace) {
        if (line.ends_with(" started")) started.push_back(line);
    }
    EXPECT_THAT(started, ElementsAre("show Plain started", "update Other started", "hide Other started", "show Board started"));
    EXPECT_TRUE(m_manager->IsShow(kPlain));
    EXPECT_TRUE(m_manager->IsShow(kBoard));
    EXPECT_EQ(m_manager->TryGetPanel(kOther), nullptr);
}

// The new panel loads before the old one hides; the old one is gone before the new one shows;
// only the change event comes.
TEST_F(UIManagerTest, AChangeLoadsTheNewPanelThenHidesTheOldThenShowsTheNew) {
    Boot();
    Shown(kAnimated);
    Calls().clear();
    RecordTrace();
    // The data and the callback belong to the new panel: it is Plain that is initialised with 6.
    m_manager->ChangePanel(kAnimated, kPlain, std::make_shared<NumberData>(6), nullptr, Note("change done"), false);
    ASSERT_TRUE(RunUntil([&] { return m_manager->IsShow(kPlain); }));
    m_run.runtime->Frame();
    // Plain is initialised before Animated is de-initialised. Neither "hidden Animated" nor "shown
    // Plain" appears, since the change reports itself with one event of its own.
    EXPECT_THAT(Calls(), ElementsAre("init Plain 6", "deinit Animated", "change done", "changed Plain"));
    EXPECT_THAT(m_trace, ElementsAre("change Plain queued", "change Plain started", "Animated hiding", "Animated hide",
                                     "Plain showing", "Plain show", "change Plain done"));
}

// A template that does not load (or carries no panel) ends its show without callback or
// event, leaves the load-wait state, and the queue goes on.
TEST_F(UIManagerTest, ATemplateThatFailsToLoadLetsTheQueueGoOn) {
    // Broken fails while its file is parsed, NoPanel afterwards because its root has no panel.
    // Both must end in the same way, each in a freshly started run.
    for (const std::string& bad : {kBroken, kNoPanel}) {
        SCOPED_TRACE(NameOf(bad));
        Boot();
        RecordTrace();
        m_manager->ShowPanel(bad, nullptr, nullptr, Note("bad done"), false);
        // Queued behind the bad request, so it can be shown only if the failure releases the
        // queue.
        m_manager->ShowPanel(kPlain, nullptr, nullptr, Note("plain done"), false);
        ASSERT_TRUE(RunUntil([&] { return m_manager->IsShow(kPlain); }));
        EXPECT_EQ(m_manager->TryGetPanel(bad), nullptr);
        EXPECT_THAT(Calls(), ElementsAre("init Plain", "plain done", "shown Plain"));
        // The trace is not emptied between the two rounds, but the line names the panel, so one
        // left from the first round cannot satisfy the second.
        EXPECT_THAT(m_trace, testing::Contains("show " + NameOf(bad) + " failed"));
        EXPECT_TRUE(Settled());
        // Ends this round's run so that the next Boot starts from nothing.
        TearDown();
    }
}

TEST_F(UIManagerTest, DestroyingTheManagerUnloadsEveryPanel) {
    Boot();
    Shown(kPlain);
    Shown(kBoard);
    // This panel is left in the middle of its animation, so the manager is destroyed with two
    // panels at rest and one show unfinished.
    m_manager->ShowPanel(kAnimated, nullptr, nullptr, Note("show done"), false);
    ASSERT_TRUE(RunUntil([&] { return m_manager->TryGetPanel(kAnimated) != nullptr; }));
    Calls().clear();
    Engine::Destroy(&m_manager->GetGameObject());
    m_run.runtime->RunFrames(30);
    // The panels are de-initialised without hidden events, and the unfinished show does not call
    // back even after 30 frames. The order among the panels is left open.
    EXPECT_THAT(Calls(), testing::UnorderedElementsAre("deinit Plain", "deinit Board", "deinit Animated"));
}

// The module, its view and its UI bind in that order whatever the scene's order; the
// registry records the UI, which opens its start panel with the module's show (from the
// module's container, with the module as data) and closes it with the hide.
TEST_F(UIManagerTest, AModuleUiOpensAndClosesItsStartPanelWithTheModule) {
    Boot(true);
    auto controller = m_run.root->Container().Resolve<ModulesController>();
    ASSERT_TRUE(controller->TryShowModule("StallModule", nullptr));
    ASSERT_TRUE(RunUntil([&] { return m_manager->IsShow(kPlain); }));
    Container* entry = controller->Container().TryGetContainer("StallModule");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->Ui(), nullptr);
    ASSERT_NE(entry->View(), nullptr);
    auto* ui = dynamic_cast<StallUi*>(entry->Ui());
    ASSERT_NE(ui, nullptr);
    // Addresses are compared as those of the IStallPart base, because with several bases that part
    // need not lie at the start of the object. Both sides must therefore be converted to
    // IStallPart* before they become void*.
    std::vector<void*> parts;
    for (const auto& part : entry->Module()->Container()->ResolveAll<IStallPart>()) parts.push_back(part.get());
    EXPECT_THAT(parts, ElementsAre(static_cast<IStallPart*>(dynamic_cast<StallModule*>(entry->Module())),
                                   static_cast<IStallPart*>(dynamic_cast<StallView*>(entry->View())),
                                   static_cast<IStallPart*>(ui)));
    EXPECT_EQ(ui->Module(), entry->Module());
    EXPECT_TRUE(ui->IsShowed().Value());
    EXPECT_EQ(RootOf(*m_manager->TryGetPanel(kPlain)), "PanelsRoot");
    // The data handed to the start panel carries the very module that owns the UI, which is how
    // the panel can reach it.
    EXPECT_EQ(dynamic_cast<ModuleUiPanelData<StallModule>*>(m_manager->TryGetPanel(kPlain)->BaseData().get())->Module(),
              entry->Module());

    // The panel is not hidden by the test itself; its closing has to follow from the module's
    // hide.
    controller->HideModule("StallModule");
    ASSERT_TRUE(RunUntil([&] { return m_manager->TryGetPanel(kPlain) == nullptr; }));
    // The log runs from Boot on, so it shows one opening and one closing and nothing besides.
    EXPECT_THAT(Calls(), ElementsAre("init Plain module", "shown Plain", "hidden Plain", "deinit Plain"));
    // Catches a wrong order in the type registrations above, which would be logged as an error.
    EXPECT_FALSE(m_log.Contains(Engine::LogLevel::Error, "Unknown base type"));
}

// Once the first scene is in, the debug console offers each message board.
TEST_F(UIManagerTest, TheDebugConsoleShowsEachMessageBoard) {
    // The shop supplies the first scene that the console options wait for.
    Boot(true);
    ASSERT_TRUE(m_run.root->Container().Resolve<ModulesController>()->TryShowModule("StallModule", nullptr));
    // Waiting for the start panel leaves its requests behind, so the trace recorded from here on
    // holds just those of the console.
    ASSERT_TRUE(RunUntil([&] { return m_manager->IsShow(kPlain); }));
    RecordTrace();
    for (const auto& name : {"Show ConfirmPopup", "Show DialoguePopup", "Show NotificationPopup"}) {
        EXPECT_TRUE(m_run.root->DebugOptions().Invoke("UI", name)) << name;
    }
    // No frame runs between the calls and this check. The first board starts at once and its load
    // holds the other two in the queue. Those have no short name, so their ids appear as they are.
    EXPECT_THAT(m_trace, ElementsAre("show Board queued", "show Board started", "show " + std::string(Meta::UI::UIPanels::DialoguePopup) + " queued",
                                     "show " + std::string(Meta::UI::UIPanels::NotificationPopup) + " queued"));
    // Only the first board has a template in the fixture's catalogue, so it is the one waited for.
    ASSERT_TRUE(RunUntil([&] { return m_manager->IsShow(kBoard); }));
}

}  // namespace
