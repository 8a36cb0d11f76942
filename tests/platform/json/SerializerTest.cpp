/*
 * Exercises Json::Serializer on small records whose names, bases and fields are registered with
 * Reflect by a start-up initialiser, so the registrations must be in place before a test asks for
 * a type. Most tests fill a record, write it with ToJson or ToTree, read the result into a fresh
 * record and compare trees, classes or members. Others feed hand-written JSON to the reader to pin
 * down defaults, class names, error paths and depth limits. Values behind pointers get special
 * attention: their class may differ from the declared one, they can be null, form loops or nest
 * too deeply, and a hook in Settings can create them.
 */
#include "platform/json/Serializer.h"

#include "platform/data/Debug.h"
#include "platform/math/DateTime.h"
#include "platform/math/LocalZone.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

namespace Json {
namespace {

using ::testing::HasSubstr;
using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;
using Engine::LocalZone;
using ::testing::Not;
using Tree = nlohmann::ordered_json;

// The gap between 1 and 5 lets a test tell the enumerator's value from its position: Gone must be
// stored as 5, not 2. It is registered without the combining flag, so the text "Busy, Gone" is
// refused.
enum class Mood { Calm = 0, Busy = 1, Gone = 5 };
// The values are powers of two so that they combine: Speed and Shield give 1 + 4 = 5, which has no
// enumerator of its own but is still a valid stored number.
enum class Perk { None = 0, Speed = 1, Luck = 2, Shield = 4 };

// The pure virtual Worth keeps the reader from creating an IItem, so an element declared this way
// needs "$type" to name a concrete class. The virtual functions also make typeid on a dereferenced
// pointer report the real class.
struct IItem {
    virtual ~IItem() = default;
    virtual int Worth() const = 0;
};

struct Coins : IItem {
    int Worth() const override { return m_amount; }
    int m_amount = 0;
    std::string m_source;  // not registered: set by whoever creates the object
};

// A derived class that fits wherever Coins is declared, which makes the stored class differ from
// the declared one without an interface being involved.
struct BonusCoins : Coins {
    float m_multiplier = 1.0f;
};

// A sibling of Coins: valid as an IItem, but refused where a member is declared as Coins.
struct Booster : IItem {
    int Worth() const override { return 1; }
    std::string m_kind;
    float m_seconds = 0.0f;
};

struct Unlisted : IItem {  // never registered
    int Worth() const override { return 0; }
};

// Registered, yet unrelated to IItem. Its name is therefore found in the registry, and the failure
// comes from the later check on the class relation.
struct Stranger {
    int m_x = 0;
};

// Both defaults differ from a zeroed value, so a test can see whether a member absent from the
// JSON kept its default or was wiped.
struct Inner {
    int m_level = 1;
    std::string m_label = "start";
};

// Holds one or more members of the kinds of value the tests store. A new kind needs a member here,
// a Field call in the registration below and a row in the round-trip table.
struct Sample {
    int m_count = 0;
    std::int64_t m_big = 0;
    unsigned m_flags = 0;
    long long m_ticks = 0;
    float m_ratio = 0.0f;
    double m_precise = 0.0;
    bool m_on = false;
    std::string m_text;
    Mood m_mood = Mood::Calm;
    Perk m_perks = Perk::None;
    Engine::Vector2 m_v2;
    Engine::Vector3 m_v3;
    Engine::Vector4 m_v4;
    Engine::Quaternion m_rotation;
    Engine::Color m_tint;
    Engine::Color32 m_pixel;
    Inner m_inner;
    // The non-empty default makes two rules visible: a stored [] must replace it, and a missing
    // member must leave 1, 2, 3 in place.
    std::vector<int> m_numbers{1, 2, 3};
    std::vector<Inner> m_inners;
    std::shared_ptr<Inner> m_maybe;
    std::optional<std::string> m_note;
    std::optional<int> m_limit;
    std::map<std::string, int> m_counts;
    std::unordered_map<std::string, Inner> m_byName;
    DateTime m_savedAt;
    DateTime m_seenAt;
    std::vector<std::shared_ptr<IItem>> m_items;
    std::shared_ptr<Coins> m_purse;
};

// Covers the pointer cases side by side: a list and a single member declared by interface, and two
// members declared as the concrete class Coins, which may hold exactly that class or one derived
// from it.
struct Inventory {
    std::vector<std::shared_ptr<IItem>> m_items;
    std::shared_ptr<Coins> m_wallet;
    std::shared_ptr<Coins> m_purse;
    std::shared_ptr<IItem> m_spare;
};

// Refers to its own type, so it can build chains of a chosen length and loops.
struct Node {
    int m_value = 0;
    std::shared_ptr<Node> m_next;
};

// The lambda runs once while the file's globals are initialised; the bool exists to give it
// somewhere to run. Registered names need not match the C++ names, and it is the registered ones
// that appear in "$type" and in error messages.
const bool registered = [] {
    Reflect::RegisterEnum<Mood>("JsonTest.Mood", {{"Calm", 0}, {"Busy", 1}, {"Gone", 5}});
    // The final true is what separates this enum from Mood: it allows a comma-separated list of
    // names, so "Speed, Shield" reads as 5.
    Reflect::RegisterEnum<Perk>("JsonTest.Perk", {{"None", 0}, {"Speed", 1}, {"Luck", 2}, {"Shield", 4}}, true);
    Reflect::Register<IItem>("JsonTest.Items.IItem").Assembly("Sandart.Tests");
    // The name says CoinsCurrency while the class is Coins. In "$type" it is followed by a comma
    // and the assembly given here.
    Reflect::Register<Coins>("JsonTest.Items.Currency.CoinsCurrency")
        .Assembly("Sandart.Tests")
        .Base<IItem>()
        .Field("m_amount", &Coins::m_amount);
    // m_amount is not repeated because it comes through Base<Coins>; in the expected JSON it
    // stands before m_multiplier.
    Reflect::Register<BonusCoins>("JsonTest.Items.Currency.BonusCoins")
        .Assembly("Sandart.Tests")
        .Base<Coins>()
        .Field("m_multiplier", &BonusCoins::m_multiplier);
    Reflect::Register<Booster>("JsonTest.Items.Booster")
        .Assembly("Sandart.Tests")
        .Base<IItem>()
        .Field("m_kind", &Booster::m_kind)
        .Field("m_seconds", &Booster::m_seconds);
    // No Base call here: adding one for IItem would defeat the test that expects this class to be
    // refused in an item list.
    Reflect::Register<Stranger>("JsonTest.Stranger").Assembly("Sandart.Tests").Field("m_x", &Stranger::m_x);
    Reflect::Register<Inner>("JsonTest.Inner").Field("m_level", &Inner::m_level).Field("m_label", &Inner::m_label);
    Reflect::Register<Sample>("JsonTest.Sample")
        .Field("m_count", &Sample::m_count)
        .Field("m_big", &Sample::m_big)
        .Field("m_flags", &Sample::m_flags)
        .Field("m_ticks", &Sample::m_ticks)
        .Field("m_ratio", &Sample::m_ratio)
        .Field("m_precise", &Sample::m_precise)
        .Field("m_on", &Sample::m_on)
        .Field("m_text", &Sample::m_text)
        .Field("m_mood", &Sample::m_mood)
        .Field("m_perks", &Sample::m_perks)
        .Field("m_v2", &Sample::m_v2)
        .Field("m_v3", &Sample::m_v3)
        .Field("m_v4", &Sample::m_v4)
        .Field("m_rotation", &Sample::m_rotation)
        .Field("m_tint", &Sample::m_tint)
        .Field("m_pixel", &Sample::m_pixel)
        .Field("m_inner", &Sample::m_inner)
        .Field("m_numbers", &Sample::m_numbers)
        .Field("m_inners", &Sample::m_inners)
        .Field("m_maybe", &Sample::m_maybe)
        .Field("m_note", &Sample::m_note)
        .Field("m_limit", &Sample::m_limit)
        .Field("m_counts", &Sample::m_counts)
        .Field("m_byName", &Sample::m_byName)
        .Field("m_savedAt", &Sample::m_savedAt)
        .Field("m_seenAt", &Sample::m_seenAt)
        .Field("m_items", &Sample::m_items)
        .Field("m_purse", &Sample::m_purse);
    // The exact-text test expects m_items, m_wallet and m_purse in this order, so moving these
    // calls can break it.
    Reflect::Register<Inventory>("JsonTest.Inventory")
        .Field("m_items", &Inventory::m_items)
        .Field("m_wallet", &Inventory::m_wallet)
        .Field("m_purse", &Inventory::m_purse)
        .Field("m_spare", &Inventory::m_spare);
    Reflect::Register<Node>("JsonTest.Node").Field("m_value", &Node::m_value).Field("m_next", &Node::m_next);
    return true;
}();

// T must be a type registered above, because the pointer from Find is dereferenced directly.
template <class T>
const Reflect::TypeInfo& TypeOf() {
    return *Reflect::Registry::Get().Find<T>();
}

// Default-constructs a T and lets the callback fill it in place. T has to be spelled out at the
// call, since it cannot be deduced from a lambda passed as a std::function.
template <class T>
std::shared_ptr<T> Make(std::function<void(T&)> fill) {
    auto object = std::make_shared<T>();
    fill(*object);
    return object;
}

// Each row changes one member of a default Sample and is checked twice: the written tree must hold
// the expected value, and a record read back from the text must produce the same whole tree.
TEST(SerializerTest, ValuesRoundTrip) {
    struct Case {
        const char* name;
        std::function<void(Sample&)> fill;
        const char* member;
        const char* stored;  // the member's value in the stored text
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Several rows sit where a careless conversion would show. 9007199254740993 is 2^53 + 1, which
    // a double would turn into ...992. A 0.1f widened to double would print as
    // 0.10000000149011612, so it must be stored in its short form. JSON has no literal for
    // infinity or NaN, so those are stored as text. An optional holding 0 or an empty string still
    // has a value and must be written, unlike an empty optional.
    const Case cases[] = {
        {"int", [](Sample& s) { s.m_count = -42; }, "m_count", "-42"},
        {"int64 past double precision", [](Sample& s) { s.m_big = 9'007'199'254'740'993; }, "m_big",
         "9007199254740993"},
        {"unsigned at its top", [](Sample& s) { s.m_flags = 4'294'967'295u; }, "m_flags", "4294967295"},
        {"long long at its bottom", [](Sample& s) { s.m_ticks = std::numeric_limits<long long>::min(); }, "m_ticks",
         "-9223372036854775808"},
        {"float in its shortest form", [](Sample& s) { s.m_ratio = 0.1f; }, "m_ratio", "0.1"},
        {"float infinity", [inf](Sample& s) { s.m_ratio = -inf; }, "m_ratio", "\"-Infinity\""},
        {"double", [](Sample& s) { s.m_precise = 0.1 + 0.2; }, "m_precise", "0.30000000000000004"},
        {"double NaN", [](Sample& s) { s.m_precise = std::nan(""); }, "m_precise", "\"NaN\""},
        {"bool", [](Sample& s) { s.m_on = true; }, "m_on", "true"},
        {"string with escapes", [](Sample& s) { s.m_text = "say \"hi\"\n\t\xc3\xbc"; }, "m_text",
         "\"say \\\"hi\\\"\\n\\t\xc3\xbc\""},
        {"enum as its number", [](Sample& s) { s.m_mood = Mood::Gone; }, "m_mood", "5"},
        {"flags as their number", [](Sample& s) { s.m_perks = static_cast<Perk>(5); }, "m_perks", "5"},
        {"vector2", [](Sample& s) { s.m_v2 = {1.5f, -2.0f}; }, "m_v2", R"({"x": 1.5, "y": -2.0})"},
        {"vector3", [](Sample& s) { s.m_v3 = {0.1f, 0.0f, 3.0f}; }, "m_v3", R"({"x": 0.1, "y": 0.0, "z": 3.0})"},
        {"vector4", [](Sample& s) { s.m_v4 = {1, 2, 3, 4}; }, "m_v4", R"({"x": 1.0, "y": 2.0, "z": 3.0, "w": 4.0})"},
        {"quaternion", [](Sample& s) { s.m_rotation = {0.0f, 0.7071068f, 0.0f, 0.7071068f}; }, "m_rotation",
         R"({"x": 0.0, "y": 0.7071068, "z": 0.0, "w": 0.7071068})"},
        {"colour", [](Sample& s) { s.m_tint = {1.0f, 0.5f, 0.25f, 0.75f}; }, "m_tint",
         R"({"r": 1.0, "g": 0.5, "b": 0.25, "a": 0.75})"},
        {"colour32", [](Sample& s) { s.m_pixel = {255, 128, 0, 7}; }, "m_pixel", R"({"r": 255, "g": 128, "b": 0, "a": 7})"},
        {"nested record", [](Sample& s) { s.m_inner = {7, "deep"}; }, "m_inner", R"({"m_level": 7, "m_label": "deep"})"},
        {"empty list replacing a default one", [](Sample& s) { s.m_numbers.clear(); }, "m_numbers", "[]"},
        {"list of records", [](Sample& s) { s.m_inners = {{2, "a"}, {3, "b"}}; }, "m_inners",
         R"([{"m_level": 2, "m_label": "a"}, {"m_level": 3, "m_label": "b"}])"},
        {"pointer to its declared class", [](Sample& s) { s.m_maybe = std::make_shared<Inner>(Inner{4, "p"}); },
         "m_maybe", R"({"m_level": 4, "m_label": "p"})"},
        {"optional holding zero", [](Sample& s) { s.m_limit = 0; }, "m_limit", "0"},
        {"optional holding empty text", [](Sample& s) { s.m_note = ""; }, "m_note", "\"\""},
        {"map", [](Sample& s) { s.m_counts = {{"gold", 2}, {"gems", 1}}; }, "m_counts", R"({"gems": 1, "gold": 2})"},
        {"unordered map in key order",
         [](Sample& s) {
             // The keys are inserted out of order, and an unordered_map promises no order of its
             // own, so sorted output shows that the writer sorts them and gives repeatable text.
             for (const char* key : {"pear", "fig", "apple", "kiwi", "date", "lime"}) s.m_byName[key] = {1, key};
         },
         "m_byName",
         R"({"apple": {"m_level": 1, "m_label": "apple"}, "date": {"m_level": 1, "m_label": "date"},
             "fig": {"m_level": 1, "m_label": "fig"}, "kiwi": {"m_level": 1, "m_label": "kiwi"},
             "lime": {"m_level": 1, "m_label": "lime"}, "pear": {"m_level": 1, "m_label": "pear"}})"},
        {"date in UTC", [](Sample& s) { s.m_savedAt = *DateTime::Parse("2026-12-23T10:15:30.1234567Z"); },
         "m_savedAt", "\"2026-12-23T10:15:30.1234567Z\""},
        {"date of no zone", [](Sample& s) { s.m_savedAt = DateTime(2026, 12, 23, 10, 15, 30); }, "m_savedAt",
         "\"2026-12-23T10:15:30\""},
    };
    const Serializer serializer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record per row keeps one row's change from showing up in the next.
        Sample written;
        c.fill(written);
        const Tree tree = serializer.ToTree(&written, TypeOf<Sample>());
        // Checked first because operator[] on a const tree requires the key to exist. A failed
        // ASSERT also leaves the test, so the rows after it do not run.
        ASSERT_TRUE(tree.contains(c.member));
        // ordered_json keeps its members in a sequence and compares them in order, so this also
        // checks member order, including the key order of the two map rows.
        EXPECT_EQ(tree[c.member], Tree::parse(c.stored));

        Sample read;
        std::string error;
        ASSERT_TRUE(serializer.FromJson(serializer.ToJson(written), read, error)) << error;
        // Trees are compared because Sample has no operator==. It also makes the NaN row work: NaN
        // never equals itself as a double, but its stored text does.
        EXPECT_EQ(serializer.ToTree(&read, TypeOf<Sample>()), tree);
    }
}

// Shared input for several tests. m_spare stays null, and the third list element is null, so a
// null member and a null element can be told apart.
Inventory MixedInventory() {
    Inventory inventory;
    inventory.m_items = {Make<Coins>([](Coins& c) { c.m_amount = 25; }), Make<Booster>([](Booster& b) {
                             b.m_kind = "magnet";
                             b.m_seconds = 7.5f;
                         }),
                         nullptr};
    // A Coins pointer holding a BonusCoins, which forces a "$type" although the declared class
    // could be created by itself.
    inventory.m_wallet = Make<BonusCoins>([](BonusCoins& b) {
        b.m_amount = 3;
        b.m_multiplier = 2.0f;
    });
    inventory.m_purse = Make<Coins>([](Coins& c) { c.m_amount = 9; });
    return inventory;
}

// Elements of m_items are declared as IItem, so a Coins and a Booster both carry "$type". m_wallet
// holds a class derived from the declared one and carries it too, while m_purse holds exactly a
// Coins and does not. The null element is written to keep its place in the list, but the null
// member m_spare is left out.
TEST(SerializerTest, TypeNamesAppearOnlyWhereTheClassDiffersFromTheDeclaredOne) {
    const Serializer serializer;
    const std::string text = serializer.ToJson(MixedInventory());
    // Compared character by character, so the two-space indent, the order of members and "$type"
    // standing first are part of what is tested.
    EXPECT_EQ(text, R"({
  "m_items": [
    {
      "$type": "JsonTest.Items.Currency.CoinsCurrency, Sandart.Tests",
      "m_amount": 25
    },
    {
      "$type": "JsonTest.Items.Booster, Sandart.Tests",
      "m_kind": "magnet",
      "m_seconds": 7.5
    },
    null
  ],
  "m_wallet": {
    "$type": "JsonTest.Items.Currency.BonusCoins, Sandart.Tests",
    "m_amount": 3,
    "m_multiplier": 2.0
  },
  "m_purse": {
    "m_amount": 9
  }
})");

    Inventory read;
    std::string error;
    ASSERT_TRUE(serializer.FromJson(text, read, error)) << error;
    ASSERT_EQ(read.m_items.size(), 3u);
    // typeid looks at the object, not at the pointer's declared class. It is asserted before the
    // static_cast because casting to a class the object does not have is undefined behaviour.
    ASSERT_EQ(typeid(*read.m_items[0]), typeid(Coins));
    EXPECT_EQ(static_cast<Coins&>(*read.m_items[0]).m_amount, 25);
    ASSERT_EQ(typeid(*read.m_items[1]), typeid(Booster));
    EXPECT_EQ(static_cast<Booster&>(*read.m_items[1]).m_kind, "magnet");
    EXPECT_EQ(static_cast<Booster&>(*read.m_items[1]).m_seconds, 7.5f);
    EXPECT_EQ(read.m_items[2], nullptr);
    ASSERT_EQ(typeid(*read.m_wallet), typeid(BonusCoins));
    EXPECT_EQ(read.m_wallet->m_amount, 3);
    EXPECT_EQ(static_cast<BonusCoins&>(*read.m_wallet).m_multiplier, 2.0f);
    ASSERT_EQ(typeid(*read.m_purse), typeid(Coins));
    EXPECT_EQ(read.m_purse->m_amount, 9);
    EXPECT_EQ(read.m_spare, nullptr);
}

// In the first element "$type" comes after m_amount, so the class must be found before the members
// are stored in an object. The second gives the bare class name with no assembly and must still
// resolve.
TEST(SerializerTest, TypeNamesAreFoundAnywhereInTheObjectAndTheAssemblyIsNotNeeded) {
    const Serializer serializer;
    Inventory read;
    std::string error;
    ASSERT_TRUE(serializer.FromJson(R"({"m_items": [
        {"m_amount": 4, "$type": "JsonTest.Items.Currency.CoinsCurrency, Sandart.Tests"},
        {"$type": "JsonTest.Items.Booster", "m_kind": "slow"}]})",
                                    read, error))
        << error;
    ASSERT_EQ(read.m_items.size(), 2u);
    ASSERT_EQ(typeid(*read.m_items[0]), typeid(Coins));
    EXPECT_EQ(static_cast<Coins&>(*read.m_items[0]).m_amount, 4);
    ASSERT_EQ(typeid(*read.m_items[1]), typeid(Booster));
    EXPECT_EQ(static_cast<Booster&>(*read.m_items[1]).m_kind, "slow");
}

// At the top level the caller supplies the object, so nothing is created from "$type". The name is
// instead checked against the class of the object passed in.
TEST(SerializerTest, ARecordWrittenThroughItsInterfaceNamesItsClassAtTheTop) {
    const Serializer serializer;
    const std::shared_ptr<IItem> item = Make<Booster>([](Booster& b) { b.m_kind = "x2"; });
    const std::string text = serializer.ToJson<IItem>(*item);
    EXPECT_THAT(text, HasSubstr(R"("$type": "JsonTest.Items.Booster, Sandart.Tests")"));

    Booster same;
    std::string error;
    // IItem is given explicitly because `same` is a Booster; the declared type has to remain the
    // interface for this case to be tested.
    ASSERT_TRUE(serializer.FromJson<IItem>(text, same, error)) << error;
    EXPECT_EQ(same.m_kind, "x2");

    Coins other;
    // Coins is an IItem as well, but an existing object cannot change its class, so text naming
    // Booster is refused.
    EXPECT_FALSE(serializer.FromJson<IItem>(text, other, error));
    EXPECT_THAT(error, HasSubstr("names JsonTest.Items.Booster, but the record read is a "
                                 "JsonTest.Items.Currency.CoinsCurrency"));
}

// Null pointers and empty optionals are omitted when writing, while an explicit null in the text
// is accepted when reading.
TEST(SerializerTest, NullMembersAreLeftOutAndReadBackAsNull) {
    const Serializer serializer;
    const std::string text = serializer.ToJson(Sample{});
    EXPECT_THAT(text, Not(HasSubstr("m_maybe")));
    EXPECT_THAT(text, Not(HasSubstr("m_note")));
    EXPECT_THAT(text, Not(HasSubstr("m_purse")));
    // Covers the empty members not named above, such as m_limit, which must not appear as null
    // either.
    EXPECT_THAT(text, Not(HasSubstr("null")));

    Sample read;
    std::string error;
    ASSERT_TRUE(serializer.FromJson(text, read, error)) << error;
    EXPECT_EQ(read.m_maybe, nullptr);
    EXPECT_FALSE(read.m_note.has_value());

    // An explicit null clears what the record held; for a plain value it changes nothing.
    Sample held;
    // The three members start with values so that clearing the pointer and the optional, and
    // keeping the number, can be observed.
    held.m_maybe = std::make_shared<Inner>();
    held.m_note = "kept?";
    held.m_count = 8;
    ASSERT_TRUE(serializer.FromJson(R"({"m_maybe": null, "m_note": null, "m_count": null})", held, error)) << error;
    EXPECT_EQ(held.m_maybe, nullptr);
    EXPECT_FALSE(held.m_note.has_value());
    EXPECT_EQ(held.m_count, 8);
}

TEST(SerializerTest, ReadingFindsMembersByNameKeepsDefaultsAndIgnoresUnknownOnes) {
    // The m_count of 99 sits inside an unknown member and must not reach the record; the real one,
    // 5, comes last, after everything that has to be skipped. Enum names are accepted here
    // although the writer stores numbers.
    const char* text = R"({
        "m_unknown": {"deep": [1, {"m_count": 99}]},
        "m_inner": {"m_label": "z", "m_other": 1},
        "m_mood": "Busy",
        "m_perks": "Speed, Shield",
        "m_count": 5
    })";
    const Serializer serializer;
    std::string error;

    Sample fromText;
    ASSERT_TRUE(serializer.FromJson(text, fromText, error)) << error;
    // Both kinds of tree read the same.
    Sample fromTree;
    ASSERT_TRUE(serializer.FromTree(nlohmann::json::parse(text), &fromTree, TypeOf<Sample>(), error)) << error;

    for (const Sample* s : {&fromText, &fromTree}) {
        EXPECT_EQ(s->m_count, 5);
        EXPECT_EQ(s->m_mood, Mood::Busy);
        // Speed is 1 and Shield is 4, so the two names together give 5.
        EXPECT_EQ(s->m_perks, static_cast<Perk>(5));
        EXPECT_EQ(s->m_inner.m_label, "z");
        EXPECT_EQ(s->m_inner.m_level, 1);                    // missing: the default stays
        EXPECT_EQ(s->m_numbers, (std::vector<int>{1, 2, 3}));  // missing: the default stays
        EXPECT_EQ(s->m_text, "");
    }
}

// The hook is asked for an object once for each non-null pointer read, and the reader then fills
// the object it returned.
TEST(SerializerTest, ObjectsBehindPointersComeFromTheCreationHook) {
    std::vector<std::string> made;
    Settings settings;
    // made is captured by reference, so it must outlive the calls to this hook. The type passed in
    // is the class chosen for the object, taken from "$type" where there is one.
    settings.create = [&made](const Reflect::TypeInfo& type) {
        made.push_back(type.name);
        std::shared_ptr<void> object = type.createRecord();
        // What a container does: fill what the record does not store.
        if (type.IsA(TypeOf<Coins>())) {
            // object is a void pointer to the whole object, which may be a BonusCoins. UpcastTo
            // gives the address of its Coins part, and only then is the cast to Coins* valid.
            static_cast<Coins*>(type.UpcastTo(object.get(), typeid(Coins)))->m_source = "hook";
        }
        return object;
    };
    const Serializer writer;
    const Serializer reader(settings);
    Inventory read;
    std::string error;
    ASSERT_TRUE(reader.FromJson(writer.ToJson(MixedInventory()), read, error)) << error;
    // Creation follows the text: two list elements, the wallet, then the purse. The null element
    // and the absent m_spare ask for nothing, so there are four entries.
    EXPECT_EQ(made, (std::vector<std::string>{"JsonTest.Items.Currency.CoinsCurrency", "JsonTest.Items.Booster",
                                              "JsonTest.Items.Currency.BonusCoins",
                                              "JsonTest.Items.Currency.CoinsCurrency"}));
    // m_source is not in the JSON, so "hook" can be here only if the reader kept the object the
    // hook made.
    EXPECT_EQ(static_cast<Coins&>(*read.m_items[0]).m_source, "hook");
    EXPECT_EQ(read.m_wallet->m_source, "hook");

    // An empty pointer from the hook counts as a failure. read still holds a purse from the
    // earlier read, yet the hook is asked again: the held object is not reused.
    settings.create = [](const Reflect::TypeInfo&) { return std::shared_ptr<void>(); };
    EXPECT_FALSE(Serializer(settings).FromJson(R"({"m_purse": {}})", read, error));
    EXPECT_THAT(error, HasSubstr("m_purse: cannot make a JsonTest.Items.Currency.CoinsCurrency: the creation hook gave nothing"));
}

TEST(SerializerTest, WithoutTypeNamesEveryObjectIsItsDeclaredClass) {
    Settings settings;
    settings.typeNames = TypeNames::None;
    const Serializer serializer(settings);
    Inventory inventory = MixedInventory();
    // The list is emptied because its elements are declared as the abstract IItem and could not be
    // created again without "$type".
    inventory.m_items.clear();
    const std::string text = serializer.ToJson(inventory);
    EXPECT_THAT(text, Not(HasSubstr("$type")));

    Inventory read;
    std::string error;
    ASSERT_TRUE(serializer.FromJson(text, read, error)) << error;
    // The wallet was written from a BonusCoins but comes back as the declared Coins; the amount
    // survives and the class does not.
    EXPECT_EQ(typeid(*read.m_wallet), typeid(Coins));
    EXPECT_EQ(read.m_wallet->m_amount, 3);
}

TEST(SerializerTest, DatesKeepTheirMeaning) {
    // The offsets expected below, +02:00 in July and +01:00 in December, depend on the local zone,
    // so this object comes first and lives until the test ends.
    LocalZone zone;
    const Serializer serializer;
    Sample written;
    // A tick is a ten-millionth of a second, so 1,234,567 ticks appear as .1234567, all seven
    // digits kept.
    written.m_savedAt = DateTime(2026, 12, 23, 10, 15, 30, DateTimeKind::Utc) + TimeSpan(1'234'567);
    written.m_seenAt = DateTime(2026, 7, 1, 9, 0, 0, DateTimeKind::Local);
    const Tree tree = serializer.ToTree(&written, TypeOf<Sample>());
    EXPECT_EQ(tree["m_savedAt"], "2026-12-23T10:15:30.1234567Z");
    EXPECT_EQ(tree["m_seenAt"], "2026-07-01T09:00:00+02:00");

    Sample read;
    std::string error;
    ASSERT_TRUE(serializer.FromJson(serializer.ToJson(written), read, error)) << error;
    // Kind and ticks are checked separately because comparing two DateTime values looks at ticks
    // alone and would miss a changed kind.
    EXPECT_EQ(read.m_savedAt.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(read.m_savedAt.Ticks(), written.m_savedAt.Ticks());
    EXPECT_EQ(read.m_seenAt.Kind(), DateTimeKind::Local);
    EXPECT_EQ(read.m_seenAt.Ticks(), written.m_seenAt.Ticks());

    // Written on a machine elsewhere: the same moment, in this machine's local time.
    ASSERT_TRUE(serializer.FromJson(R"({"m_seenAt": "2026-12-23T10:15:30+05:30"})", read, error)) << error;
    EXPECT_EQ(read.m_seenAt.Kind(), DateTimeKind::Local);
    // 10:15:30 at +05:30 is 04:45:30 UTC, and the winter offset of one hour makes it 05:45:30
    // here.
    EXPECT_EQ(read.m_seenAt.ToString(), "2026-12-23T05:45:30+01:00");
}

// A failed read returns false and explains itself in error, starting with the path to the value
// where there is one: members are joined by dots, list positions stand in brackets and map keys
// are quoted in brackets.
TEST(SerializerTest, BadTextFailsWithAMessageNamingTheMember) {
    struct Case {
        const char* name;
        std::string text;
        // Matched as a substring, so a row can leave out wording it does not depend on.
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "malformed JSON at line 1, column 1"},
        {"truncated", "{\n  \"m_count\": 4,\n  \"m_text\": \"ab", "malformed JSON at line 3"},
        {"trailing garbage", "{} x", "malformed JSON"},
        {"bad UTF-8", "{\"m_text\": \"\xff\"}", "malformed JSON"},
        {"not an object", "[1, 2]", "expected an object (JsonTest.Sample), found an array"},
        {"text for an int", R"({"m_count": "ten"})", "m_count: expected a whole number, found the text \"ten\""},
        {"fraction for an int", R"({"m_count": 1.5})", "m_count: expected a whole number, found the number 1.5"},
        {"int too large", R"({"m_count": 5000000000})", "m_count: 5000000000 does not fit in a 4-byte int"},
        {"negative unsigned", R"({"m_flags": -1})", "m_flags: -1 does not fit in a 4-byte unsigned int"},
        {"colour channel too large", R"({"m_pixel": {"g": 256}})", "m_pixel.g: 256 does not fit"},
        {"float out of range", R"({"m_ratio": 1e300})", "m_ratio: 1e+300 is out of the range of a float"},
        {"object for text", R"({"m_text": {}})", "m_text: expected text, found an object"},
        {"number for a bool", R"({"m_on": 1})", "m_on: expected true or false, found the number 1"},
        {"number for a vector", R"({"m_v3": 1})", "m_v3: expected an object, found the number 1"},
        {"in a list of records", R"({"m_inners": [{"m_level": 1}, {"m_level": true}]})",
         "m_inners[1].m_level: expected a whole number, found true"},
        {"unknown enum name", R"({"m_mood": "Sleepy"})", "m_mood: 'Sleepy' is not a value of JsonTest.Mood"},
        {"names on a plain enum", R"({"m_mood": "Busy, Gone"})", "'Busy, Gone' is not a value of JsonTest.Mood"},
        {"bad date", R"({"m_savedAt": "2026-13-01T00:00:00Z"})", "m_savedAt: expected a date such as"},
        {"number for a date", R"({"m_savedAt": 5})", "m_savedAt: expected a date such as"},
        {"map value", R"({"m_counts": {"gold": "lots"}})", "m_counts[\"gold\"]: expected a whole number"},
        {"unknown $type", R"({"m_items": [{"$type": "JsonTest.Items.Nope, Sandart.Tests"}]})",
         "m_items[0]: \"$type\" names an unknown class 'JsonTest.Items.Nope'"},
        {"$type of an unrelated class", R"({"m_items": [{"$type": "JsonTest.Stranger, Sandart.Tests"}]})",
         "m_items[0]: \"$type\" names JsonTest.Stranger, which is not a JsonTest.Items.IItem"},
        {"$type of a sibling class", R"({"m_purse": {"$type": "JsonTest.Items.Booster"}})",
         "m_purse: \"$type\" names JsonTest.Items.Booster, which is not a JsonTest.Items.Currency.CoinsCurrency"},
        {"$type not text", R"({"m_items": [{"$type": 3}]})", "m_items[0]: \"$type\" must be text"},
        {"interface without $type", R"({"m_items": [{}]})",
         "m_items[0]: cannot make a JsonTest.Items.IItem (abstract, or not default-constructible)"},
        {"number for a pointer", R"({"m_purse": 3})", "m_purse: expected an object"},
        {"$type at the top naming another class", R"({"$type": "JsonTest.Stranger"})",
         "\"$type\" names JsonTest.Stranger, but the record read is a JsonTest.Sample"},
    };
    const Serializer serializer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record and the message are new for each row, so a message left by an earlier row
        // cannot satisfy this one.
        Sample read;
        std::string error;
        EXPECT_FALSE(serializer.FromJson(c.text, read, error));
        EXPECT_THAT(error, HasSubstr(c.message));
    }
}

// Two limits are tested, one on nested records and a higher one on JSON nesting as such.
TEST(SerializerTest, DeepTextIsRefusedInsteadOfRecursingWithoutBound) {
    // Builds depth records around an innermost {}, which reads as one more Node with default
    // values. nested(200) therefore gives 201 nodes.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += R"({"m_value": 1, "m_next": )";
        text += "{}";
        for (int i = 0; i < depth; ++i) text += "}";
        return text;
    };
    const Serializer serializer;
    std::string error;
    Node shallow;
    ASSERT_TRUE(serializer.FromJson(nested(200), shallow, error)) << error;
    int length = 0;
    // Walks the chain with a plain pointer to count the nodes, the first one being the local
    // record itself.
    for (const Node* n = &shallow; n != nullptr; n = n->m_next.get()) ++length;
    EXPECT_EQ(length, 201);

    Node deep;
    EXPECT_FALSE(serializer.FromJson(nested(1'000), deep, error));
    // 1,000 levels pass the JSON limit of 1024 but exceed the 256 allowed for records, so this
    // message comes from the record limit.
    EXPECT_THAT(error, HasSubstr("records nest deeper than 256 levels"));
    // Text deeper than any reader takes is refused before it is built.
    EXPECT_FALSE(serializer.FromJson(nested(20'000), deep, error));
    // 20,000 levels exceed the JSON limit, so a different message is expected.
    EXPECT_THAT(error, HasSubstr("JSON nested deeper than 1024 levels"));
}

// A value on its own (a remote field's list of records) is written and read as a member is.
TEST(SerializerTest, AValueOfAFieldsKindIsWrittenAndReadOnItsOwn) {
    // An indent of -1 gives text on one line without spaces, which the comparison below relies on.
    const Serializer serializer(Json::Settings{.indent = -1});
    // Describes the vector type itself, which is not a registered record and so cannot be looked
    // up with TypeOf.
    const Reflect::ValueType& type = *Reflect::ValueTypeOf<std::vector<Inner>>();
    const std::vector<Inner> written = {{2, "two"}, {3, "three"}};
    EXPECT_EQ(serializer.ValueToJson(&written, type), R"([{"m_level":2,"m_label":"two"},{"m_level":3,"m_label":"three"}])");

    std::vector<Inner> read;
    std::string error;
    ASSERT_TRUE(serializer.ValueFromTree(nlohmann::json::parse(R"([{"m_level": 5}])"), &read, type, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].m_level, 5);
    // The element is default-constructed before it is filled, so the missing label keeps its
    // default.
    EXPECT_EQ(read[0].m_label, "start");
    EXPECT_FALSE(serializer.ValueFromTree(nlohmann::json::parse(R"([{"m_level": "five"}])"), &read, type, error));
    // There is no enclosing member, so the path begins with the list position.
    EXPECT_THAT(error, HasSubstr("[0].m_level"));
}

// The writer never fails here: it drops or replaces what it cannot store, and logs an error for
// the loop, the deep chain and the unknown classes.
TEST(SerializerTest, WhatCannotBeStoredIsLoggedAndLeftOut) {
    const Serializer serializer;
    // Created before the first write so that it sees the messages. It collects across the whole
    // test, so the checks look for distinct texts.
    Engine::LogCapture log;

    // A loop of pointers is cut where it closes.
    auto first = std::make_shared<Node>();
    auto second = std::make_shared<Node>();
    first->m_value = 1;
    second->m_value = 2;
    first->m_next = second;
    second->m_next = first;
    // The writer goes from first to second and finds first again, so second is written without its
    // m_next.
    EXPECT_EQ(serializer.ToTree(first.get(), TypeOf<Node>()), Tree::parse(R"({"m_value": 1, "m_next": {"m_value": 2}})"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "m_next.m_next points back to a JsonTest.Node"));
    // Breaks the loop; otherwise the two nodes would keep each other alive and never be freed.
    second->m_next.reset();

    // A chain deeper than the reader takes stops where the reader would.
    auto head = std::make_shared<Node>();
    Node* tail = head.get();
    // The assignment yields the new m_next, whose raw pointer becomes the next tail; ownership
    // stays with the chain. With the head this makes 301 nodes, more than the 256 that can be
    // read.
    for (int i = 0; i < 300; ++i) tail = (tail->m_next = std::make_shared<Node>()).get();
    std::string error;
    Node deep;
    // Reading succeeds because the writer already cut the chain to a depth the reader accepts.
    EXPECT_TRUE(serializer.FromJson(serializer.ToJson(*head), deep, error)) << error;
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "nests records deeper than 256 levels"));

    // An object of a class the registry does not know.
    Inventory inventory;
    inventory.m_items = {std::make_shared<Unlisted>()};
    inventory.m_spare = std::make_shared<Unlisted>();
    // The list element becomes null so that later positions would not shift, while the single
    // member is simply omitted.
    EXPECT_EQ(serializer.ToTree(&inventory, TypeOf<Inventory>()), Tree::parse(R"({"m_items": [null]})"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "m_items[0] holds a"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "m_spare holds a"));

    // Text that is not UTF-8 is written with replacement characters, not an exception.
    Sample sample;
    sample.m_text = "bad \xff byte";
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, standing in for the one
    // invalid byte.
    EXPECT_THAT(serializer.ToJson(sample), HasSubstr("bad \xef\xbf\xbd byte"));
}

}  // namespace
}  // namespace Json
