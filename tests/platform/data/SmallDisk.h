#pragma once
// A disk of a chosen size under the preference store, for tests: a SQLite file layer over the
// default one that counts the bytes of every file opened through it (the store, its log) and
// fails a write that would pass the size with SQLITE_FULL, as a full disk does. While it
// lives it is the default layer, so a store opened meanwhile writes through it. The -shm
// index SQLite maps beside the log is not counted. It also notes which thread synced which
// file. One at a time; close the stores opened on it before it goes. A store may use it from
// its own thread too.

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace StorageTesting {

class SmallDisk {
public:
    explicit SmallDisk(std::int64_t bytes = std::numeric_limits<std::int64_t>::max()) {
        State& state = Get();
        state.real = sqlite3_vfs_find(nullptr);
        state.limit = bytes;
        state.sizes.clear();
        state.syncs.clear();
        state.vfs = *state.real;
        state.vfs.zName = "sandart-small-disk";
        state.vfs.szOsFile = static_cast<int>(sizeof(File)) + state.real->szOsFile;
        state.vfs.xOpen = &Open;
        state.vfs.xDelete = &Delete;
        sqlite3_vfs_register(&state.vfs, 1);
    }
    ~SmallDisk() {
        sqlite3_vfs_unregister(&Get().vfs);
        sqlite3_vfs_register(Get().real, 1);  // the default again, not whichever SQLite picks
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // The bytes the files hold now.
    static std::int64_t Used() {
        const std::lock_guard lock(Get().mutex);
        return UsedLocked();
    }
    // The thread of each sync, so far, of a file whose path ends in `ending`.
    static std::vector<std::thread::id> Syncs(std::string_view ending) {
        const std::lock_guard lock(Get().mutex);
        std::vector<std::thread::id> threads;
        for (const auto& [path, thread] : Get().syncs) {
            if (path.ends_with(ending)) threads.push_back(thread);
        }
        return threads;
    }
    void SetSize(std::int64_t bytes) {
        const std::lock_guard lock(Get().mutex);
        Get().limit = bytes;
    }
    // No byte more fits.
    void Fill() { SetSize(Used()); }
    // Room again, as when the player frees some space.
    void Free() { SetSize(std::numeric_limits<std::int64_t>::max()); }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the default layer's file, right after this one
        std::string* path;
    };
    struct State {
        sqlite3_vfs* real = nullptr;
        sqlite3_vfs vfs{};
        std::int64_t limit = 0;
        std::mutex mutex;  // guards the rest but the layers
        std::map<std::string, std::int64_t> sizes;
        std::vector<std::pair<std::string, std::thread::id>> syncs;
    };
    static State& Get() {
        static State state;
        return state;
    }
    static std::int64_t UsedLocked() {
        std::int64_t used = 0;
        for (const auto& [path, size] : Get().sizes) used += size;
        return used;
    }
    static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* Real(sqlite3_file* file) { return Of(file).real; }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        File& own = Of(file);
        own.real = reinterpret_cast<sqlite3_file*>(&own + 1);
        own.base.pMethods = nullptr;
        const int code = Get().real->xOpen(Get().real, name, own.real, flags, outFlags);
        if (code != SQLITE_OK) return code;
        own.path = new std::string(name != nullptr ? name : "");
        sqlite3_int64 size = 0;
        own.real->pMethods->xFileSize(own.real, &size);
        const std::lock_guard lock(Get().mutex);
        Get().sizes[*own.path] = size;
        own.base.pMethods = &kMethods;
        return SQLITE_OK;
    }
    static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
        const int code = Get().real->xDelete(Get().real, name, syncDir);
        const std::lock_guard lock(Get().mutex);
        if (code == SQLITE_OK) Get().sizes.erase(name);
        return code;
    }

    static int Close(sqlite3_file* file) {
        const int code = Real(file)->pMethods->xClose(Real(file));
        delete Of(file).path;
        return code;
    }
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        const std::lock_guard lock(Get().mutex);
        std::int64_t& size = Get().sizes[*Of(file).path];
        const std::int64_t end = offset + amount;
        if (end > size && UsedLocked() + end - size > Get().limit) return SQLITE_FULL;
        const int code = Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
        if (code == SQLITE_OK) size = std::max(size, end);
        return code;
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        const int code = Real(file)->pMethods->xTruncate(Real(file), size);
        const std::lock_guard lock(Get().mutex);
        if (code == SQLITE_OK) Get().sizes[*Of(file).path] = size;
        return code;
    }
    static int Sync(sqlite3_file* file, int flags) {
        {
            const std::lock_guard lock(Get().mutex);
            Get().syncs.emplace_back(*Of(file).path, std::this_thread::get_id());
        }
        return Real(file)->pMethods->xSync(Real(file), flags);
    }

    static constexpr sqlite3_io_methods kMethods = {
        3,
        &Close,
        [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
            return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
        },
        &Write,
        &Truncate,
        &Sync,
        [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
        [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
        [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
        [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); },
        [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
        [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
        [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
            return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
        },
        [](sqlite3_file* f, sqlite3_int64 offset, void* page) { return Real(f)->pMethods->xUnfetch(Real(f), offset, page); },
    };
};

}  // namespace StorageTesting
