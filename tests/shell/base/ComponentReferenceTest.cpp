// References to templates by the component on their root: loads and instances hand out the
// component, validation, and the reference as a content record.
#include "shell/base/ComponentReference.h"

#include "shell/ShellAssets.h"

#include "platform/assets/TextAsset.h"
#include "platform/engine/scene/ScriptableObject.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace ShellAssets;
using Assets::AsyncOperationStatus;
using Engine::GameObject;
using Zarvo::Core::Utils::Meta::Scripts::Assets::ComponentReference;

// Holds nothing, because the tests look only at whether a template's root carries it. The name it
// is registered under appears in the template's JSON and in the expected error text.
class Marker : public Engine::Component {};
using MarkerReference = ComponentReference<Marker>;

// A content record with a reference as a field, filled from config/Config.json when the loader
// reads it.
class MarkerConfig : public Engine::ScriptableObject {
public:
    MarkerReference m_marked;
};

// Runs while the program's statics are set up, before a test can load content that names these
// types. The && keeps the order: the reference type is registered before the record whose field
// uses it. MarkerReference lists no field of its own, so "m_AssetGUID" comes to it through its
// base.
const bool registered =
    Reflect::Register<Marker>("ComponentReferenceTestMarker") &&
    Reflect::Register<MarkerReference>("ComponentReferenceTestMarkerReference").Base<Assets::AssetReference>() &&
    Reflect::Register<MarkerConfig>("ComponentReferenceTestConfig")
        .Base<Engine::ScriptableObject>()
        .Field("m_marked", &MarkerConfig::m_marked);

class ComponentReferenceTest : public ShellAssetsTest {
protected:
    // Marked: Guid(1), a template whose root carries a Marker; Plain: Guid(2), one without.
    void SetUp() override {
        m_assets.Write("prefabs/Marked.json", PrefabJson("Marked", R"({ "type": "ComponentReferenceTestMarker" })"));
        m_assets.Write("prefabs/Plain.json", PrefabJson("Plain"));
        // The raw string is split in two to put the GUID in: the quote mark ending the first part
        // and the one starting the second enclose it in the JSON.
        m_assets.Write("config/Config.json", R"({ "schema": 1, "kind": "asset", "type": "ComponentReferenceTestConfig",
            "fields": { "m_marked": { "m_AssetGUID": ")" + Guid(1) + R"(" } } })");
        // Guid(9) is deliberately not listed; the tests use it as a key that leads nowhere.
        Catalogue({{Guid(1), "Marked", "prefab", "prefabs/Marked.json"},
                   {Guid(2), "Plain", "prefab", "prefabs/Plain.json"},
                   {Guid(3), "Config", "asset", "config/Config.json"}});
    }

    // A template because it waits on the references' component handles and on the loader's own
    // asset handles. It gives back false at RunUntil's frame limit, so a load that never ends
    // fails the test instead of hanging it.
    template <class Handle>
    bool RunUntilDone(const Handle& handle) {
        return RunUntil([&] { return handle.IsDone(); });
    }
};

TEST_F(ComponentReferenceTest, LoadingHandsOutTheTemplatesComponentAndReleasingLetsGoOfTheTemplate) {
    const MarkerReference reference(Guid(1));
    auto handle = reference.LoadAssetAsync(*m_loader);
    // The load has only been asked for; its outcome is known after frames have run.
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::None);
    ASSERT_TRUE(RunUntilDone(handle));

    // This points into the loaded template itself, so it must not be used after the handle is
    // released below.
    Marker* marker = handle.Result();
    ASSERT_NE(marker, nullptr) << handle.Error();
    EXPECT_EQ(marker->GetGameObject().Name(), "Marked");
    EXPECT_EQ(marker->GetGameObject().GetScene(), nullptr) << "the template's own, not a copy";
    handle.Release();
    EXPECT_FALSE(m_loader->IsLoaded(Guid(1)));
}

// Two ways to fail: Plain exists but its root has no Marker, whether loaded or instantiated, and
// Guid(9) is not in the catalogue. A failed handle must not keep the template loaded or leave an
// instance in the scene, even though nobody calls Release here.
TEST_F(ComponentReferenceTest, ATemplateWithoutTheComponentFailsAndIsLetGo) {
    auto load = MarkerReference(Guid(2)).LoadAssetAsync(*m_loader);
    auto instance = MarkerReference(Guid(2)).InstantiateAsync(*m_loader);
    auto missing = MarkerReference(Guid(9)).LoadAssetAsync(*m_loader);
    ASSERT_TRUE(RunUntil([&] { return load.IsDone() && instance.IsDone() && missing.IsDone(); }));
    // Lets the rejected instance be destroyed before the scene's root objects are looked at.
    m_runtime.RunFrames(2);

    // Loading and instantiating give the same handle type, so one loop can check that both report
    // the same error.
    for (const auto* handle : {&load, &instance}) {
        EXPECT_EQ(handle->Status(), AsyncOperationStatus::Failed);
        EXPECT_EQ(handle->Error(), "The template 'Plain' has no component 'ComponentReferenceTestMarker'");
    }
    EXPECT_EQ(missing.Status(), AsyncOperationStatus::Failed);
    // With no catalogue entry there is no name to report, so the error has to carry the GUID.
    EXPECT_NE(missing.Error().find(Guid(9)), std::string::npos) << missing.Error();
    EXPECT_FALSE(m_loader->IsLoaded(Guid(2)));
    EXPECT_TRUE(m_runtime.ActiveScene().GetRootGameObjects().empty()) << "the instance without one is gone";
}

TEST_F(ComponentReferenceTest, InstancesHandOutTheirComponentAndReleaseInstanceDestroysThem) {
    GameObject* board = GameObject::Create("Board");
    const MarkerReference reference(Guid(1));
    auto handle = reference.InstantiateAsync(*m_loader, &board->GetTransform());
    ASSERT_TRUE(RunUntilDone(handle));

    // An engine handle and not a raw pointer: it turns false once the component is destroyed,
    // which is checked below, where a raw pointer would dangle.
    Engine::Handle<Marker> marker = handle.Result();
    ASSERT_TRUE(marker) << handle.Error();
    EXPECT_EQ(marker->GetGameObject().Path(), "Board/Marked");
    EXPECT_TRUE(marker->GetGameObject().IsLive());

    // One call does both jobs: it destroys the instance under the board and lets go of the
    // template, leaving the handle invalid. The frame after it lets the destruction take effect.
    reference.ReleaseInstance(*m_loader, handle);
    m_runtime.RunFrames(1);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(m_loader->IsLoaded(Guid(1)));
    EXPECT_TRUE(board->Children().empty());
}

TEST_F(ComponentReferenceTest, ValidatesOnlyTemplatesWhoseRootCarriesTheComponent) {
    auto marked = m_loader->LoadAssetAsync<Engine::Prefab>(Guid(1));
    auto plain = m_loader->LoadAssetAsync<Engine::Prefab>(Guid(2));
    ASSERT_TRUE(RunUntil([&] { return marked.IsDone() && plain.IsDone(); }));
    // Built by hand: the root, Holder, has no Marker and only its child does, so a check that
    // searched the children would wrongly accept it.
    auto childMarked = std::make_unique<Engine::Prefab>(GameObject::CreateDormant("Holder"));
    GameObject::Create("Child", &childMarked->Root().GetTransform())->AddComponent<Marker>();
    const Assets::TextAsset text("not a template");
    GameObject* live = GameObject::Create("Live");
    live->AddComponent<Marker>();

    const MarkerReference reference(Guid(1));
    EXPECT_TRUE(reference.ValidateAsset(marked.Result()));
    EXPECT_FALSE(reference.ValidateAsset(plain.Result()));
    EXPECT_FALSE(reference.ValidateAsset(childMarked.get())) << "the component must be on the root";
    EXPECT_FALSE(reference.ValidateAsset(&text));
    EXPECT_FALSE(reference.ValidateAsset(live)) << "a scene object is no template";
    // A null object is refused without being read.
    EXPECT_FALSE(reference.ValidateAsset(static_cast<const Engine::Object*>(nullptr)));
    // Refused although the template at this path does carry a Marker: a path alone proves nothing
    // about the root.
    EXPECT_FALSE(reference.ValidateAsset(std::string_view("prefabs/Marked.json")));
}

// The record brings in only the GUID. The template is loaded when the reference is asked for it,
// just as with a reference made in code.
TEST_F(ComponentReferenceTest, ContentHoldsOneAsAnAssetReference) {
    auto config = m_loader->LoadAssetAsync<MarkerConfig>("Config");
    ASSERT_TRUE(RunUntilDone(config));
    ASSERT_NE(config.Result(), nullptr) << config.Error();
    // Refers into the loaded record, so the config handle has to be held while it is used.
    const MarkerReference& reference = config.Result()->m_marked;
    EXPECT_EQ(reference.m_AssetGUID, Guid(1));
    EXPECT_TRUE(reference.RuntimeKeyIsValid());

    auto handle = reference.LoadAssetAsync(*m_loader);
    ASSERT_TRUE(RunUntilDone(handle));
    EXPECT_NE(handle.Result(), nullptr) << handle.Error();
}

}  // namespace
