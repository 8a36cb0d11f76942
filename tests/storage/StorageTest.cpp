// Data models stored as JSON text: the first and later loads, the stored form (nulls left out,
// "$type" on interface lists, reactive values), texts of other shapes, and damaged texts.
#include "storage/DataModelFixture.h"

#include "meta/core/model/DataModel.h"
#include "platform/data/Debug.h"
#include "platform/engine/scene/Runtime.h"
#include "storage/CrossPlatformKey.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using StorageTesting::DataModels;
using StorageTesting::TempDataDir;

// The virtual destructor makes the type polymorphic, which the dynamic_casts below need. A list of
// these cannot tell from its declared type which class to make, so each stored element carries a
// "$type".
struct IGem {
    virtual ~IGem() = default;
};
// The first test stores 12 carats, so a value read back cannot be mistaken for the default 1.
struct Ruby : IGem {
    int m_carats = 1;
};
struct Opal : IGem {
    std::string m_colour = "white";
};
// One member for each form a record can store: an optional, a text left out when empty, a plain
// number, a reactive value and a list of an interface. The defaults (count 3, level 0, the rest
// empty) are what the tests expect wherever a text says nothing.
struct Chest {
    std::optional<std::string> m_note;  // null until set
    std::string m_label;                // left out while empty
    int m_count = 3;
    Rx::ReactiveProperty<int> m_level{0};
    std::vector<std::shared_ptr<IGem>> m_gems;
};
// Adds nothing to the base; it exists to have a type of its own, whose registered name becomes the
// storage key.
class ChestModel : public Zarvo::Meta::Core::Model::DataModel<Chest> {};

// Name and assembly together form the "$type" text, as in "StorageTest.Ruby, Tests". OmitWhenEmpty
// applies to the field just before it, m_label. The fields are written in the order given here,
// and the first test compares the whole text, so moving one changes what it expects.
const bool registered = Reflect::Register<IGem>("StorageTest.IGem").Assembly("Tests") &&
                        Reflect::Register<Ruby>("StorageTest.Ruby").Assembly("Tests").Base<IGem>().Field("m_carats", &Ruby::m_carats) &&
                        Reflect::Register<Opal>("StorageTest.Opal").Assembly("Tests").Base<IGem>().Field("m_colour", &Opal::m_colour) &&
                        Reflect::Register<Chest>("StorageTest.Chest")
                            .Field("m_note", &Chest::m_note)
                            .Field("m_label", &Chest::m_label)
                            .OmitWhenEmpty()
                            .Field("m_count", &Chest::m_count)
                            .Field("m_level", &Chest::m_level)
                            .Field("m_gems", &Chest::m_gems) &&
                        Reflect::Register<ChestModel>("StorageTest.ChestModel").Base<Zarvo::Meta::Core::Model::DataModel<>>();

// The models are stored under their registered name, so this must stay equal to the name given to
// ChestModel above.
const std::string kKey = "StorageTest.ChestModel";

// Two runtimes made on the same folder, one after the other, share its stored preferences.
Engine::RuntimeOptions On(const TempDataDir& data) {
    Engine::RuntimeOptions options;
    options.dataDir = data.Path();
    return options;
}

// Runs a new loading command of the chest; its result.
bool LoadResult(const std::shared_ptr<ChestModel>& chest) {
    // Stays false if the command does not complete. The handler is added before Execute because
    // completion is expected within that call; the result is read straight after it, with no frame
    // run between.
    bool result = false;
    auto command = chest->GetLoader();
    Zarvo::Core::Commands::AddCompletedHandler(*command, [&result](Zarvo::Core::Commands::ICommand&, bool r) { result = r; });
    command->Execute();
    return result;
}

// Two launches on one data folder. The first finds nothing stored, writes the default record and
// then saves a changed one; the block's end closes its runtime. The second reads that record with
// a new runtime, container and model.
TEST(Storage, TheFirstLaunchStoresTheDefaultRecordAndALaterOneReadsWhatWasSaved) {
    TempDataDir data;
    std::string firstText;
    {
        Engine::Runtime runtime(On(data));
        auto models = DataModels::With<ChestModel>();
        auto chest = models->Container().Resolve<ChestModel>();
        // False before the load, true once the load has found nothing stored and written the
        // defaults, and false again in the second launch, where a record is found.
        EXPECT_FALSE(chest->JustCreate());
        EXPECT_TRUE(LoadResult(chest));
        EXPECT_TRUE(chest->JustCreate());
        // Nulls and the empty label are left out; the reactive value is an object.
        EXPECT_EQ(Engine::PlayerPrefs::GetString(kKey),
                  "{\n  \"m_count\": 3,\n  \"m_level\": {\n    \"Value\": 0,\n    \"HasValue\": true\n  },\n"
                  "  \"m_gems\": []\n}");
        chest->Data().m_note = "for the king";
        chest->Data().m_label = "oak";
        chest->Data().m_level.SetValue(7);
        auto ruby = std::make_shared<Ruby>();
        ruby->m_carats = 12;
        chest->Data().m_gems = {ruby, std::make_shared<Opal>()};
        chest->Save();
        firstText = Engine::PlayerPrefs::GetString(kKey);
    }
    // Nothing in memory is carried over from the first launch, so the values checked below can
    // only come from the data folder.
    Engine::Runtime runtime(On(data));
    auto models = DataModels::With<ChestModel>();
    auto chest = models->Container().Resolve<ChestModel>();
    EXPECT_TRUE(LoadResult(chest));
    EXPECT_FALSE(chest->JustCreate());
    const Chest& read = chest->Data();
    EXPECT_EQ(read.m_note, "for the king");
    EXPECT_EQ(read.m_label, "oak");
    EXPECT_EQ(read.m_level.Value(), 7);
    ASSERT_EQ(read.m_gems.size(), 2u);
    // An assert, not an expectation, because the next line reads through the same cast.
    ASSERT_NE(dynamic_cast<Ruby*>(read.m_gems[0].get()), nullptr);
    EXPECT_EQ(dynamic_cast<Ruby*>(read.m_gems[0].get())->m_carats, 12);
    EXPECT_NE(dynamic_cast<Opal*>(read.m_gems[1].get()), nullptr);
    EXPECT_NE(firstText.find("\"$type\": \"StorageTest.Ruby, Tests\""), std::string::npos) << firstText;
    // Read back, the record writes the same text.
    chest->Save();
    EXPECT_EQ(Engine::PlayerPrefs::GetString(kKey), firstText);
}

// Texts another version of the record may have left: each loads into a fresh record.
TEST(Storage, OtherShapesOfTheRecordLoadWithTheRecordsDefaultsForWhatIsMissing) {
    struct Case {
        const char* what;
        const char* text;
        int count;
        int level;
        std::optional<std::string> note;
        std::size_t gems;
    };
    // For example, the text with only m_note gives the note "kept" and leaves count 3, level 0 and
    // no gems. In the first row m_colour is no member of the chest and is passed over without
    // failing the load.
    const std::vector<Case> cases = {
        {"an extra member", R"({"m_count": 5, "m_colour": "red", "m_level": {"Value": 2, "HasValue": true}})", 5, 2, {}, 0},
        {"missing members", R"({"m_note": "kept"})", 3, 0, "kept", 0},
        {"an explicit null", R"({"m_note": null, "m_count": 4})", 4, 0, {}, 0},
        {"a reactive value without HasValue", R"({"m_level": {"Value": 9}})", 3, 9, {}, 0},
        {"an interface list", R"({"m_gems": [{"$type": "StorageTest.Opal, Tests"}, {"$type": "StorageTest.Ruby, Tests"}]})", 3,
         0, {}, 2},
    };
    TempDataDir data;
    Engine::Runtime runtime(On(data));
    for (const Case& c : cases) {
        // A new container for each row gives a new model; with a shared one, a value from an
        // earlier row could stand where a default is expected.
        auto models = DataModels::With<ChestModel>();
        auto chest = models->Container().Resolve<ChestModel>();
        Engine::PlayerPrefs::SetString(kKey, c.text);
        EXPECT_TRUE(LoadResult(chest)) << c.what;
        EXPECT_EQ(chest->Data().m_count, c.count) << c.what;
        EXPECT_EQ(chest->Data().m_level.Value(), c.level) << c.what;
        EXPECT_EQ(chest->Data().m_note, c.note) << c.what;
        EXPECT_EQ(chest->Data().m_gems.size(), c.gems) << c.what;
    }
}

// For each damaged text the load fails with one logged error, the text is moved aside under its
// own key, and the model keeps its defaults. After a save the record loads again, so one bad text
// does not block later launches.
TEST(Storage, ADamagedTextIsLoggedKeptAsideAndLeavesTheDefaultRecord) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // The two size rows each pass one limit. The nested text is 100,000 levels deep against 1024
    // allowed, yet at about 200,000 characters it stays under 1 MiB. The long note has 1,048,576
    // letters, exactly 1 MiB, so the JSON around them takes the text over.
    const std::vector<Case> cases = {
        {"cut short", R"({"m_count": 5, "m_gems": [)", "malformed JSON"},
        {"nested too deep", R"({"m_gems": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}",
         "JSON nested deeper than 1024 levels, the most this game reads"},
        {"too long", R"({"m_note": ")" + std::string(std::size_t{1} << 20, 'x') + "\"}",
         "more than 1 MiB, the most a stored record may hold"},
        {"a member of another kind", R"({"m_count": "five"})", "m_count: expected a whole number, found the text \"five\""},
        {"an unknown class", R"({"m_gems": [{"$type": "StorageTest.Pearl, Tests"}]})",
         "m_gems[0]: \"$type\" names an unknown class 'StorageTest.Pearl'"},
        {"not an object", "[1, 2]", "expected an object (StorageTest.Chest)"},
    };
    TempDataDir data;
    Engine::Runtime runtime(On(data));
    for (const Case& c : cases) {
        auto models = DataModels::With<ChestModel>();
        auto chest = models->Container().Resolve<ChestModel>();
        // Set beforehand so that the false checked after the load shows that the failed load
        // cleared it.
        chest->SetJustCreate(true);
        Engine::PlayerPrefs::SetString(kKey, c.text);
        // Opened just before the load, so its first line is the load's own error and the count
        // takes in nothing from the setup.
        Engine::LogCapture log;
        EXPECT_FALSE(LoadResult(chest)) << c.what;
        EXPECT_FALSE(chest->JustCreate()) << c.what;
        EXPECT_EQ(chest->Data().m_count, 3) << c.what;
        // Must stop the test when it fails, since the next line takes the first captured message.
        ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1) << c.what;
        const std::string& line = log.Lines().front().message;
        // The name appears twice because the first is the model's type and the second its key,
        // which are the same text here.
        const std::string head = "Error on load StorageTest.ChestModel by key 'StorageTest.ChestModel': ";
        EXPECT_EQ(line.substr(0, head.size()), head) << line;
        EXPECT_NE(line.find(c.message), std::string::npos) << line;
        EXPECT_TRUE(line.ends_with("\r\n   at Zarvo.Storage.Storage.Load(StorageTest.Chest)")) << line;
        // The owners' next save writes the default record; the damaged text stays aside.
        chest->Save();
        // The save above wrote only the model's own key, so the damaged text is still there
        // unchanged, and the load after this reads the default record.
        EXPECT_EQ(Engine::PlayerPrefs::GetString(Zarvo::Storage::Storage::DamagedKey(kKey)), c.text) << c.what;
        EXPECT_TRUE(LoadResult(chest)) << c.what;
    }
}

// The kept text sits in the player's data under this key, whichever build wrote it.
TEST(Storage, ADamagedUserRecordIsKeptUnderTheUsersKeyWithDamaged) {
    TempDataDir data;
    Engine::Runtime runtime(On(data));
    StorageTesting::User user;
    const std::string key = Zarvo::Storage::IPersistenceExtensions::GetDefaultSaveKey(user);
    const std::string damaged = R"({"Items": [)";
    Engine::PlayerPrefs::SetString(key, damaged);
    Engine::LogCapture log;
    Zarvo::Storage::Storage storage;
    // Calls the storage directly, with no container or load command: setting the text aside is the
    // storage's own work.
    storage.Load(user, key);
    // The key is spelled out, not built with DamagedKey, so a change to the user's key or to the
    // suffix fails here instead of passing unnoticed.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("Zarvo.Meta.Core.Model.User.User.damaged"), damaged);
}

// Until a load has run (the boot's data step skipped it, or it has not come yet) a model holds
// its default record, which a save would write over the stored one. A load that failed has
// run: the unreadable text is aside, and the owners' saves go on (above).
TEST(Storage, AModelIsNotSavedBeforeALoadHasRun) {
    TempDataDir data;
    Engine::Runtime runtime(On(data));
    auto models = DataModels::With<ChestModel>();
    auto chest = models->Container().Resolve<ChestModel>();
    // A count of 9 differs from the default 3, so a save that went through too early would show in
    // the stored text.
    const std::string stored = R"({"m_count": 9})";
    Engine::PlayerPrefs::SetString(kKey, stored);
    {
        Engine::LogCapture log;
        // A refused save gives back null and logs an error, and the stored text is left as it was.
        EXPECT_EQ(chest->Save(), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The data model StorageTest.ChestModel is not saved")) << log.Lines().size();
    }
    EXPECT_EQ(Engine::PlayerPrefs::GetString(kKey), stored);
    EXPECT_TRUE(LoadResult(chest));
    chest->Data().m_count = 10;
    // The same call is accepted now that a load has run: the model took over the stored 9, and 10
    // is written in its place.
    EXPECT_NE(chest->Save(), nullptr);
    EXPECT_NE(Engine::PlayerPrefs::GetString(kKey).find("\"m_count\": 10"), std::string::npos);
}

// LinuxPlayer stands for the platforms that are neither phone and gets the iOS key, so that key is
// the fallback and not a match on the iPhone.
TEST(CrossPlatformKey, AndroidGetsTheAndroidKeyAndEveryOtherPlatformTheIosKey) {
    for (const auto& [platform, key] : std::vector<std::pair<std::string, std::string>>{
             {"Android", "and-1"}, {"IPhonePlayer", "ios-1"}, {"LinuxPlayer", "ios-1"}}) {
        Engine::RuntimeOptions options;
        options.device.platform = platform;
        // The key object is given only the two texts and takes the platform from the current
        // runtime, so a runtime with that platform has to exist before GetKey is called.
        Engine::Runtime runtime(options);
        EXPECT_EQ(CrossPlatformKey("and-1", "ios-1").GetKey(), key) << platform;
    }
}

}  // namespace
