/*
 * Checks a preference store kept in an SQLite file: what is set has to read back in the session
 * and after a reopening, despite damage, locks, a full disk or a killed writer. The fixture gives
 * each test a folder of its own, and a typical test sets values, drops the store, opens another on
 * the same folder and reads. Log lines are captured along the way, since what the store reports,
 * and how often, is part of what is checked. Damaged files and kill points are tables that run
 * through parameterised tests on the same fixture.
 */
#include "platform/data/PreferenceStore.h"

#include "platform/data/Debug.h"
#include "platform/data/SmallDisk.h"
#include "platform/data/Trace.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <thread>
#include <variant>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, the same as an empty file, so a caller
// that must tell them apart checks for existence first.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces whatever the file held. The folder has to exist already, because a stream doesn't
// create one.
void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file through a connection of its own, as another program would.
void ExecOn(const fs::path& file, const char* sql) {
    // SQLite creates the file if it is absent, which the "ForeignSchema" damage relies on: its
    // result is a sound database with the wrong table.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// prefs.db.damaged-YYYYMMDD-HHMMSS, then -N when that name was taken.
bool IsDamagedName(std::string_view name) {
    // Eats the name from the front, piece by piece, and checks only its shape, not whether the
    // digits make a real date. The copy's log, which ends in "-wal", is refused: after the last
    // dash "wal" is left, and that is no number. So a copy and its log count as one.
    constexpr std::string_view prefix = "prefs.db.damaged-";
    if (!name.starts_with(prefix)) return false;
    name.remove_prefix(prefix.size());
    // Consumes the digits only when all `count` of them are there.
    auto digits = [&](std::size_t count) {
        if (name.size() < count) return false;
        for (std::size_t k = 0; k < count; ++k) {
            if (name[k] < '0' || name[k] > '9') return false;
        }
        name.remove_prefix(count);
        return true;
    };
    auto dash = [&] {
        if (name.empty() || name[0] != '-') return false;
        name.remove_prefix(1);
        return true;
    };
    if (!digits(8) || !dash() || !digits(6)) return false;
    if (name.empty()) return true;
    // A dash with nothing after it is no counter.
    if (!dash() || name.empty()) return false;
    // Asks for as many digits as there are characters left, so the whole rest has to be a number:
    // "-12" leaves "12" and passes.
    return digits(name.size());
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates the tests of one process; the process id and the random number
        // separate runs that share the temporary folder. The folder is only cleared here, not
        // made: opening a store creates it, and a test that writes a file first has to create it
        // itself.
        static int counter = 0;
        m_dir = fs::temp_directory_path() /
                ("sandart-prefs-" + std::to_string(getpid()) + "-" + std::to_string(++counter) +
                 "-" + std::to_string(std::random_device{}()));
        fs::remove_all(m_dir);
    }
    void TearDown() override {
        // The overload with an error code doesn't throw, so a folder that can't be removed doesn't
        // fail the test.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // A failed open is recorded but the function goes on and returns null, since a fatal assertion
    // can't be used in a function that returns a value.
    std::unique_ptr<PreferenceStore> OpenStore() {
        std::string error;
        auto store = PreferenceStore::Open(m_dir, error);
        EXPECT_NE(store, nullptr) << error;
        EXPECT_TRUE(error.empty()) << error;
        return store;
    }

    fs::path File() const { return m_dir / "prefs.db"; }

    // The folder is listed in no fixed order, so callers may rely on the number of copies but not
    // on which comes first.
    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            if (IsDamagedName(entry.path().filename().string())) found.push_back(entry.path());
        }
        return found;
    }

    fs::path m_dir;
};

using Value = std::variant<int, float, std::string>;

struct KeyValue {
    std::string key;
    Value value;
};

// The type held in the variant chooses the getter. The defaults passed are values that the table
// of kinds doesn't contain, so a lost key can't pass for a stored one.
void ExpectHolds(const PreferenceStore& store, const KeyValue& kv) {
    SCOPED_TRACE("key \"" + kv.key + "\"");
    EXPECT_TRUE(store.HasKey(kv.key));
    if (const int* i = std::get_if<int>(&kv.value)) {
        EXPECT_EQ(store.GetInt(kv.key, -1), *i);
    } else if (const float* f = std::get_if<float>(&kv.value)) {
        const float got = store.GetFloat(kv.key, -1.0f);
        // NaN equals nothing, itself included, so it needs a test of its own.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got)) << got;
        } else {
            // Compares the bits, because -0.0f == 0.0f is true and would hide a lost sign.
            EXPECT_EQ(std::memcmp(&got, f, sizeof got), 0) << got << " != " << *f;
        }
    } else {
        EXPECT_EQ(store.GetString(kv.key, "default"), std::get<std::string>(kv.value));
    }
}

TEST_F(PreferenceStoreTest, ValuesOfEachKindPersistAcrossReopen) {
    // The values sit at the edges of each kind: the ends of the int range, a float too small for
    // the normal form, infinity, and text that is empty or holds a zero byte. That last string is
    // given its length of 3, as it would otherwise end at the zero.
    const std::vector<KeyValue> values = {
        {"int", 42},
        {"int.min", std::numeric_limits<int>::min()},
        {"int.max", std::numeric_limits<int>::max()},
        {"float", 0.1f},
        {"float.negative.zero", -0.0f},
        {"float.smallest", std::numeric_limits<float>::denorm_min()},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"string", std::string("sable ☀ \"quoted\"")},
        {"string.empty", std::string()},
        {"string.with.nul", std::string("a\0b", 3)},
        {"", 7},  // the empty key is a key like any other
    };
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->FilePath(), File());
        for (const auto& kv : values) {
            // Each value goes through the setter of exactly its own type, with no conversion on
            // the way.
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>) store->SetInt(kv.key, v);
                    else if constexpr (std::is_same_v<T, float>) store->SetFloat(kv.key, v);
                    else store->SetString(kv.key, v);
                },
                kv.value);
        }
        for (const auto& kv : values) ExpectHolds(*store, kv);
    }
    // Starts after the first store has closed, so it hears only the reopening and the reads that
    // follow, which must both be silent.
    LogCapture log;
    auto reopened = OpenStore();
    ASSERT_NE(reopened, nullptr);
    for (const auto& kv : values) ExpectHolds(*reopened, kv);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
}

TEST_F(PreferenceStoreTest, ReadingAnotherKindReturnsTheDefault) {
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        store->SetInt("i", 5);
        store->SetFloat("f", 2.0f);
        store->SetString("s", "7");  // text that looks like a number is still text
        store->SetInt("changed", 1);
        store->SetString("changed", "now text");  // the last set decides the kind
    }
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    // Each flag says whether that getter finds the value. The defaults differ from all the stored
    // values, so getting the default back means the key read as absent.
    struct Case {
        const char* key;
        bool isInt, isFloat, isString;
    };
    LogCapture log;
    for (const Case& c : {Case{"i", true, false, false}, Case{"f", false, true, false},
                          Case{"s", false, false, true}, Case{"changed", false, false, true},
                          Case{"missing", false, false, false}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetInt(c.key, -1) == -1, !c.isInt);
        EXPECT_EQ(store->GetFloat(c.key, -1.0f) == -1.0f, !c.isFloat);
        EXPECT_EQ(store->GetString(c.key, "default") == "default", !c.isString);
    }
    EXPECT_EQ(store->GetString("changed"), "now text");
    // Each key read as another kind is told once, however often it is read; an absent key is not.
    EXPECT_EQ(store->GetInt("s", -1), -1);
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.message);
    const std::string file = File().string();
    // One line per key, for the first wrong getter in the order int, float, string. "i" passes as
    // an int, so its line speaks of the float, and the later read as a string adds none. The
    // others fail at the int already.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "The preference \"i\" in " + file + " holds an integer, not a float; read as absent.",
                         "The preference \"f\" in " + file + " holds a float, not an integer; read as absent.",
                         "The preference \"s\" in " + file + " holds a string, not an integer; read as absent.",
                         "The preference \"changed\" in " + file + " holds a string, not an integer; read as absent.",
                     }));
}

TEST_F(PreferenceStoreTest, AnEmptyFileStartsAfreshWithAWarning) {
    fs::create_directories(File().parent_path());
    WriteFile(File(), "");
    LogCapture log;
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("CoinsCnt"));
    store->SetInt("CoinsCnt", 10);
    // Counted after the set, so the warning comes from the opening alone and the first write adds
    // nothing.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message,
              "The preference store " + File().string() + " is empty (0 bytes); starting with no saved preferences.");
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("CoinsCnt"), 10);
    // The capture is still running, so an unchanged count shows that the second opening had
    // nothing to tell: the file is no longer empty.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(PreferenceStoreTest, DeletesPersistAcrossReopen) {
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        store->SetInt("a", 1);
        store->SetFloat("b", 2.0f);
        store->SetString("c", "3");
        store->DeleteKey("b");
        // Deleting a key that was never set is allowed and changes nothing.
        store->DeleteKey("never.set");
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetFloat("b", -1.0f), -1.0f);
    }
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_TRUE(store->HasKey("c"));
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("c"));
        // Set after everything was deleted. The reopened store must show both, so the two have to
        // reach the file in this order.
        store->SetInt("after", 9);
    }
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 9);
}

TEST_F(PreferenceStoreTest, SetsAndDeletesAreTraced) {
    std::vector<Trace::Json> events;
    auto previous = Trace::SetListener([&](const Trace::Json& e) { events.push_back(e); });
    {
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        store->SetInt("i", 3);
        store->SetFloat("f", 0.1f);
        store->SetString("s", "text");
        store->DeleteKey("i");
        store->DeleteAll();
    }
    // Put back before the checks, as the listener writes into the local `events`.
    Trace::SetListener(std::move(previous));

    // Exactly one event per call: opening and closing the store add none.
    ASSERT_EQ(events.size(), 5u);
    const std::vector<std::pair<std::string, Trace::Json>> expected = {
        {"pref_set", {{"key", "i"}, {"value", 3}}},
        {"pref_set", {{"key", "f"}, {"value", 0.1}}},  // as written, not as widened to double
        {"pref_set", {{"key", "s"}, {"value", "text"}}},
        {"pref_delete", {{"key", "i"}}},
        {"pref_delete_all", Trace::Json::object()},
    };
    for (std::size_t n = 0; n < expected.size(); ++n) {
        Trace::Json fields = events[n];
        EXPECT_EQ(fields["type"], expected[n].first);
        // These fields come with the events whatever the action, and the frame and time aren't
        // fixed by the test. With them gone, whole objects can be compared, which also catches a
        // field too many.
        for (const char* common : {"type", "frame", "time"}) fields.erase(common);
        EXPECT_EQ(fields, expected[n].second) << n;
    }
}

// Each way a file can be damaged, applied to `file` (which may hold a healthy store).
struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
};

const Damage kDamages[] = {
    {"GarbageBytes",
     [](const fs::path& file) {
         // The fixed seed gives the same bytes in each run.
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& b : bytes) b = static_cast<char>(random());
         WriteFile(file, bytes);
         // A log beside the damaged file, so the test can see that it is moved along with it. Left
         // in place, it would lie next to the fresh store under the name SQLite uses for that
         // store's log.
         WriteFile(fs::path(file.string() + "-wal"), "stale log of the damaged file");
     }},
    {"ForeignSchema",
     [](const fs::path& file) { ExecOn(file, "CREATE TABLE prefs (x INTEGER, y INTEGER)"); }},
    {"CorruptPage",
     [](const fs::path& file) {
         {
             // The inner block closes the store before the file is scrambled. SQLite folds its log
             // into the file when the last connection closes, so the rows are in the file by then.
             std::string error;
             auto store = PreferenceStore::Open(file.parent_path(), error);
             ASSERT_NE(store, nullptr) << error;
             for (int i = 0; i < 300; ++i) {
                 // 300 values of 100 characters are 30000 bytes, more than seven pages of 4096, so
                 // the page overwritten below is sure to exist.
                 store->SetString("key" + std::to_string(i), std::string(100, 'v'));
             }
         }
         // Keep the header (page 1) intact; scramble a page of the table.
         std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
         // Byte 8192, where the third page starts when pages are 4096 bytes long.
         f.seekp(4096 * 2);
         const std::string junk(4096, '\x5a');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
     }},
};

class PreferenceStoreDamageTest : public PreferenceStoreTest,
                                  public ::testing::WithParamInterface<Damage> {};

TEST_P(PreferenceStoreDamageTest, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
    // The damages write to the file directly, before any store has made the folder.
    fs::create_directories(m_dir);
    GetParam().apply(File());
    // The file and its log are read before the store opens, because opening moves them away.
    const std::string damagedBytes = ReadFile(File());
    const fs::path wal = File().string() + "-wal";
    const std::string walBytes = fs::exists(wal) ? ReadFile(wal) : std::string();

    {
        LogCapture log;
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, File().string())) << "no error names the file";
        // The "CorruptPage" damage had stored this key, so its absence shows that the new store
        // doesn't start from the old rows.
        EXPECT_FALSE(store->HasKey("key1"));
        store->SetInt("fresh", 11);
    }

    const auto copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    // Compared inside EXPECT_TRUE, so a failure prints the message and not kilobytes of binary
    // data.
    EXPECT_TRUE(ReadFile(copies[0]) == damagedBytes) << "the copy differs from the damaged file";
    if (!walBytes.empty()) {
        EXPECT_EQ(ReadFile(copies[0].string() + "-wal"), walBytes);
    }

    // The second opening must be silent: the damage is told once, and the fresh file is sound.
    LogCapture log;
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("fresh"), 11);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PreferenceStoreDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PreferenceStoreTest, EveryDamagedCopyIsKept) {
    fs::create_directories(m_dir);
    // The two openings may well fall within one second, so the time in the name isn't enough to
    // keep the copies apart.
    for (const char* garbage : {"first damaged file ......", "second damaged file ......"}) {
        // In the second round this overwrites the fresh store that the first round left, so there
        // is a new damaged file to move.
        WriteFile(File(), std::string(garbage) + std::string(600, '#'));
        LogCapture log;
        // The store is dropped at the end of this statement, so the file is closed before the next
        // round writes to it.
        ASSERT_NE(OpenStore(), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    const auto copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(ReadFile(copies[0]) != ReadFile(copies[1])) << "one copy overwrote the other";
}

TEST_F(PreferenceStoreTest, FolderThatCannotBeCreatedFails) {
    fs::create_directories(m_dir);
    WriteFile(m_dir / "file", "a file where a folder should be");
    std::string error;
    // The path leads through a regular file, so the folder can't be made, whatever the user's
    // rights.
    EXPECT_EQ(PreferenceStore::Open(m_dir / "file" / "data", error), nullptr);
    EXPECT_NE(error.find((m_dir / "file" / "data").string()), std::string::npos) << error;
}

TEST_F(PreferenceStoreTest, FailedWriteIsLoggedAndTheValueKeptForTheSession) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->SetInt("k", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock at once, without writing anything, so the store's next write is
    // turned away while this transaction is open.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        store->SetInt("k", 2);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"k\"")) << "no error names the key";
        EXPECT_TRUE(log.Contains(LogLevel::Error, File().string()));
        // The file still holds 1 at this point; the 2 lives in the store's memory.
        EXPECT_EQ(store->GetInt("k"), 2);
    }
    // Gives the lock back, so the next set can reach the file.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    LogCapture log;
    store->SetInt("k", 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    store.reset();
    store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("k"), 3);
}

// A store played for a long time must not fill a small disk with its write-ahead log: two
// hundred levels' writes (the user's record twice and the end screen's credit, as a level
// does) on a disk of 200 KB, of which the -shm index beside the log takes 32 KB.
TEST_F(PreferenceStoreTest, TwoHundredLevelsOfWritesFitASmallDisk) {
    // Declared before the store, so the store is destroyed first and does its last writes while
    // the small disk is still in place. The record alone comes to 2 * 200 * 1500 = 600000 bytes,
    // several times the room, so the log has to be folded in and reused as the levels go by.
    StorageTesting::SmallDisk disk(168 * 1024);
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    const std::string record(1500, 'r');  // about a user record's size
    LogCapture log;
    for (int level = 0; level < 200; ++level) {
        store->SetString("user", record + std::to_string(level));
        store->SetInts({{"CoinsCnt", 10 * level}, {"CoinsPaidLevel", level}});
        store->SetString("user", record + std::to_string(level + 1));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().front().message);
    EXPECT_EQ(store->UnsavedReason(), "");
    // Measured while the store is open, since SQLite removes the log when the last connection
    // closes.
    EXPECT_LE(fs::file_size(m_dir / "prefs.db-wal"), 64u * 1024u);
    store.reset();
    store = OpenStore();
    ASSERT_NE(store, nullptr);
    // The last level is 199, and its second write of the record carries the number after it.
    EXPECT_EQ(store->GetString("user"), record + "200");
    EXPECT_EQ(store->GetInt("CoinsPaidLevel"), 199);
}

// Folding the log in syncs the file, and a level's frames hold the writes: a write must not
// wait for the fold. The log is still folded in, by the store's own thread.
TEST_F(PreferenceStoreTest, WritesLeaveTheFoldOfTheLogToAnotherThread) {
    StorageTesting::SmallDisk disk;
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    const auto writer = std::this_thread::get_id();
    // Counts the syncs of the file made by the given thread or, with `byIt` false, by all the
    // other threads together.
    auto syncsBy = [](std::thread::id thread, bool byIt) {
        const auto threads = StorageTesting::SmallDisk::Syncs("/prefs.db");
        return std::count_if(threads.begin(), threads.end(), [&](auto t) { return (t == thread) == byIt; });
    };
    // The opening may sync on this thread, so its count is the base that the writes must not
    // raise.
    const auto opening = syncsBy(writer, true);
    for (int i = 0; i < 10; ++i) store->SetInt("coins", i);  // a page of the log each
    EXPECT_EQ(syncsBy(writer, true), opening);

    // The other thread folds the log in its own time, so the test polls for it. After ten seconds
    // it gives up, and the check below fails instead of the test hanging.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (syncsBy(writer, false) == 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(syncsBy(writer, false), 0) << "the log was not folded in";
    store.reset();
    store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("coins"), 9);
}

// A full disk fails the writes, not the game: the values hold for the session, and once there
// is room the next write that succeeds (or a flush) writes them too, in one commit.
TEST_F(PreferenceStoreTest, AFullDiskKeepsTheValuesAndTheNextGoodWriteWritesThemToo) {
    struct Way {
        const char* what;
        std::function<void(PreferenceStore&)> use;
    };
    const Way ways[] = {
        {"a later write", [](PreferenceStore& store) { store.SetInt("later", 1); }},
        {"a flush", [](PreferenceStore& store) { store.Flush(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Both ways run in the same folder, so the second has to start without the file of the
        // first.
        fs::remove_all(m_dir);
        StorageTesting::SmallDisk disk;
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        // Stored while there is room, so the row is in the file when its deletion fails later. The
        // key must still read as absent, and stay so after the reopening.
        store->SetInt("gone", 1);
        store->SetString("record", "first");
        const std::string big(8192, 'x');  // pages the file does not have yet
        disk.Fill();
        {
            LogCapture log;
            store->SetString("record", big);
            // Two keys in one call, which fails as one: the three calls give three errors, not
            // four.
            store->SetInts({{"CoinsCnt", 30}, {"CoinsPaidLevel", 2}});
            store->DeleteKey("gone");
            EXPECT_EQ(log.Count(LogLevel::Error), 3);
            EXPECT_TRUE(log.Contains(LogLevel::Error, "\"record\"")) << "no error names the key";
            EXPECT_NE(store->UnsavedReason().find("full"), std::string::npos) << store->UnsavedReason();
            EXPECT_EQ(store->GetString("record"), big);
            EXPECT_EQ(store->GetInt("CoinsCnt"), 30);
            EXPECT_FALSE(store->HasKey("gone"));
        }
        // Room alone writes nothing; it takes the use below to send the waiting values. The later
        // write sets a key that has nothing to do with them.
        disk.Free();
        LogCapture log;
        way.use(*store);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(store->UnsavedReason(), "");
        // From here on the values can only come from the file, no longer from the memory of the
        // store that failed to write them.
        store.reset();
        store = OpenStore();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetString("record"), big);
        EXPECT_EQ(store->GetInt("CoinsCnt"), 30);
        EXPECT_EQ(store->GetInt("CoinsPaidLevel"), 2);
        EXPECT_FALSE(store->HasKey("gone"));
    }
}

TEST_F(PreferenceStoreTest, FlushKeepsValues) {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->Flush();  // nothing written yet
    store->SetString("s", "kept");
    LogCapture log;
    store->Flush();
    EXPECT_TRUE(log.Lines().empty());
    store.reset();
    EXPECT_EQ(OpenStore()->GetString("s"), "kept");
}

// The crash test: a child writes a burst of values, reporting each completed step on a
// pipe, and is killed mid-burst. Every reported value must be there after reopening.
struct KillPoint {
    int afterLines;  // reported steps to read before the kill
    int delayUs;     // extra wait before the kill, to land in other places
};

class PreferenceStoreCrashTest : public PreferenceStoreTest,
                                 public ::testing::WithParamInterface<KillPoint> {};

constexpr int kBurst = 200000;  // far more than any kill point reaches

// The value follows from the index (0 gives 1, 5 gives 16), so the parent can check any key
// without hearing its value from the child. It is never -1, the default used for a missing key.
int ValueFor(int i) { return i * 3 + 1; }

// Runs in the forked child and must not return into the test framework, which would go on with the
// tests a second time. `_exit` also skips the cleanup that belongs to the parent.
[[noreturn]] void RunChild(const fs::path& dir, int reportFd) {
    std::string error;
    auto store = PreferenceStore::Open(dir, error);
    if (!store) _exit(2);
    for (int i = 0; i < kBurst; ++i) {
        store->SetInt("k" + std::to_string(i), ValueFor(i));
        store->SetInt("counter", i);
        // The report is sent only after both sets have returned, so each line is a promise that
        // the step is kept. `write` has no buffer in this process, so a kill can't hold back a
        // line already written.
        const std::string line = std::to_string(i) + "\n";
        if (write(reportFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            _exit(3);
        }
    }
    _exit(0);
}

TEST_P(PreferenceStoreCrashTest, KilledWriterLosesNothingItReported) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The parent has no store open at this point, as an SQLite connection must not be carried
    // across a fork. It opens its own only once the child is dead.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        RunChild(m_dir, fds[1]);
    }
    // While the parent held the writing end as well, the pipe would never report its end, and the
    // reading after the kill would wait for ever.
    close(fds[1]);

    // Reads reported steps; the last complete line is the last step the child finished.
    int lines = 0;
    int lastReported = -1;
    // Holds a line cut in two by the end of a read: "58\n5" reports 58 and keeps "5" until the
    // rest arrives. A line without its end is never counted.
    std::string pending;
    auto readSome = [&]() {
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        for (ssize_t k = 0; k < n; ++k) {
            if (buffer[k] != '\n') {
                pending += buffer[k];
                continue;
            }
            lastReported = std::stoi(pending);
            pending.clear();
            ++lines;
        }
        // Zero means the pipe has ended and a negative count an error; both stop the loops below.
        return n > 0;
    };
    // One read may bring more lines than asked for, so `afterLines` is a minimum. With 0 nothing
    // is read and the delay alone decides when the kill lands.
    while (lines < GetParam().afterLines && readSome()) {
    }
    std::this_thread::sleep_for(std::chrono::microseconds(GetParam().delayUs));
    // A signal to a child that has already ended but was not yet waited for succeeds too, so only
    // the status checked below proves that the kill ended it.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Takes in the lines that were still in the pipe when the child died. Without them
    // `lastReported` would be too low and the upper bound on the counter could fail.
    while (readSome()) {
    }
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended before the kill, status " << status;
    ASSERT_GE(lines, GetParam().afterLines);

    LogCapture log;
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    // Killed before its first write, the writer may leave the file SQLite made, 0 bytes long: that is told.
    const bool toldEmpty = log.Lines().size() == 1 && log.Contains(LogLevel::Warning, "is empty (0 bytes)");
    EXPECT_TRUE(log.Lines().empty() || (lastReported < 0 && toldEmpty)) << log.Lines().front().message;
    // A kill in the middle of a write is no damage: the store has to recover the file in place,
    // not move it aside.
    EXPECT_TRUE(DamagedCopies().empty());

    // "counter" is set after "k<i>", so it may be one step past the last report.
    const int counter = store->GetInt("counter", -1);
    // Killed after setting the counter to 5 but before reporting it, the child leaves a counter of
    // 5 and a last report of 4.
    EXPECT_GE(counter, lastReported);
    EXPECT_LE(counter, lastReported + 1);
    // The key of a step is set before its counter, so all the keys up to the counter must be
    // there. With a counter of -1 no step was finished and nothing is checked.
    for (int i = 0; i <= counter; ++i) {
        ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), ValueFor(i)) << "k" << i;
    }
    // The key one past the counter may exist, if the kill fell between the two sets of that step.
    // Two past it is the first that can't.
    EXPECT_FALSE(store->HasKey("k" + std::to_string(counter + 2)));

    // The reopened store takes writes and survives another reopen.
    store->SetInt("after", 1);
    store.reset();
    LogCapture again;
    store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("after"), 1);
    EXPECT_TRUE(again.Lines().empty());
}

// The points range from a kill that waits for no report to one after thousands of steps, and the
// delays move it within a step. The names read like "After60Lines150Us", as the framework wants
// them unique and made of plain letters and digits.
INSTANTIATE_TEST_SUITE_P(KillPoints, PreferenceStoreCrashTest,
                         ::testing::Values(KillPoint{0, 3000}, KillPoint{1, 0},
                                           KillPoint{60, 150}, KillPoint{700, 0},
                                           KillPoint{3000, 40}),
                         [](const auto& testInfo) {
                             return "After" + std::to_string(testInfo.param.afterLines) + "Lines" +
                                    std::to_string(testInfo.param.delayUs) + "Us";
                         });

}  // namespace
}  // namespace Engine
