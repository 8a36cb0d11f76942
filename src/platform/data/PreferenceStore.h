#pragma once
// The persistent key-value preference store: one SQLite file, `<dataDir>/prefs.db`.
// Main thread only; one instance per open file. The write-ahead log is folded into the file
// on a thread of the store's own, so a write never waits for the file's fsync.
//
// Gets read an in-memory cache filled at open and never touch the disk. Every set or
// delete is committed to the file before it returns, so a value that was set survives
// the process being killed at any moment after the call. A key holds one value of one
// kind (int, float or string); reading it as another kind returns the default, with a
// warning the first time for that key.
// A damaged file is moved aside (`prefs.db.damaged-YYYYMMDD-HHMMSS`) with an error in
// the log, and an empty store takes its place so the game still starts; a 0-byte file is
// started afresh with a warning.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class PreferenceStore {
public:
    // Creates the folder if missing. nullptr with `error` only when not even a fresh,
    // empty store can be created there (e.g. the folder cannot be written).
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dataDir,
                                                 std::string& error);

    ~PreferenceStore();  // closes the file; every value set is on disk unless UnsavedReason() says otherwise
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Each set/delete writes the file before returning and emits a trace event
    // ("pref_set" with key and value, "pref_delete" with key, "pref_delete_all").
    // A failed write (a full disk, a lock held too long) is logged as an error; the cache
    // keeps the new state for this session, and the next write that succeeds writes it too,
    // in the same commit.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Several integers in one commit: after a kill the file holds all of them or none.
    void SetInts(std::initializer_list<std::pair<std::string_view, int>> values);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string defaultValue = "") const;

    bool HasKey(std::string_view key) const;  // of any kind
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes what a failed write left unsaved, then folds the write-ahead log into the main
    // file. Never needed for safety; safe to call at any time, e.g. when the game is paused.
    // The log is also folded in whenever it holds a few pages, on the store's thread, and
    // kept to a few tens of kilobytes (by the writing thread when the store's falls behind),
    // so it never outgrows a small store.
    void Flush();

    // Why values set in this session are not in the file yet (SQLite's message for the last
    // failed write); empty while every value is.
    const std::string& UnsavedReason() const { return m_unsavedReason; }

    const std::filesystem::path& FilePath() const { return m_file; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    enum class ConnectStatus { Ok, Damaged, Failed };
    struct ConnectResult {
        ConnectStatus status;
        std::string reason;
    };

    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    class Checkpointer;

    explicit PreferenceStore(std::filesystem::path file);

    ConnectResult Connect();
    ConnectResult LoadCache();
    // After each commit, with the pages the log holds: folds it in on the store's thread once
    // it holds a few, on this one once it holds too many.
    static int OnCommit(void* store, sqlite3* db, const char* name, int pages);
    // Caches, writes and traces one value.
    void Store(std::string_view key, Value value);
    // The cache entry of `key`, now holding `value`.
    Cache::iterator Keep(std::string_view key, Value value);
    // Writes what the cache holds for `keys` (a key it lacks is deleted), and every key a
    // failed write left unsaved, in one commit; false with SQLite's message when it failed,
    // and then `keys` are unsaved too.
    bool Commit(std::span<const std::string_view> keys, std::string& error);
    // The cache's value of `key` written, or `key` deleted when the cache lacks it.
    bool WriteKey(std::string_view key, std::string& error);
    void TraceSet(const std::pair<const std::string, Value>& entry) const;
    // Runs a prepared write once and resets it; false with SQLite's message on failure.
    bool RunWrite(sqlite3_stmt* statement, std::string& error);
    const Value* Find(std::string_view key) const;
    // The value of `key` when it is a T; the default when absent or of another kind.
    template <class T>
    T Read(std::string_view key, T defaultValue) const;

    std::filesystem::path m_file;
    Cache m_cache;
    mutable std::unordered_set<std::string, KeyHash, std::equal_to<>> m_toldWrongKind;
    // Keys whose value (or deletion) is in the cache but not in the file, and why.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> m_unsaved;
    std::string m_unsavedReason;
    // Declared before the statements so they are finalized before the file is closed.
    Database m_db;
    Statement m_upsert;
    Statement m_delete;
    Statement m_deleteAll;
    // Declared after the file's handle: its own connection closes first, so the store's close
    // still folds the log in and removes it.
    std::unique_ptr<Checkpointer> m_checkpointer;
};

}  // namespace Engine
