// Engine::Instantiate: what a copy keeps, how its references are remapped, where it is
// placed, and that it wakes only once complete.
#include "platform/data/Debug.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::Instantiate;
using Engine::Quaternion;
using Engine::Runtime;
using Engine::Transform;
using Engine::Vector3;

// Builds small object trees in code, or reads one from a JSON template, copies them with
// Instantiate and compares the copy with its original. The record and component types are
// registered with Reflect during static initialization, before a test body runs, so that the
// copier can find their fields. Part records what it sees in Awake in one static list; the fixture
// empties that list before each test, and the tests read it to learn which copies woke, in what
// order and with which fields set.
struct Slot {
    std::string m_name;
    Handle<GameObject> m_object;
};

// Part holds this through a pointer, so copying the pointer alone would leave both objects with
// one record; the tests compare the addresses to tell the two apart.
struct Note {
    virtual ~Note() = default;
    int m_pitch = 0;
};

// Its fields cover the different kinds the copier has to handle: a plain value, a list of records
// that hold handles, handles to a component and to an object, a map, an optional and a shared
// pointer.
class Part : public Engine::Component {
public:
    // Holds values taken at the moment of Awake rather than a pointer to the component, so fields
    // filled in later cannot make an early wake look complete.
    struct Seen {
        std::string path;
        int value;
        bool peerSet;
        std::size_t slots;
    };
    // Returned by reference, so a test that keeps the reference sees entries added afterwards.
    static std::vector<Seen>& Awakes() {
        static std::vector<Seen> awakes;
        return awakes;
    }

    // peerSet only tells that the handle was set by then, not which component it leads to.
    void Awake() override { Awakes().push_back({GetGameObject().Path(), m_value, bool(m_peer), m_slots.size()}); }

    int m_value = 0;
    std::vector<Slot> m_slots;
    Handle<Part> m_peer;
    Handle<GameObject> m_target;
    std::map<std::string, int> m_scores;
    std::optional<float> m_limit;
    std::shared_ptr<Note> m_note;
};

// A Transform with one more field: a copier that made a plain Transform for the copy would lose
// both the type and the width.
class Rect : public Transform {
public:
    float m_width = 0;
};

// Deliberately left out of the registration below, so the copier meets a component whose type it
// cannot look up.
class Unlisted : public Engine::Component {};

// The variable exists only to run the lambda at static initialization. The names given here must
// match the type strings in kTemplate, and naming Transform as the base lets the template set
// m_localPosition beside m_width.
const bool registered = [] {
    Reflect::Register<Slot>("CopierTestSlot").Field("m_name", &Slot::m_name).Field("m_object", &Slot::m_object);
    Reflect::Register<Note>("CopierTestNote").Field("m_pitch", &Note::m_pitch);
    Reflect::Register<Rect>("CopierTestRect").Base<Transform>().Field("m_width", &Rect::m_width);
    return Reflect::Register<Part>("CopierTestPart")
        .Field("m_value", &Part::m_value)
        .Field("m_slots", &Part::m_slots)
        .Field("m_peer", &Part::m_peer)
        .Field("m_target", &Part::m_target)
        .Field("m_scores", &Part::m_scores)
        .Field("m_limit", &Part::m_limit)
        .Field("m_note", &Part::m_note);
}();

class ObjectCopier : public ::testing::Test {
protected:
    // The list is static and outlives each fixture, so entries from an earlier test would
    // otherwise be counted in this one.
    ObjectCopier() { Part::Awakes().clear(); }
    Runtime m_runtime;
};

TEST_F(ObjectCopier, RemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* crate = GameObject::Create("Crate");
    crate->SetLayer(Engine::Layers::AddOrGet("CopierTestLayer"));
    crate->SetTag("Crate");
    GameObject* lid = GameObject::Create("Lid", &crate->GetTransform());
    lid->SetActive(false);
    Part* part = crate->AddComponent<Part>();
    Part* lidPart = lid->AddComponent<Part>();
    lidPart->SetEnabled(false);
    part->m_value = 3;
    // The two parts point at each other, so whichever is copied first refers to one that has no
    // copy yet; remapping must work in both directions.
    part->m_peer = lidPart;
    part->m_target = outside;
    // One handle leads into the copied tree and one out of it, so the choice between remapping and
    // keeping has to be made for each handle, not for the list.
    part->m_slots = {{"in", lid}, {"out", outside}};
    part->m_scores = {{"gold", 2}};
    part->m_limit = 1.5f;
    part->m_note = std::make_shared<Note>();
    part->m_note->m_pitch = 440;
    lidPart->m_peer = part;

    GameObject* copy = Instantiate(*crate);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, crate);
    EXPECT_EQ(copy->Name(), "Crate");
    EXPECT_EQ(copy->Layer(), crate->Layer());
    EXPECT_EQ(copy->Tag(), "Crate");
    EXPECT_TRUE(copy->IsLive());
    ASSERT_EQ(copy->Children().size(), 1u);
    GameObject* copiedLid = copy->Children()[0].get();
    EXPECT_FALSE(copiedLid->ActiveSelf());

    Part* copiedPart = copy->GetComponent<Part>();
    Part* copiedLidPart = copiedLid->GetComponent<Part>();
    ASSERT_NE(copiedPart, nullptr);
    ASSERT_NE(copiedLidPart, nullptr);
    EXPECT_FALSE(copiedLidPart->Enabled());
    EXPECT_EQ(copiedPart->m_value, 3);
    // Compared with the exact copy, because a handle that was not remapped would still be set, but
    // to the original lid's part.
    EXPECT_EQ(copiedPart->m_peer.Get(), copiedLidPart);
    EXPECT_EQ(copiedLidPart->m_peer.Get(), copiedPart) << "a reference back to the root";
    EXPECT_EQ(copiedPart->m_target.Get(), outside);
    ASSERT_EQ(copiedPart->m_slots.size(), 2u);
    EXPECT_EQ(copiedPart->m_slots[0].m_object.Get(), copiedLid) << "a reference inside a listed record";
    EXPECT_EQ(copiedPart->m_slots[1].m_object.Get(), outside);
    EXPECT_EQ(copiedPart->m_scores, part->m_scores);
    EXPECT_EQ(copiedPart->m_limit, 1.5f);
    ASSERT_NE(copiedPart->m_note, nullptr);
    EXPECT_NE(copiedPart->m_note, part->m_note) << "a pointed-to record is copied, not shared";
    EXPECT_EQ(copiedPart->m_note->m_pitch, 440);

    copiedPart->m_slots[0].m_name = "changed";
    EXPECT_EQ(part->m_slots[0].m_name, "in");
    EXPECT_EQ(part->m_peer.Get(), lidPart) << "the original is untouched";
}

// The template comes from a file, as a prefab would: dormant, with a Transform subtype.
const char* const kTemplate = R"({"schema": 1, "kind": "prefab", "root": {
    "name": "Crate",
    "transform": {"type": "CopierTestRect", "fields": {"m_width": 4, "m_localPosition": [1, 0, 0]}},
    "components": [{"type": "CopierTestPart", "id": 1, "fields": {"m_value": 7, "m_peer": {"ref": 2},
                    "m_slots": [{"m_name": "a", "m_object": {"ref": 3}}]}}],
    "children": [{"name": "Lid", "id": 3, "components": [
        {"type": "CopierTestPart", "id": 2, "fields": {"m_value": 8, "m_peer": {"ref": 1}}}]},
                 {"name": "Hidden", "active": false, "components": [{"type": "CopierTestPart"}]}]}})";

TEST_F(ObjectCopier, AwakeOfEveryCopiedComponentSeesItsFieldsSet) {
    auto loaded = Engine::ContentLoader().ReadPrefab(kTemplate, "crate.json");
    ASSERT_TRUE(loaded.ok) << loaded.Joined();
    const GameObject& prefab = loaded.value->Root();

    GameObject* copy = Instantiate(prefab);
    ASSERT_NE(copy, nullptr);
    auto* rect = dynamic_cast<Rect*>(&copy->GetTransform());
    ASSERT_NE(rect, nullptr) << "the transform's type is copied";
    EXPECT_EQ(rect->m_width, 4.0f);

    // A reference, not a copy of the list, so the later size check sees the third wake.
    const auto& awakes = Part::Awakes();
    ASSERT_EQ(awakes.size(), 2u) << "the inactive child waits; the template never wakes";
    EXPECT_EQ(awakes[0].path, "Crate");
    EXPECT_EQ(awakes[0].value, 7);
    EXPECT_TRUE(awakes[0].peerSet);
    EXPECT_EQ(awakes[0].slots, 1u);
    EXPECT_EQ(awakes[1].path, "Crate/Lid");
    EXPECT_EQ(awakes[1].value, 8);
    EXPECT_TRUE(awakes[1].peerSet);

    // Child 1 is "Hidden", whose part has not woken because its object is inactive; activating it
    // adds the third entry.
    copy->Children()[1]->SetActive(true);
    EXPECT_EQ(awakes.size(), 3u);
    // The template's own peer must still belong to no scene; had remapping written into the
    // template, this handle would lead to the live copy.
    EXPECT_EQ(prefab.GetComponent<Part>()->m_peer->GetGameObject().GetScene(), nullptr);
}

TEST_F(ObjectCopier, PlacesLocallyInWorldSpaceOrAtAGivenPose) {
    GameObject* holder = GameObject::Create("Holder");
    holder->GetTransform().SetLocalPosition(Vector3(0, 5, 0));
    GameObject* original = GameObject::Create("Original", &holder->GetTransform());
    original->GetTransform().SetLocalPosition(Vector3(1, 0, 0));
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetLocalPosition(Vector3(10, 0, 0));
    parent->GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent->GetTransform().SetLocalScale(Vector3(2, 2, 2));

    // Holding a world pose under a parent that is rotated and scaled goes through float
    // arithmetic, so an exact comparison could fail.
    auto near = [](Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-4f; };
    GameObject* local = Instantiate(*original, &parent->GetTransform());
    EXPECT_EQ(local->Parent(), parent);
    EXPECT_EQ(local->GetTransform().LocalPosition(), Vector3(1, 0, 0));

    // The original stands at (0, 5, 0) + (1, 0, 0) = (1, 5, 0) in the world. To keep that pose,
    // the copy's local values must cancel the parent's offset, quarter turn and doubling; its
    // local scale becomes 0.5, for instance.
    GameObject* world = Instantiate(*original, &parent->GetTransform(), true);
    EXPECT_TRUE(near(world->GetTransform().Position(), Vector3(1, 5, 0))) << "keeps the original's world pose";
    EXPECT_LT(Quaternion::Angle(world->GetTransform().Rotation(), Quaternion::Identity), 1e-3f);
    EXPECT_TRUE(near(world->GetTransform().LossyScale(), Vector3(1, 1, 1)));

    GameObject* posed = Instantiate(*original, Vector3(3, 4, 5), Quaternion::Euler(0, 0, 45), &parent->GetTransform());
    EXPECT_TRUE(near(posed->GetTransform().Position(), Vector3(3, 4, 5)));
    EXPECT_LT(Quaternion::Angle(posed->GetTransform().Rotation(), Quaternion::Euler(0, 0, 45)), 1e-3f);

    // With no parent given, the copy goes to the scene's root and keeps only its local position,
    // so the holder's height of 5 is lost.
    GameObject* root = Instantiate(*original);
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(root->GetScene(), &m_runtime.ActiveScene());
    EXPECT_EQ(root->GetTransform().Position(), Vector3(1, 0, 0));
}

TEST_F(ObjectCopier, ComponentCopyReturnsTheMatchingComponent) {
    GameObject* original = GameObject::Create("Pair");
    original->AddComponent<Part>()->m_value = 1;
    Part* second = original->AddComponent<Part>();
    second->m_value = 2;

    // The second of two parts is copied, since a lookup by type alone would return the first, with
    // value 1. The whole object comes along, hence two parts on the copy.
    Part* copied = Instantiate(*second);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(&copied->GetGameObject(), original);
    EXPECT_EQ(copied->m_value, 2);
    EXPECT_EQ(copied->GetGameObject().GetComponents<Part>().size(), 2u);
    Transform* copiedTransform = Instantiate(original->GetTransform());
    ASSERT_NE(copiedTransform, nullptr);
    EXPECT_EQ(copiedTransform->GetGameObject().Name(), "Pair");
}

TEST_F(ObjectCopier, LeavesOutUnregisteredComponentsWithAnError) {
    Engine::LogCapture log;
    GameObject* original = GameObject::Create("Mixed");
    Unlisted* unlisted = original->AddComponent<Unlisted>();
    original->AddComponent<Part>();

    GameObject* copy = Instantiate(*original);
    EXPECT_EQ(copy->GetComponent<Unlisted>(), nullptr);
    EXPECT_NE(copy->GetComponent<Part>(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "on \"Mixed\" is not copied: its type is not registered"));

    // Counted after the first copy, so only a stray object left by the failed call below could
    // change it.
    const std::size_t roots = m_runtime.ActiveScene().RootCount();
    // Here the component asked for is itself the one that cannot be copied, so the result is null
    // rather than an object without it.
    EXPECT_EQ(Instantiate(*unlisted), nullptr);
    EXPECT_EQ(m_runtime.ActiveScene().RootCount(), roots) << "nothing is copied";
}

// Destroy only marks its target here: the test still reads the original afterwards, so the copier
// has to check the mark on the component, the child and the root.
TEST_F(ObjectCopier, LeavesOutWhatIsMarkedForDestruction) {
    Engine::LogCapture log;
    GameObject* original = GameObject::Create("Crate");
    Engine::Destroy(original->AddComponent<Part>());
    GameObject* doomed = GameObject::Create("Doomed", &original->GetTransform());
    GameObject::Create("Kept", &original->GetTransform());
    Engine::Destroy(doomed);

    GameObject* copy = Instantiate(*original);
    EXPECT_EQ(copy->GetComponent<Part>(), nullptr);
    ASSERT_EQ(copy->Children().size(), 1u);
    EXPECT_EQ(copy->Children()[0]->Name(), "Kept");

    Engine::Destroy(original);
    EXPECT_EQ(Instantiate(*original), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Instantiate: \"Crate\" is being destroyed"));
}

TEST_F(ObjectCopier, UnderATemplateParentTheCopyStaysDormant) {
    auto loaded = Engine::ContentLoader().ReadPrefab(kTemplate, "crate.json");
    ASSERT_TRUE(loaded.ok) << loaded.Joined();
    GameObject* live = GameObject::Create("Live");
    live->AddComponent<Part>();
    // Adding the part to a live object already woke it; clearing that entry leaves only wakes
    // caused by the copy.
    Part::Awakes().clear();

    // The original is live but the new parent is not, so the parent decides whether the copy
    // wakes.
    GameObject* copy = Instantiate(*live, &loaded.value->Root().GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), &loaded.value->Root());
    EXPECT_FALSE(copy->IsLive());
    EXPECT_TRUE(Part::Awakes().empty());
}

}  // namespace
