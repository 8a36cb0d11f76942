/*
 * Keeps queued events in one SQLite table and their number in memory. Open sets up the connection,
 * the table and the prepared statements, then counts the rows an earlier run left. Push, Front and
 * RemoveThrough reuse the statements, which are reset after each use so that they can run again.
 * The number in memory changes after SQLite has accepted a write, so a failed call leaves it as it
 * was.
 */
#include "platform/sdk/EventQueue.h"

#include <sqlite3.h>

#include <system_error>

namespace Sdk {
namespace {

// Another instance on the same data folder may hold the lock for a moment.
constexpr int kBusyTimeoutMs = 200;

}  // namespace

void EventQueue::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void EventQueue::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

EventQueue::~EventQueue() {
    // Statements before the connection.
    m_insert.reset();
    m_dropOldest.reset();
    m_front.reset();
    m_remove.reset();
    m_count.reset();
}

std::unique_ptr<EventQueue> EventQueue::Open(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create the folder " + file.parent_path().string() + ": " + ec.message();
        return nullptr;
    }
    std::unique_ptr<EventQueue> queue(new EventQueue());
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned before the code is checked: SQLite usually gives a handle even when the open fails,
    // and that handle must be closed too. The error text is read from it as well.
    queue->m_db.reset(raw);
    if (code != SQLITE_OK) {
        error = "cannot open " + file.string() + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code));
        return nullptr;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // In WAL mode a commit reaches the file before it returns; NORMAL skips the flush to the
    // disk on each commit, which only a power loss would need.
    if (!queue->Execute("PRAGMA journal_mode=WAL", error) || !queue->Execute("PRAGMA synchronous=NORMAL", error) ||
        !queue->Execute("CREATE TABLE IF NOT EXISTS events (seq INTEGER PRIMARY KEY AUTOINCREMENT, event TEXT NOT NULL)",
                        error) ||
        !queue->Prepare("INSERT INTO events (event) VALUES (?)", queue->m_insert, error) ||
        !queue->Prepare("DELETE FROM events WHERE seq IN (SELECT seq FROM events ORDER BY seq LIMIT ?)",
                        queue->m_dropOldest, error) ||
        !queue->Prepare("SELECT seq, event FROM events ORDER BY seq LIMIT ?", queue->m_front, error) ||
        !queue->Prepare("DELETE FROM events WHERE seq <= ?", queue->m_remove, error) ||
        !queue->Prepare("SELECT COUNT(*) FROM events", queue->m_count, error)) {
        error = file.string() + ": " + error;
        return nullptr;
    }
    if (sqlite3_step(queue->m_count.get()) != SQLITE_ROW) {
        error = file.string() + ": " + sqlite3_errmsg(raw);
        return nullptr;
    }
    queue->m_size = static_cast<std::size_t>(sqlite3_column_int64(queue->m_count.get(), 0));
    // A statement left on its row would keep a read transaction open.
    sqlite3_reset(queue->m_count.get());
    return queue;
}

bool EventQueue::Execute(const char* sql, std::string& error) {
    if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(m_db.get());
    return false;
}

bool EventQueue::Prepare(const char* sql, Statement& out, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    out.reset(statement);
    if (code == SQLITE_OK) return true;
    error = sqlite3_errmsg(m_db.get());
    return false;
}

// The bindings are cleared because Push binds the caller's text without copying it; no pointer to
// that text may stay behind in the statement.
bool EventQueue::Run(sqlite3_stmt* statement, std::string& error) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code == SQLITE_DONE) return true;
    error = sqlite3_errmsg(m_db.get());
    return false;
}

bool EventQueue::Push(std::string_view event, std::size_t limit, std::size_t& dropped, std::string& error) {
    dropped = 0;
    // Takes the write lock at once, so a busy database fails here, before anything is written.
    if (!Execute("BEGIN IMMEDIATE", error)) return false;
    // An empty view may have a null data pointer, which SQLite would bind as NULL and the NOT NULL
    // column would refuse.
    sqlite3_bind_text(m_insert.get(), 1, event.empty() ? "" : event.data(), static_cast<int>(event.size()),
                      SQLITE_STATIC);
    bool ok = Run(m_insert.get(), error);
    // With 10000 queued and a limit of 10000 the excess is 1 and the size stays at 10000. With 10
    // queued and a limit of 4 it is 7, which leaves 4. A limit of 0 drops the new event too.
    const std::size_t excess = m_size + 1 > limit ? m_size + 1 - limit : 0;
    if (ok && excess > 0) {
        sqlite3_bind_int64(m_dropOldest.get(), 1, static_cast<sqlite3_int64>(excess));
        ok = Run(m_dropOldest.get(), error);
    }
    if (!ok || !Execute("COMMIT", error)) {
        std::string ignored;
        // A COMMIT that fails as busy leaves the transaction open, so it is rolled back too. The
        // rollback's own message is thrown away to keep the first one in `error`.
        Execute("ROLLBACK", ignored);
        return false;
    }
    m_size = m_size + 1 - excess;
    dropped = excess;
    return true;
}

std::vector<EventQueue::Entry> EventQueue::Front(std::size_t count, std::string& error) const {
    std::vector<Entry> out;
    sqlite3_stmt* statement = m_front.get();
    sqlite3_bind_int64(statement, 1, static_cast<sqlite3_int64>(count));
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        out.push_back({sqlite3_column_int64(statement, 0),
                       std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)))});
    }
    // On a failure the entries read so far are still returned, so a caller has to look at `error`;
    // on success `error` is left untouched.
    if (code != SQLITE_DONE) error = sqlite3_errmsg(m_db.get());
    sqlite3_reset(statement);
    return out;
}

bool EventQueue::RemoveThrough(std::int64_t seq, std::string& error) {
    sqlite3_bind_int64(m_remove.get(), 1, seq);
    if (!Run(m_remove.get(), error)) return false;
    const auto removed = static_cast<std::size_t>(sqlite3_changes(m_db.get()));
    // Another instance on the same file may have added rows that m_size does not count. The test
    // keeps the unsigned subtraction from wrapping.
    m_size = removed > m_size ? 0 : m_size - removed;
    return true;
}

}  // namespace Sdk
