// Content files through the type registry: a prefab round trip, the table of bad files (each
// error names file, object, component and field, and a bad file builds nothing), scenes that
// wake only once whole, configuration assets, GUID references, Resources and the content check.
#include "platform/data/Debug.h"
#include "platform/engine/TestCatalogue.h"
#include "platform/engine/content/AssetResolver.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/ContentValidator.h"
#include "platform/engine/content/ContentWriter.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/ScriptableObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Engine::Color;
using Engine::Color32;
using Engine::ContentLoader;
using Engine::GameObject;
using Engine::Handle;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

// Feeds JSON text to the content loader, writer, Resources and validator, then checks the object
// trees, error messages and wake counts that come out. The types below play the part of game
// types: a static initialiser registers them under string names, and the JSON in the tests refers
// to those names and fields. Box keeps program-wide counters of living and woken instances, so a
// test takes a reading first and compares differences, not absolute numbers. Tests that need real
// files write them into a temporary folder; the others pass text along with a made-up file name.
enum class Flavour { Sweet, Sour, Bitter };
enum class Marks { None = 0, Hot = 1, Cold = 2 };

// A plain record held by value inside Box::m_shades, not a component. Its errors carry the list
// index in the field path, as in m_shades[1].m_weight, and one bad file names it as a component
// type to see it refused.
struct Shade {
    std::string m_label;
    Color m_color;
    int m_weight = 0;
    // Places a reference inside a list element, so that references below the top level of a
    // component's fields are resolved too.
    Handle<GameObject> m_marker;
};

class Config : public Engine::ScriptableObject {
public:
    float m_rate = 0;
    std::vector<std::string> m_names;
    // Starts empty, so an asset that leaves the field out can be told from one that sets it to 0.
    std::optional<int> m_limit;
    // The map sorts its keys, so the order of the entries in the file has no effect on
    // comparisons.
    std::map<std::string, int> m_prices;
};

// Holds one field for each kind of value the tests feed in, and counts its own instances and wakes
// so that tests can see what the loader built, threw away or woke.
class Box : public Engine::Component {
public:
    // Goes up in the constructor and down in the destructor. A refused file must leave it where it
    // was, which holds only if the boxes built before the error are destroyed again.
    static inline int s_alive = 0;
    // Grows with each Awake and is not reset between tests, so compare it with a reading taken
    // beforehand.
    static inline int s_awakes = 0;

    Box() { ++s_alive; }
    ~Box() override { --s_alive; }

    void Awake() override {
        ++s_awakes;
        // Keeps what the partner looked like at the moment of waking. A partner whose fields were
        // not filled in yet would leave an empty label here, and an unresolved one "(none)", so
        // the scene test can tell both from the right answer.
        m_partnerLabelAtAwake = m_partner ? m_partner->m_label : "(none)";
    }

    bool m_flag = false;
    int m_count = 0;
    // Tested with 9000000000, which is beyond the 2147483647 of a 32-bit integer and would be cut
    // short by a narrower read.
    std::int64_t m_big = 0;
    // Tested with 4000000000, which fits an unsigned 32-bit integer (up to 4294967295) but not a
    // signed one.
    unsigned m_small = 0;
    float m_speed = 0;
    double m_precise = 0;
    std::string m_label;
    Flavour m_flavour = Flavour::Sweet;
    Marks m_marks = Marks::None;
    Vector2 m_size;
    Vector3 m_offset;
    Vector4 m_plane;
    Quaternion m_turn;
    // Float channels, read from a hex string or from an array of numbers; compare m_paint, which
    // takes integers from 0 to 255.
    Color m_tint;
    Color32 m_paint;
    std::vector<int> m_counts;
    std::vector<Shade> m_shades;
    Handle<Box> m_partner;
    // In kJar this is given the id of a component, and must end up at the object that owns it.
    Handle<GameObject> m_child;
    // In kJar this is given the id of an object, and must end up at that object's transform.
    Handle<Engine::Transform> m_anchor;
    // Points at an asset, which lives in a file of its own, so the tests fill it by GUID and not
    // by a "ref" id.
    Handle<Config> m_config;

    std::string m_partnerLabelAtAwake;  // not serialized
};

// A transform subclass that a file can ask for by name in its "transform" entry, in place of the
// plain Transform.
class PanelTransform : public Engine::Transform {
public:
    Vector2 m_extent;
};

// Runs as part of static initialisation, so the type names are known whichever test is run, alone
// or with others. The bool merely gives the initialiser something to set; the registrations are
// the point.
const bool registered = [] {
    Reflect::RegisterEnum<Flavour>("ContentTestFlavour", {{"Sweet", 0}, {"Sour", 1}, {"Bitter", 2}});
    // Marks is registered with an extra true, and a combined value is then accepted: kJar stores
    // 3, which is Hot + Cold (1 + 2) and has no name of its own. Flavour goes without it, and 7 is
    // refused there.
    Reflect::RegisterEnum<Marks>("ContentTestMarks", {{"None", 0}, {"Hot", 1}, {"Cold", 2}}, true);
    Reflect::Register<Shade>("ContentTestShade")
        .Field("m_label", &Shade::m_label)
        .Field("m_color", &Shade::m_color)
        .Field("m_weight", &Shade::m_weight)
        .Field("m_marker", &Shade::m_marker);
    Reflect::Register<Config>("ContentTestConfig")
        .Base<Engine::ScriptableObject>()
        .Field("m_rate", &Config::m_rate)
        .Field("m_names", &Config::m_names)
        .Field("m_limit", &Config::m_limit)
        .Field("m_prices", &Config::m_prices);
    Reflect::Register<PanelTransform>("ContentTestPanelTransform")
        .Base<Engine::Transform>()
        .Field("m_extent", &PanelTransform::m_extent);
    // A field must be listed here to be read or written; a key that is not listed is reported as
    // "no such field". A new Box field therefore needs a line here as well as in the class.
    // m_partnerLabelAtAwake is not listed, so it stays out of written files.
    return Reflect::Register<Box>("ContentTestBox")
        .Field("m_flag", &Box::m_flag)
        .Field("m_count", &Box::m_count)
        .Field("m_big", &Box::m_big)
        .Field("m_small", &Box::m_small)
        .Field("m_speed", &Box::m_speed)
        .Field("m_precise", &Box::m_precise)
        .Field("m_label", &Box::m_label)
        .Field("m_flavour", &Box::m_flavour)
        .Field("m_marks", &Box::m_marks)
        .Field("m_size", &Box::m_size)
        .Field("m_offset", &Box::m_offset)
        .Field("m_plane", &Box::m_plane)
        .Field("m_turn", &Box::m_turn)
        .Field("m_tint", &Box::m_tint)
        .Field("m_paint", &Box::m_paint)
        .Field("m_counts", &Box::m_counts)
        .Field("m_shades", &Box::m_shades)
        .Field("m_partner", &Box::m_partner)
        .Field("m_child", &Box::m_child)
        .Field("m_anchor", &Box::m_anchor)
        .Field("m_config", &Box::m_config);
}();

// A unique folder holding an "assets" folder; removed with the test.
class TempAssets {
public:
    TempAssets() {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, the counter separates
        // folders within one process, and the random number covers a leftover folder from an
        // earlier process that had the same id.
        m_root = fs::temp_directory_path() / ("sandart-content-" + std::to_string(getpid()) + "-" +
                                              std::to_string(++counter) + "-" + std::to_string(std::random_device{}()));
        // Creates the root and the "assets" folder inside it in one call.
        fs::create_directories(Assets());
    }
    ~TempAssets() {
        std::error_code ec;
        // The overload with an error code does not throw, which matters in a destructor: an
        // exception leaving it would end the program. A folder that can't be removed is simply
        // left behind.
        fs::remove_all(m_root, ec);
    }
    // The folder name is part of what the tests check, since expected messages contain paths such
    // as assets/scenes/Broken.json.
    fs::path Assets() const { return m_root / "assets"; }
    // Replaces a file that already exists. The path is relative to the assets folder and may name
    // subfolders, which are created on the way.
    void Write(const std::string& relative, const std::string& text) const {
        fs::path file = Assets() / relative;
        fs::create_directories(file.parent_path());
        // Binary mode keeps line ends as given. The stream is a temporary, so the file is flushed
        // and closed by the end of this statement and can be read straight after.
        std::ofstream(file, std::ios::binary) << text;
    }
    void Remove(const std::string& relative) const { fs::remove(Assets() / relative); }

private:
    fs::path m_root;
};

// Pastes the root in as it stands, without checking or escaping, so that a test can pass in a
// broken one.
std::string PrefabOf(const std::string& root) { return R"({"schema": 1, "kind": "prefab", "root": )" + root + "}"; }

// "Root" (id 5, no box) with a child "Vessel" carrying a box (id 1) with the given fields.
std::string WithBox(const std::string& fields) {
    // The fields argument brings its own braces. Errors in them are reported at "Root/Vessel", and
    // id 5 gives the bad-file table an object that exists but has no box to refer to.
    return PrefabOf(R"({"name": "Root", "id": 5, "children": [{"name": "Vessel", "components": [
                      {"type": "ContentTestBox", "id": 1, "fields": )" + fields + "}]}]}");
}

// The ids are 1 for Jar's box, 2 for Lid's box, 3 for the Lid object and 4 for its transform. The
// references cross kinds: m_child names a component, m_marker a transform and m_anchor an object.
// The boxes point at each other, so m_partner on Jar refers to something further down the file.
// ExpectJar spells out the results, so change the two together.
const char* const kJar = R"({
  "schema": 1, "kind": "prefab",
  "root": {
    "name": "Jar", "layer": "ContentTestLayer", "tag": "Player",
    "transform": {"fields": {"m_localPosition": [0, 1, 0], "m_localRotation": {"euler": [0, 90, 0]},
                             "m_localScale": [2, 2, 2]}},
    "components": [{"type": "ContentTestBox", "id": 1, "fields": {
      "m_flag": true, "m_count": -3, "m_big": 9000000000, "m_small": 4000000000, "m_speed": 2.5,
      "m_precise": 0.1, "m_label": "jar", "m_flavour": "Sour", "m_marks": 3,
      "m_size": [1, 2], "m_offset": [1, 2, 3], "m_plane": [1, 2, 3, 4], "m_turn": [0, 0, 0, 1],
      "m_tint": "#FF800080", "m_paint": [10, 20, 30],
      "m_counts": [1, 2, 3],
      "m_shades": [{"m_label": "a", "m_color": [1, 0, 0], "m_weight": 1, "m_marker": {"ref": 4}},
                   {"m_label": "b", "m_color": [0, 0, 1, 0.5], "m_weight": 2, "m_marker": null}],
      "m_partner": {"ref": 2}, "m_child": {"ref": 2}, "m_anchor": {"ref": 3}}}],
    "children": [{
      "name": "Lid", "id": 3, "active": false,
      "transform": {"id": 4, "type": "ContentTestPanelTransform",
                    "fields": {"m_extent": [3, 4], "m_localPosition": [0, 0.5, 0]}},
      "components": [{"type": "ContentTestBox", "id": 2, "enabled": false,
                      "fields": {"m_label": "lid", "m_partner": {"ref": 1}}}]}]
  }
})";

// Everything kJar says, checked on a loaded template.
void ExpectJar(const Engine::Prefab& prefab) {
    const GameObject& jar = prefab.Root();
    EXPECT_EQ(jar.Name(), "Jar");
    // A template belongs to no scene.
    EXPECT_EQ(jar.GetScene(), nullptr);
    EXPECT_EQ(Engine::Layers::LayerToName(jar.Layer()), "ContentTestLayer");
    EXPECT_EQ(jar.Tag(), "Player");
    EXPECT_EQ(jar.GetTransform().LocalPosition(), Vector3(0, 1, 0));
    // Turning Euler angles into a quaternion rounds, so the rotation is compared by the angle
    // between the two and not for equality.
    EXPECT_LT(Quaternion::Angle(jar.GetTransform().LocalRotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);
    EXPECT_EQ(jar.GetTransform().LocalScale(), Vector3(2, 2, 2));

    Box* box = jar.GetComponent<Box>();
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on with
    // its own checks.
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->m_flag);
    EXPECT_EQ(box->m_count, -3);
    EXPECT_EQ(box->m_big, 9000000000LL);
    EXPECT_EQ(box->m_small, 4000000000U);
    EXPECT_EQ(box->m_speed, 2.5f);
    // Exact equality holds only if the number stayed a double all the way; through a float, 0.1
    // would come back as about 0.1000000015.
    EXPECT_EQ(box->m_precise, 0.1);
    EXPECT_EQ(box->m_label, "jar");
    EXPECT_EQ(box->m_flavour, Flavour::Sour);
    EXPECT_EQ(static_cast<int>(box->m_marks), 3);
    EXPECT_EQ(box->m_size, Vector2(1, 2));
    EXPECT_EQ(box->m_offset, Vector3(1, 2, 3));
    EXPECT_EQ(box->m_plane, Vector4(1, 2, 3, 4));
    // "#FF800080" reads as pairs for red, green, blue and alpha: FF is 255, 80 is 128, 00 is 0 and
    // 80 is 128.
    EXPECT_EQ(box->m_tint, Color(Color32(255, 128, 0, 128)));
    // The file gives three channels, and the missing alpha becomes 255, fully opaque.
    EXPECT_EQ(box->m_paint, Color32(10, 20, 30, 255));
    EXPECT_EQ(box->m_counts, (std::vector<int>{1, 2, 3}));

    ASSERT_EQ(jar.Children().size(), 1u);
    const GameObject& lid = *jar.Children()[0];
    // The pointer form of the cast gives null for a plain Transform, so a wrong type shows up as a
    // failed check and not as an exception.
    auto* panel = dynamic_cast<PanelTransform*>(&lid.GetTransform());
    ASSERT_NE(panel, nullptr) << "the transform type was not applied";
    EXPECT_EQ(panel->m_extent, Vector2(3, 4));
    EXPECT_EQ(panel->LocalPosition(), Vector3(0, 0.5f, 0));
    EXPECT_FALSE(lid.ActiveSelf());
    Box* lidBox = lid.GetComponent<Box>();
    ASSERT_NE(lidBox, nullptr);
    EXPECT_FALSE(lidBox->Enabled());

    ASSERT_EQ(box->m_shades.size(), 2u);
    EXPECT_EQ(box->m_shades[0].m_label, "a");
    // With three numbers given, alpha defaults to 1.
    EXPECT_EQ(box->m_shades[0].m_color, Color(1, 0, 0, 1));
    EXPECT_EQ(box->m_shades[0].m_marker.Get(), &lid) << "a transform stands for its object";
    EXPECT_EQ(box->m_shades[1].m_color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(box->m_shades[1].m_weight, 2);
    EXPECT_FALSE(box->m_shades[1].m_marker);

    EXPECT_EQ(box->m_partner.Get(), lidBox) << "a forward reference";
    EXPECT_EQ(lidBox->m_partner.Get(), box);
    EXPECT_EQ(box->m_child.Get(), &lid) << "a component stands for its object";
    EXPECT_EQ(box->m_anchor.Get(), panel) << "an object stands for its first component of the type";
}

TEST(ContentLoader, PrefabRoundTripsThroughTheWriter) {
    const int awakes = Box::s_awakes;
    ContentLoader loader;
    auto first = loader.ReadPrefab(kJar, "assets/prefabs/Jar.json");
    ASSERT_TRUE(first.ok) << first.Joined();
    ExpectJar(*first.value);
    EXPECT_EQ(Box::s_awakes, awakes) << "a template is never woken";

    Engine::ContentWriter writer;
    // Writes from the loaded objects, not from the source text, so a value lost in reading can't
    // reappear in the output.
    const std::string written = writer.WritePrefab(first.value->Root());
    auto second = loader.ReadPrefab(written, "written.json");
    ASSERT_TRUE(second.ok) << second.Joined() << "\n" << written;
    ExpectJar(*second.value);
    // Writing what was read back must give the same text to the letter. This also covers values
    // ExpectJar does not look at, and as one writer does both jobs, anything it carried over from
    // the first call would show here.
    EXPECT_EQ(writer.WritePrefab(second.value->Root()), written);
}

// One row of the table: the name appears in the trace when the row fails, and the text goes to the
// loader as it is.
struct BadFile {
    const char* name;
    std::string json;
    std::vector<std::string> fragments;  // all in one message
};

TEST(ContentLoader, EveryBadFileNamesTheProblemAndBuildsNothing) {
    // Well formed, with 32 lower-case hex digits, so it passes the format check and fails for want
    // of a catalogue.
    const std::string guid = "0123456789abcdef0123456789abcdef";
    const std::vector<BadFile> cases = {
        {"wrong value kind", WithBox(R"({"m_speed": "fast"})"),
         {R"(bad.json: object "Root/Vessel", component ContentTestBox, field "m_speed": expected a number, found a string)"}},
        {"fraction for an integer", WithBox(R"({"m_count": 1.5})"), {R"(field "m_count": expected an integer, found a fraction)"}},
        {"number beyond a float", WithBox(R"({"m_speed": 1e300})"), {R"(field "m_speed": 1e+300 is out of the range of a float)"}},
        {"integer out of range", WithBox(R"({"m_count": 3000000000})"), {"field \"m_count\"", "out of range for a 32-bit integer"}},
        {"negative unsigned", WithBox(R"({"m_small": -1})"), {"field \"m_small\"", "out of range for an unsigned 32-bit"}},
        {"wrong array length", WithBox(R"({"m_offset": [1, 2]})"),
         {R"(field "m_offset": expected an array of 3 numbers, found an array of 2)"}},
        {"undeclared enum name", WithBox(R"({"m_flavour": "Salty"})"),
         {R"(field "m_flavour": "Salty" is not a value of ContentTestFlavour (Sweet = 0, Sour = 1, Bitter = 2))"}},
        {"undeclared enum value", WithBox(R"({"m_flavour": 7})"), {"field \"m_flavour\": 7 is not a value of ContentTestFlavour"}},
        {"unknown field", WithBox(R"({"m_sped": 1})"),
         {R"(component ContentTestBox, field "m_sped": no such field in ContentTestBox)"}},
        {"bad field in a listed record", WithBox(R"({"m_shades": [{"m_weight": 1}, {"m_weight": "x"}]})"),
         {R"(field "m_shades[1].m_weight": expected an integer, found a string)"}},
        {"record that is not an object", WithBox(R"({"m_shades": [3]})"),
         {R"(field "m_shades[0]": expected an object with the fields of ContentTestShade)"}},
        {"bad hex colour", WithBox(R"({"m_tint": "#GG0000"})"), {"field \"m_tint\": expected [r, g, b]"}},
        {"byte colour out of range", WithBox(R"({"m_paint": [300, 0, 0]})"), {"field \"m_paint\"", "integers 0..255"}},
        {"reference to an unknown id", WithBox(R"({"m_partner": {"ref": 99}})"),
         {R"(field "m_partner": reference to id 99, which nothing in this file has)"}},
        {"reference of the wrong type", WithBox(R"({"m_partner": {"ref": 5}})"),
         {R"(field "m_partner": expected a reference to ContentTestBox, found object "Root", which has no ContentTestBox component)"}},
        {"reference that is no reference", WithBox(R"({"m_partner": 5})"), {"field \"m_partner\": expected null, {\"ref\""}},
        {"bad GUID text", WithBox(R"({"m_config": {"guid": "ABC"}})"),
         {R"(field "m_config": bad GUID "ABC": expected 32 lower-case hex digits)"}},
        {"GUID with no catalogue", WithBox(R"({"m_config": {"guid": ")" + guid + R"("}})"),
         {"field \"m_config\": GUID " + guid, "no asset catalogue is available to resolve it"}},
        {"unknown component type", PrefabOf(R"({"name": "Root", "components": [{"type": "Nope"}]})"),
         {R"(object "Root", component Nope: unknown component type)"}},
        {"non-component type", PrefabOf(R"({"name": "Root", "components": [{"type": "ContentTestShade"}]})"),
         {"component ContentTestShade: ContentTestShade is not a component type"}},
        {"transform type that is no transform",
         PrefabOf(R"({"name": "Root", "transform": {"type": "ContentTestBox"}})"),
         {R"(object "Root", component ContentTestBox: ContentTestBox is not a Transform type)"}},
        {"duplicate id", PrefabOf(R"({"name": "Root", "id": 1, "children": [{"name": "Kid", "id": 1}]})"),
         {R"(object "Root/Kid": duplicate id 1 (already used by object "Root"))"}},
        {"missing name", PrefabOf(R"({"name": "Root", "children": [{"id": 1}]})"),
         {R"(object "Root/children[0]": missing "name")"}},
        {"unknown object key", PrefabOf(R"({"name": "Root", "childs": []})"), {R"(object "Root": unknown key "childs")"}},
        {"malformed JSON", "{\n  \"schema\": 1,\n  \"kind\": }", {"bad.json: malformed JSON at line 3, column"}},
        {"missing schema", R"({"kind": "prefab", "root": {"name": "Root"}})", {"bad.json: missing \"schema\""}},
        {"unsupported schema", R"({"schema": 2, "kind": "prefab", "root": {"name": "Root"}})",
         {"bad.json: unsupported schema 2 (this build reads schema 1)"}},
        {"unknown kind", R"({"schema": 1, "kind": "level"})", {"bad.json: unknown kind \"level\""}},
        {"a scene where a prefab or asset is wanted", R"({"schema": 1, "kind": "scene", "objects": []})",
         {"expected a prefab or an asset file, found kind \"scene\""}},
        {"unknown asset type", R"({"schema": 1, "kind": "asset", "type": "Nope", "fields": {}})",
         {"bad.json: asset Nope: unknown asset type"}},
        {"component type as an asset", R"({"schema": 1, "kind": "asset", "type": "ContentTestBox"})",
         {"asset ContentTestBox: ContentTestBox is not an asset type"}},
        {"bad asset field", R"({"schema": 1, "kind": "asset", "type": "ContentTestConfig", "fields": {"m_rate": []}})",
         {R"(asset ContentTestConfig, field "m_rate": expected a number, found an array of 0)"}},
    };
    // Has no catalogue, which the row "GUID with no catalogue" relies on. One loader serves all
    // rows, so a refused file must not affect how the next one is read.
    ContentLoader loader;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read afresh for each row, so a box left over by one row does not fail those after it.
        const int alive = Box::s_alive;
        const int awakes = Box::s_awakes;
        // The table mixes prefabs and assets, so this takes the call that accepts both; a scene is
        // refused, which one row checks.
        auto result = loader.ReadPrefabOrAsset(c.json, "bad.json");
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.value, nullptr);
        bool found = false;
        for (const auto& e : result.errors) {
            // The fragments must all sit in the same message. For "integer out of range", one
            // message naming m_count and another about the range would not count as a match.
            bool all = true;
            for (const auto& f : c.fragments) all = all && e.find(f) != std::string::npos;
            found = found || all;
        }
        EXPECT_TRUE(found) << result.Joined();
        // The result is still in scope here, so the boxes must be gone by the time the read
        // returns and not just when the result is destroyed.
        EXPECT_EQ(Box::s_alive, alive) << "what was built is discarded";
        EXPECT_EQ(Box::s_awakes, awakes);
    }
}

// Objects nested `depth` levels deep, the root counting as the first.
std::string NestedPrefab(int depth) {
    // Opens an object and its "children" array per level, then closes them from the inside out.
    // Depth 2 gives one N holding another N whose children are empty. The JSON itself nests 2 *
    // depth + 1 levels, counting the outer braces.
    std::string json = R"({"schema": 1, "kind": "prefab", "root": )";
    for (int i = 0; i < depth; ++i) json += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) json += "]}";
    return json + "}";
}

// Content deeper than the limit is refused with the file named; every walk of what is
// accepted stays on the stack, and far deeper content neither crashes nor builds.
TEST(ContentLoader, ObjectTreesDeeperThanTheLimitAreRefused) {
    Engine::Runtime runtime;
    ContentLoader loader;
    // Taken from the loader, so the test follows if the limit changes.
    const int limit = ContentLoader::kMaxObjectDepth;
    auto deepest = loader.ReadPrefab(NestedPrefab(limit), "deep.json");
    ASSERT_TRUE(deepest.ok) << deepest.Joined();
    const GameObject* leaf = &deepest.value->Root();
    int depth = 1;
    // Each object has a single child, so following the first one reaches the bottom, and the loop
    // counts the levels without recursing.
    while (!leaf->Children().empty()) {
        leaf = leaf->Children().front().get();
        ++depth;
    }
    EXPECT_EQ(depth, limit);
    // A path joins the names with slashes: limit letters and limit - 1 slashes. Three levels give
    // "N/N/N", which is 5 characters, or 2 * 3 - 1.
    EXPECT_EQ(leaf->Path().size(), static_cast<std::size_t>(2 * limit - 1));

    // This text nests 2 * (limit + 1) + 1 levels of JSON. It reaches the check on objects only
    // while that stays within the 1024 levels the parser takes, so raising the object limit far
    // enough would bring the other message here.
    auto result = loader.ReadPrefab(NestedPrefab(limit + 1), "deep.json");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.Joined().find("deep.json: object"), std::string::npos) << result.Joined();
    EXPECT_NE(result.Joined().find("nested deeper than " + std::to_string(limit)), std::string::npos);
    // Far deeper text is refused by the parse, before anything is built.
    result = loader.ReadPrefab(NestedPrefab(10000), "deep.json");
    EXPECT_FALSE(result.ok);
    // 10000 objects make 20001 levels of JSON. Comparing the whole text also shows that the
    // parser's error is the only one reported.
    EXPECT_EQ(result.Joined(), "deep.json: JSON nested deeper than 1024 levels, the most this game reads");
}

TEST(ContentLoader, CollectsEveryProblemInTheFile) {
    // Holds four mistakes: a number for "active", a string for m_speed, a boolean for m_count, and
    // a reference to id 8, which nothing has.
    const std::string json = PrefabOf(R"({"name": "Root", "active": 1, "components": [
        {"type": "ContentTestBox", "fields": {"m_speed": "x", "m_count": true}}],
        "children": [{"name": "Kid", "components": [{"type": "ContentTestBox", "fields": {"m_partner": {"ref": 8}}}]}]})");
    auto result = ContentLoader().ReadPrefab(json, "many.json");
    ASSERT_FALSE(result.ok);
    // Stops the test on any other count, because the lines below index the list directly.
    ASSERT_EQ(result.errors.size(), 4u) << result.Joined();
    EXPECT_NE(result.errors[0].find(R"(object "Root": "active" must be true or false)"), std::string::npos);
    // Fields are read in key order.
    EXPECT_NE(result.errors[1].find(R"(field "m_count")"), std::string::npos);
    // The file has m_speed before m_count, yet it is reported second, since "m_count" sorts first.
    EXPECT_NE(result.errors[2].find(R"(field "m_speed")"), std::string::npos);
    // The child is still checked after its parent has failed, so one load shows the whole list of
    // mistakes.
    EXPECT_NE(result.errors[3].find(R"(object "Root/Kid", component ContentTestBox, field "m_partner")"), std::string::npos);
}

TEST(ContentLoader, ConfigAssetIsNamedAfterItsFile) {
    auto loaded = ContentLoader().ReadAsset(R"({"schema": 1, "kind": "asset", "type": "ContentTestConfig", "fields": {
        "m_rate": 0.25, "m_names": ["a", "b"], "m_limit": 3, "m_prices": {"gem": 5, "coin": 1}}})",
                                            "assets/config/LoaderConfigs.json");
    ASSERT_TRUE(loaded.ok) << loaded.Joined();
    auto* config = dynamic_cast<Config*>(loaded.value.get());
    ASSERT_NE(config, nullptr);
    // The name is the file name without folder or extension; the JSON has no name in it.
    EXPECT_EQ(config->Name(), "LoaderConfigs");
    EXPECT_EQ(config->m_rate, 0.25f);
    EXPECT_EQ(config->m_names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(config->m_limit, 3);
    EXPECT_EQ(config->m_prices, (std::map<std::string, int>{{"coin", 1}, {"gem", 5}}));

    // The result is optional, so it is checked before it is dereferenced.
    std::optional<std::string> written = Engine::ContentWriter().WriteAsset(*config);
    ASSERT_TRUE(written);
    auto again = ContentLoader().ReadAsset(*written, "LoaderConfigs.json");
    ASSERT_TRUE(again.ok) << again.Joined();
    EXPECT_EQ(dynamic_cast<Config*>(again.value.get())->m_prices, config->m_prices);
}

// The C library's numbers of a device that writes a half as "0,5"; skipped where the
// machine has no such locale.
TEST(ContentLoader, NumbersReadAndWriteTheSameUnderACommaDecimalCLocale) {
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A failed setlocale changes nothing, so skipping here leaves no locale to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    auto loaded = ContentLoader().ReadAsset(
        R"({"schema": 1, "kind": "asset", "type": "ContentTestConfig", "fields": {"m_rate": 0.25}})", "c.json");
    // Writes while the comma locale is still set, as that is half of what is tested. The condition
    // avoids dereferencing an empty value when the load failed.
    const std::optional<std::string> written =
        loaded.ok ? Engine::ContentWriter().WriteAsset(*loaded.value) : std::optional<std::string>();
    // Must come before the first ASSERT, which returns from the test when it fails and would leave
    // the comma locale in force for later tests.
    std::setlocale(LC_NUMERIC, previous.c_str());
    ASSERT_TRUE(loaded.ok) << loaded.Joined();
    EXPECT_EQ(dynamic_cast<Config*>(loaded.value.get())->m_rate, 0.25f);
    ASSERT_TRUE(written);
    // A writer that followed the locale would give "0,25", which JSON does not read as one number.
    EXPECT_NE(written->find("0.25"), std::string::npos) << *written;
}

TEST(ContentLoader, GuidReferencesGoThroughTheResolver) {
    const std::string configGuid = "00000000000000000000000000000001";
    const std::string jarGuid = "00000000000000000000000000000002";
    auto config = ContentLoader().ReadAsset(R"({"schema": 1, "kind": "asset", "type": "ContentTestConfig"})", "c.json");
    auto jar = ContentLoader().ReadPrefab(kJar, "jar.json");
    ASSERT_TRUE(config.ok && jar.ok);
    Engine::TestCatalogue catalogue;
    // The catalogue is given bare pointers, while config and jar own the objects, so both must
    // stay alive as long as the catalogue is used.
    catalogue.assets = {{configGuid, config.value.get()}, {jarGuid, jar.value.get()}};

    ContentLoader loader(&catalogue);
    // m_partner wants a Box but its GUID names a whole prefab, so the loader has to pick the
    // matching component on the prefab's root.
    auto loaded = loader.ReadPrefab(
        WithBox(R"({"m_config": {"guid": ")" + configGuid + R"("}, "m_partner": {"guid": ")" + jarGuid + R"("}})"), "g.json");
    ASSERT_TRUE(loaded.ok) << loaded.Joined();
    Box* box = loaded.value->Root().Children()[0]->GetComponent<Box>();
    EXPECT_EQ(box->m_config.Get(), config.value.get());
    EXPECT_EQ(box->m_partner.Get(), jar.value->Root().GetComponent<Box>()) << "a prefab stands for its root's component";

    // A handle leads to an object, not to a GUID, so the writer needs the catalogue to turn one
    // back into the other.
    const std::string withGuids = Engine::ContentWriter(&catalogue).WritePrefab(loaded.value->Root());
    EXPECT_NE(withGuids.find(configGuid), std::string::npos);
    auto reread = loader.ReadPrefab(withGuids, "again.json");
    ASSERT_TRUE(reread.ok) << reread.Joined();
    EXPECT_EQ(reread.value->Root().Children()[0]->GetComponent<Box>()->m_config.Get(), config.value.get());
    const std::string without = Engine::ContentWriter().WritePrefab(loaded.value->Root());
    EXPECT_EQ(without.find(configGuid), std::string::npos) << "an unknown GUID is written as null";

    // Well formed but not in the catalogue. The message differs from the one given when there is
    // no catalogue, so the two causes can be told apart.
    auto missing = loader.ReadPrefab(WithBox(R"({"m_config": {"guid": "0000000000000000000000000000000f"}})"), "m.json");
    ASSERT_FALSE(missing.ok);
    EXPECT_NE(missing.Joined().find("can't be resolved: the catalogue has no such asset"), std::string::npos);
}

// First points at id 2, which comes later in the file, so the reference can't be settled until
// Second has been read.
const char* const kScene = R"({"schema": 1, "kind": "scene", "objects": [
    {"name": "First", "components": [{"type": "ContentTestBox", "fields": {"m_label": "a", "m_partner": {"ref": 2}}}]},
    {"name": "Second", "components": [{"type": "ContentTestBox", "id": 2, "fields": {"m_label": "b"}}]}]})";

TEST(ContentLoader, SceneWakesOnlyOnceEveryObjectIsIn) {
    TempAssets temp;
    temp.Write("scenes/Level.json", kScene);
    temp.Write("scenes/Broken.json", R"({"schema": 1, "kind": "scene", "objects": [
        {"name": "Good", "components": [{"type": "ContentTestBox"}]},
        {"name": "Bad", "components": [{"type": "ContentTestBox", "fields": {"m_count": "many"}}]}]})");
    Engine::RuntimeOptions options;
    options.assetsDir = temp.Assets();
    // Scenes go by bare name: "Level" stands for scenes/Level.json under the assets folder.
    options.buildScenes = {"Level", "Broken"};
    Engine::Runtime runtime(options);
    // Tells the runtime where scenes come from, so it has to precede the first load.
    runtime.SetSceneSource(ContentLoader::SceneSourceFor());

    const int awakes = Box::s_awakes;
    std::string error;
    ASSERT_TRUE(runtime.LoadSceneNow("Level", Engine::LoadSceneMode::Single, error)) << error;
    Engine::Scene& scene = runtime.ActiveScene();
    EXPECT_EQ(scene.Name(), "Level");
    ASSERT_EQ(scene.RootCount(), 2u);
    EXPECT_EQ(Box::s_awakes, awakes + 2);
    Box* first = scene.GetRootGameObjects()[0]->GetComponent<Box>();
    EXPECT_EQ(first->m_partnerLabelAtAwake, "b") << "the later object was complete before the first woke";

    // Read after Level has loaded, so its two boxes are part of the count that must survive the
    // failed load.
    const int alive = Box::s_alive;
    // Single mode would replace the current scene. The file's first object is fine and its second
    // is bad, and neither may remain.
    EXPECT_FALSE(runtime.LoadSceneNow("Broken", Engine::LoadSceneMode::Single, error));
    EXPECT_NE(error.find(R"(assets/scenes/Broken.json: object "Bad", component ContentTestBox, field "m_count")"),
              std::string::npos)
        << error;
    EXPECT_EQ(&runtime.ActiveScene(), &scene) << "a bad scene leaves the loaded one in place";
    EXPECT_EQ(Box::s_alive, alive);
    EXPECT_EQ(Box::s_awakes, awakes + 2);

    // Into a scene that is already live: the objects wake as soon as the whole file is in.
    auto added = ContentLoader().LoadScene(temp.Assets() / "scenes" / "Level.json", scene);
    // The same file goes in twice and id 2 raises no duplicate error, so ids count within one read
    // and not across the scene.
    ASSERT_TRUE(added.ok) << added.Joined();
    ASSERT_EQ(scene.RootCount(), 4u);
    EXPECT_EQ(Box::s_awakes, awakes + 4);
    // The added objects follow the two already there, so index 2 is the second copy of First.
    EXPECT_EQ(scene.GetRootGameObjects()[2]->GetComponent<Box>()->m_partnerLabelAtAwake, "b");

    EXPECT_FALSE(runtime.LoadSceneNow("Missing", Engine::LoadSceneMode::Additive, error));
    EXPECT_NE(error.find("assets/scenes/Missing.json: no such file"), std::string::npos) << error;
}

TEST(ContentLoader, SceneWrittenBackKeepsReferencesBetweenRoots) {
    // Both scenes stand alone here; this test creates no runtime.
    Engine::Scene scene("Written", -1);
    ASSERT_TRUE(ContentLoader().ReadScene(kScene, "s.json", scene).ok);
    Engine::Scene again("Again", -1);
    auto reread = ContentLoader().ReadScene(Engine::ContentWriter().WriteScene(scene), "w.json", again);
    ASSERT_TRUE(reread.ok) << reread.Joined();
    auto roots = again.GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    // Compares addresses, so a handle to the matching box in the first scene would fail although
    // its label is the same.
    EXPECT_EQ(roots[0]->GetComponent<Box>()->m_partner.Get(), roots[1]->GetComponent<Box>());
}

TEST(Resources, LoadsPrefabsAndAssetsByNameAndCachesThem) {
    TempAssets temp;
    temp.Write("resources/Jar.json", kJar);
    temp.Write("resources/config/Loader.json",
               R"({"schema": 1, "kind": "asset", "type": "ContentTestConfig", "fields": {"m_rate": 4}})");
    temp.Write("resources/Broken.json", WithBox(R"({"m_count": "x", "m_speed": "y"})"));
    Engine::RuntimeOptions options;
    options.assetsDir = temp.Assets();
    // Load takes no folder, just a name below "resources" without the extension, so the folder
    // comes from this runtime's options.
    Engine::Runtime runtime(options);
    // Must exist before the failing loads below, so that their messages are captured.
    Engine::LogCapture log;

    GameObject* jar = Engine::Resources::Load<GameObject>("Jar");
    ASSERT_NE(jar, nullptr);
    EXPECT_EQ(jar->Name(), "Jar");
    EXPECT_FALSE(jar->IsLive()) << "a resource prefab is a template";
    // Asking for a component type gives the one on the prefab's root, from the same template and
    // not a second copy.
    EXPECT_EQ(Engine::Resources::Load<Box>("Jar"), jar->GetComponent<Box>());
    EXPECT_EQ(Engine::Resources::Load("Jar"), jar) << "cached";

    Config* config = Engine::Resources::Load<Config>("config/Loader");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->m_rate, 4.0f);

    // The file is good, but it holds a Config and not a Box: the caller gets null and the reason
    // goes to the log.
    EXPECT_EQ(Engine::Resources::Load<Box>("config/Loader"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Resources.Load(\"config/Loader\"): the resource is not a"));
    EXPECT_EQ(Engine::Resources::Load("Missing"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "assets/resources/Missing.json: no such file"));
    EXPECT_EQ(Engine::Resources::Load("Broken"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "assets/resources/Broken.json: object \"Root/Vessel\", component "
                                                      "ContentTestBox, field \"m_count\""));
    // Both mistakes in the file reach the log, not just the first.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "field \"m_speed\""));

    // Unloading destroys the assets, and the handle notices and turns empty. The plain pointers
    // jar and config can't do that, so they must not be used past this point.
    Handle<Config> held(config);
    Engine::Resources::UnloadAll();
    EXPECT_FALSE(held);
}

TEST(ContentValidator, ReportsEveryProblemAcrossFilesAndPassesAGoodFolder) {
    // Fails if an earlier test in the same program left its runtime alive.
    ASSERT_FALSE(Engine::Runtime::HasCurrent()) << "the check runs without a runtime";
    TempAssets temp;
    temp.Write("prefabs/Jar.json", kJar);
    temp.Write("scenes/Level.json", kScene);
    temp.Write("scenes/build.json", R"({"scenes": ["Level"]})");
    // The catalogue and the build list are neither prefab, scene nor asset, yet a good folder may
    // hold them without a complaint.
    temp.Write("catalog.json", R"({"schema": 1, "kind": "catalog", "entries": []})");
    temp.Write("config/Loader.json", R"({"schema": 1, "kind": "asset", "type": "ContentTestConfig"})");
    const int awakes = Box::s_awakes;
    // Comparing with an empty list, and not just asking whether it is empty, prints the problems
    // when the check fails.
    EXPECT_EQ(Engine::ContentValidator::ValidateAll(temp.Assets()), std::vector<std::string>{});
    auto jar = ContentLoader().LoadPrefab(temp.Assets() / "prefabs" / "Jar.json");
    ASSERT_TRUE(jar.ok) << jar.Joined();
    ExpectJar(*jar.value);
    auto config = ContentLoader().LoadAsset(temp.Assets() / "config" / "Loader.json");
    ASSERT_TRUE(config.ok) << config.Joined();
    EXPECT_EQ(config.value->Name(), "Loader");

    temp.Write("prefabs/Bad.json", WithBox(R"({"m_count": "x", "m_nope": 1})"));
    temp.Write("scenes/Bad.json", R"({"schema": 1, "kind": "scene", "objects": [{"name": "A", "layer": []}]})");
    // Cut off in the middle and placed outside the usual folders, to show that the check covers
    // those as well.
    temp.Write("notes/broken.json", "{ \"kind\": ");
    const std::vector<std::string> problems = Engine::ContentValidator::ValidateAll(temp.Assets());
    // One problem from notes, two from prefabs and one from scenes. The indexes below rely on the
    // files being reported in path order, and on fields in key order within a file.
    ASSERT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("assets/notes/broken.json: malformed JSON"), std::string::npos);
    EXPECT_NE(problems[1].find(R"(assets/prefabs/Bad.json: object "Root/Vessel", component ContentTestBox, field "m_count")"),
              std::string::npos);
    EXPECT_NE(problems[2].find(R"(assets/prefabs/Bad.json: object "Root/Vessel", component ContentTestBox, field "m_nope")"),
              std::string::npos);
    EXPECT_NE(problems[3].find(R"(assets/scenes/Bad.json: object "A": "layer" must be)"), std::string::npos);
    // The reading dates from before the first check, so it covers both checks and the two direct
    // loads between them.
    EXPECT_EQ(Box::s_awakes, awakes) << "validation wakes nothing";

    temp.Remove("prefabs/Bad.json");
    temp.Remove("scenes/Bad.json");
    temp.Remove("notes/broken.json");
    // With the three bad files gone the folder passes again, so no problem is carried over from
    // the previous check.
    EXPECT_TRUE(Engine::ContentValidator::ValidateAll(temp.Assets()).empty());
}

}  // namespace
