#pragma once
// A collector client's events waiting for delivery: one SQLite file, oldest first. Every push
// and removal is committed before it returns (write-ahead log, so a killed process keeps what
// was committed and a commit costs no flush to the disk). Main thread only.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Sdk {

class EventQueue {
public:
    struct Entry {
        std::int64_t seq = 0;  // grows with every push, never reused
        std::string event;     // the event's JSON text
    };

    // Creates the file and its folder when missing. nullptr with `error` when it cannot be opened.
    static std::unique_ptr<EventQueue> Open(const std::filesystem::path& file, std::string& error);
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Appends `event`, then drops the oldest entries beyond `limit`, in one commit; `dropped`
    // says how many. False with SQLite's message when nothing was written.
    bool Push(std::string_view event, std::size_t limit, std::size_t& dropped, std::string& error);
    // Up to `count` entries, oldest first.
    std::vector<Entry> Front(std::size_t count, std::string& error) const;
    // Removes every entry up to and including `seq`.
    bool RemoveThrough(std::int64_t seq, std::string& error);

    std::size_t Size() const { return m_size; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    EventQueue() = default;
    bool Execute(const char* sql, std::string& error);
    bool Prepare(const char* sql, Statement& out, std::string& error);
    // Steps a prepared write to its end and resets it.
    bool Run(sqlite3_stmt* statement, std::string& error);

    std::unique_ptr<sqlite3, DatabaseCloser> m_db;
    Statement m_insert;
    Statement m_dropOldest;
    Statement m_front;
    Statement m_remove;
    Statement m_count;
    std::size_t m_size = 0;
};

}  // namespace Sdk
