#include "platform/data/PreferenceStore.h"

#include "platform/data/Debug.h"
#include "platform/data/Trace.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace Engine {
namespace {

constexpr const char* kFileName = "prefs.db";
// Another process briefly holding the lock (e.g. a second game instance) should not
// fail a write at once, but the main thread must not stall for long either.
constexpr int kBusyTimeoutMs = 200;
constexpr const char* kKeptHint =
    "The change holds for this session and is written with the next write that succeeds; check "
    "that the disk has free space and the file can be written.";
// The write-ahead log is folded into the file once it holds this many pages, and cut back to
// this size when it starts over: a store of a few pages must not fill a small disk with its log.
constexpr int kCheckpointPages = 8;
constexpr int kLogLimitBytes = 64 * 1024;
// Past this many pages the writing thread folds the log in itself, so writes faster than the
// store's thread can fold still leave the log within kLogLimitBytes (a commit adds a few pages).
constexpr int kMostPages = 12;

// An empty string_view may carry a null pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                             static_cast<int>(text.size()), SQLITE_STATIC);
}

// The shortest decimal that reads back as the float, so the trace shows 0.1, not 0.10000000149.
double TraceNumber(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = value;
    std::from_chars(buffer, written.ptr, shortest);
    return shortest;
}

// A file that is no database, or whose pages or schema cannot be read, is damaged;
// anything else (permissions, locks, I/O, memory) is not the file's fault and leaves it alone.
bool IsDamage(int code, bool schemaStep) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
           (schemaStep && primary == SQLITE_ERROR);
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return std::filesystem::path(file.string() + std::string(suffix));
}

constexpr std::string_view kCompanions[] = {"-wal", "-shm"};

bool AnyExists(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return true;
    for (auto suffix : kCompanions) {
        if (std::filesystem::exists(WithSuffix(file, suffix), ec)) return true;
    }
    return false;
}

// Moves the file and its -wal/-shm aside under one free name, keeping them paired so the
// copy can still be opened for recovery. The fresh store would delete a -wal left behind,
// so failing to move it fails the whole move.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo,
               std::string& error) {
    const std::string base = file.string() + ".damaged-" + TimeStamp();
    movedTo = base;
    for (int n = 2; AnyExists(movedTo); ++n) movedTo = base + "-" + std::to_string(n);

    std::error_code ec;
    std::filesystem::rename(file, movedTo, ec);
    if (ec) {
        error = "cannot rename it to " + movedTo.string() + ": " + ec.message();
        return false;
    }
    for (auto suffix : kCompanions) {
        const auto companion = WithSuffix(file, suffix);
        if (!std::filesystem::exists(companion, ec)) continue;
        std::filesystem::rename(companion, WithSuffix(movedTo, suffix), ec);
        if (ec) {
            error = "cannot move " + companion.string() + " aside: " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

void PreferenceStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// Folds the log into the file from a connection and a thread of its own: SQLite lets one
// connection checkpoint while another writes, so the fold's fsync never holds up a write. Like
// SQLite's own automatic checkpoint it says nothing when a fold fails: the writer's bound on the
// log still holds, and Flush says why.
class PreferenceStore::Checkpointer {
public:
    // The connection and the thread start with the store, so a level's frames never wait for
    // either. The connection opens here, through the file layer the store's own uses.
    explicit Checkpointer(const std::filesystem::path& file) : m_db(OpenConnection(file)), m_thread([this] { Run(); }) {}

    ~Checkpointer() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void Request() {
        {
            std::lock_guard lock(m_mutex);
            m_requested = true;
        }
        m_wake.notify_one();
    }

    // Waits out a fold in progress, so one on the caller's connection is not refused as busy.
    std::unique_lock<std::mutex> Hold() { return std::unique_lock(m_folding); }

private:
    static Database OpenConnection(const std::filesystem::path& file) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        Database db(raw);
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        // The store's own connection folds the log in and removes it when it closes.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return db;
    }

    void Run() {
        sqlite3* raw = m_db.get();
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_requested || m_stopping; });
            if (m_stopping) return;
            m_requested = false;
            lock.unlock();
            {
                const std::lock_guard folding(m_folding);
                // A connection finds the log only by reading the file.
                sqlite3_exec(raw, "PRAGMA schema_version", nullptr, nullptr, nullptr);
                sqlite3_wal_checkpoint_v2(raw, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            }
            lock.lock();
        }
    }

    const Database m_db;  // used by the thread only, once it has started
    std::mutex m_mutex;  // guards m_requested and m_stopping
    std::condition_variable m_wake;
    bool m_requested = false;
    bool m_stopping = false;
    std::mutex m_folding;  // held while the thread's connection folds the log
    std::thread m_thread;
};

PreferenceStore::PreferenceStore(std::filesystem::path file) : m_file(std::move(file)) {}

PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& dataDir,
                                                       std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        error = "cannot create the data folder " + dataDir.string() + ": " + ec.message();
        return nullptr;
    }
    const auto file = dataDir / kFileName;
    // SQLite takes an empty file for a new store; one that was there and lost its bytes is worth a word.
    if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 && !ec) {
        Debug::LogWarning("The preference store {} is empty (0 bytes); starting with no saved preferences.",
                          file.string());
    }

    std::unique_ptr<PreferenceStore> store(new PreferenceStore(file));
    ConnectResult result = store->Connect();
    if (result.status == ConnectStatus::Damaged) {
        store.reset();  // the file must be closed before it is moved
        std::filesystem::path movedTo;
        std::string moveError;
        if (!MoveAside(file, movedTo, moveError)) {
            error = "the preference store " + file.string() + " is damaged (" + result.reason +
                    ") and " + moveError;
            return nullptr;
        }
        Debug::LogError(
            "The preference store {} is damaged ({}); moved it aside to {} and started an "
            "empty one.",
            file.string(), result.reason, movedTo.string());
        store.reset(new PreferenceStore(file));
        result = store->Connect();
    }
    if (result.status != ConnectStatus::Ok) {
        error = "cannot open the preference store " + file.string() + ": " + result.reason;
        return nullptr;
    }
    return store;
}

PreferenceStore::ConnectResult PreferenceStore::Connect() {
    sqlite3* raw = nullptr;
    const int openCode = sqlite3_open_v2(m_file.c_str(), &raw,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    m_db.reset(raw);  // a handle comes back even on failure and must be closed
    if (openCode != SQLITE_OK) {
        return {ConnectStatus::Failed, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(openCode)};
    }
    sqlite3* db = m_db.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    auto failure = [db](int code, bool schemaStep) -> ConnectResult {
        return {IsDamage(code, schemaStep) ? ConnectStatus::Damaged : ConnectStatus::Failed,
                sqlite3_errmsg(db)};
    };
    auto prepare = [db](const char* sql, Statement& out) {
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement,
                                            nullptr);
        out.reset(statement);
        return code;
    };

    // Until the file has passed every check, leave it as found so a damaged one is moved
    // aside unchanged: no checkpoint on close (which would fold or delete its -wal) and no
    // journal mode switch (which rewrites the header).
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The store is small, so checking it at every start costs little.
    Statement check;
    int code = prepare("PRAGMA quick_check(1)", check);
    if (code != SQLITE_OK) return failure(code, false);
    code = sqlite3_step(check.get());
    if (code != SQLITE_ROW) return failure(code, false);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict == nullptr || std::string_view(verdict) != "ok") {
        std::string reason = std::string("integrity check: ") + (verdict ? verdict : "no answer");
        std::replace(reason.begin(), reason.end(), '\n', ' ');  // keep it one log line
        return {ConnectStatus::Damaged, std::move(reason)};
    }
    check.reset();

    // No declared type on `value`: SQLite keeps each value's kind (INTEGER, REAL, TEXT)
    // as written, and that kind is the preference's kind.
    code = sqlite3_exec(db,
                        "CREATE TABLE IF NOT EXISTS prefs ("
                        "key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                        nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return failure(code, true);

    if ((code = prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                        "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                        m_upsert)) != SQLITE_OK ||
        (code = prepare("DELETE FROM prefs WHERE key = ?1", m_delete)) != SQLITE_OK ||
        (code = prepare("DELETE FROM prefs", m_deleteAll)) != SQLITE_OK) {
        return failure(code, true);
    }
    if (ConnectResult loaded = LoadCache(); loaded.status != ConnectStatus::Ok) return loaded;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // WAL with synchronous=NORMAL: a commit is in the -wal file (the OS's cache) when the
    // call returns, so it survives the process being killed at any point. Only a power cut
    // or OS crash can drop the last commits, and even that never corrupts the file.
    Statement journal;
    code = prepare("PRAGMA journal_mode=WAL", journal);
    if (code != SQLITE_OK) return failure(code, false);
    code = sqlite3_step(journal.get());
    if (code != SQLITE_ROW) return failure(code, false);
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
    if (mode == nullptr || std::string_view(mode) != "wal") {
        Debug::LogWarning("The preference store {} cannot use a write-ahead log here (mode {}).",
                          m_file.string(), mode ? mode : "unknown");
    }
    journal.reset();
    code = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return failure(code, false);
    m_checkpointer = std::make_unique<Checkpointer>(m_file);
    sqlite3_wal_hook(db, &PreferenceStore::OnCommit, this);
    const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kLogLimitBytes);
    code = sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return failure(code, false);
    return {ConnectStatus::Ok, {}};
}

int PreferenceStore::OnCommit(void* store, sqlite3* db, const char*, int pages) {
    Checkpointer& checkpointer = *static_cast<PreferenceStore*>(store)->m_checkpointer;
    if (pages >= kMostPages) {
        const auto held = checkpointer.Hold();
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pages >= kCheckpointPages) {
        checkpointer.Request();
    }
    return SQLITE_OK;  // the commit has happened whatever the fold did
}

PreferenceStore::ConnectResult PreferenceStore::LoadCache() {
    sqlite3* db = m_db.get();
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &raw, nullptr);
    Statement select(raw);
    if (code != SQLITE_OK) {
        return {IsDamage(code, true) ? ConnectStatus::Damaged : ConnectStatus::Failed,
                sqlite3_errmsg(db)};
    }
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        if (keyText == nullptr) continue;
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
        switch (sqlite3_column_type(raw, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(raw, 1);
                if (v >= std::numeric_limits<std::int32_t>::min() &&
                    v <= std::numeric_limits<std::int32_t>::max()) {
                    m_cache.emplace(std::move(key), static_cast<std::int32_t>(v));
                    continue;
                }
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(raw, 1);
                if (!std::isfinite(v) || std::fabs(v) <= std::numeric_limits<float>::max()) {
                    m_cache.emplace(std::move(key), static_cast<float>(v));
                    continue;
                }
                break;
            }
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
                m_cache.emplace(std::move(key),
                                std::string(text, static_cast<std::size_t>(
                                                      sqlite3_column_bytes(raw, 1))));
                continue;
            }
            case SQLITE_NULL:
                // SQLite stores a NaN as NULL; only SetFloat can have written it.
                m_cache.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
                continue;
            default: break;
        }
        Debug::LogWarning("The preference \"{}\" in {} holds a value of no known kind; ignored.",
                          key, m_file.string());
    }
    if (code != SQLITE_DONE) {
        return {IsDamage(code, false) ? ConnectStatus::Damaged : ConnectStatus::Failed,
                sqlite3_errmsg(db)};
    }
    return {ConnectStatus::Ok, {}};
}

bool PreferenceStore::RunWrite(sqlite3_stmt* statement, std::string& error) {
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    if (!ok) error = sqlite3_errmsg(m_db.get());
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);  // text was bound without a copy
    return ok;
}

bool PreferenceStore::WriteKey(std::string_view key, std::string& error) {
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        BindText(m_delete.get(), 1, key);
        return RunWrite(m_delete.get(), error);
    }
    // Bound from the cache entry, which outlives the statement's run.
    sqlite3_stmt* s = m_upsert.get();
    BindText(s, 1, it->first);
    std::visit(
        [s](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>) sqlite3_bind_int(s, 2, v);
            else if constexpr (std::is_same_v<T, float>) sqlite3_bind_double(s, 2, v);
            else BindText(s, 2, v);
        },
        it->second);
    return RunWrite(s, error);
}

bool PreferenceStore::Commit(std::span<const std::string_view> keys, std::string& error) {
    sqlite3* db = m_db.get();
    std::vector<std::string_view> writes(keys.begin(), keys.end());
    for (const std::string& key : m_unsaved) {
        if (std::find(writes.begin(), writes.end(), key) == writes.end()) writes.push_back(key);
    }
    // One commit for all of them: keys set together, and values kept from a failed write,
    // reach the file together or not at all.
    const bool grouped = writes.size() > 1;
    bool ok = !grouped || sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) error = sqlite3_errmsg(db);
    // The first failure stops it: SQLite may have rolled the transaction back already.
    for (std::size_t i = 0; ok && i < writes.size(); ++i) ok = WriteKey(writes[i], error);
    if (grouped && ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        ok = false;
    }
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (ok) {
        m_unsaved.clear();
        m_unsavedReason.clear();
    } else {
        for (std::string_view key : keys) m_unsaved.emplace(key);
        m_unsavedReason = error;
    }
    return ok;
}

PreferenceStore::Cache::iterator PreferenceStore::Keep(std::string_view key, Value value) {
    auto it = m_cache.find(key);
    if (it == m_cache.end()) return m_cache.emplace(std::string(key), std::move(value)).first;
    it->second = std::move(value);
    return it;
}

void PreferenceStore::Store(std::string_view key, Value value) {
    const auto it = Keep(key, std::move(value));
    const std::string_view keys[] = {key};
    if (std::string error; !Commit(keys, error)) {
        Debug::LogError("Could not save the preference \"{}\" to {}: {}. {}", it->first,
                        m_file.string(), error, kKeptHint);
    }
    TraceSet(*it);
}

void PreferenceStore::TraceSet(const std::pair<const std::string, Value>& entry) const {
    if (!Trace::IsActive()) return;
    Trace::Json traced = std::visit(
        [](const auto& v) -> Trace::Json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) return TraceNumber(v);
            else return v;
        },
        entry.second);
    Trace::Write("pref_set", {{"key", entry.first}, {"value", std::move(traced)}});
}

void PreferenceStore::SetInt(std::string_view key, int value) { Store(key, value); }

void PreferenceStore::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    std::vector<std::string_view> keys;
    for (const auto& [key, value] : values) {
        Keep(key, value);
        keys.push_back(key);
    }
    if (std::string error; !Commit(keys, error)) {
        Debug::LogError("Could not save the preferences to {}: {}. {}", m_file.string(), error, kKeptHint);
    }
    // Traced once committed, so a trace cut by a kill never shows values the file lacks.
    for (const auto& [key, value] : values) TraceSet(*m_cache.find(key));
}

void PreferenceStore::SetFloat(std::string_view key, float value) { Store(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Store(key, std::string(value));
}

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    auto it = m_cache.find(key);
    return it == m_cache.end() ? nullptr : &it->second;
}

namespace {

const char* KindName(std::size_t index) {
    static const char* const kNames[] = {"an integer", "a float", "a string"};
    return kNames[index];
}

}  // namespace

template <class T>
T PreferenceStore::Read(std::string_view key, T defaultValue) const {
    const Value* v = Find(key);
    if (v == nullptr) return defaultValue;
    if (const T* value = std::get_if<T>(v)) return *value;
    // Said once per key: a getter may be asked every frame.
    if (m_toldWrongKind.emplace(key).second) {
        Debug::LogWarning("The preference \"{}\" in {} holds {}, not {}; read as absent.", key, m_file.string(),
                          KindName(v->index()), KindName(Value(T{}).index()));
    }
    return defaultValue;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return Read<std::int32_t>(key, defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const { return Read<float>(key, defaultValue); }

std::string PreferenceStore::GetString(std::string_view key, std::string defaultValue) const {
    return Read<std::string>(key, std::move(defaultValue));
}

bool PreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PreferenceStore::DeleteKey(std::string_view key) {
    if (auto it = m_cache.find(key); it != m_cache.end()) m_cache.erase(it);
    const std::string_view keys[] = {key};
    if (std::string error; !Commit(keys, error)) {
        Debug::LogError("Could not delete the preference \"{}\" from {}: {}. {}", key,
                        m_file.string(), error, kKeptHint);
    }
    Trace::Write("pref_delete", {{"key", key}});
}

void PreferenceStore::DeleteAll() {
    m_cache.clear();
    if (std::string error; !RunWrite(m_deleteAll.get(), error)) {
        Debug::LogError("Could not delete all preferences from {}: {}. {}", m_file.string(),
                        error, kKeptHint);
    } else {
        m_unsaved.clear();  // nothing is left to write
        m_unsavedReason.clear();
    }
    Trace::Write("pref_delete_all");
}

void PreferenceStore::Flush() {
    if (std::string error; !m_unsaved.empty() && !Commit({}, error)) {
        Debug::LogError("Could not save the preferences to {}: {}. {}", m_file.string(), error, kKeptHint);
    }
    const auto held = m_checkpointer->Hold();
    const int code = sqlite3_wal_checkpoint_v2(m_db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                               nullptr, nullptr);
    // Busy only means a reader is in the way; the next checkpoint picks the rest up.
    if (code != SQLITE_OK && code != SQLITE_BUSY) {
        Debug::LogWarning("Could not fold the write-ahead log into {}: {}.", m_file.string(),
                          sqlite3_errmsg(m_db.get()));
    }
}

}  // namespace Engine
