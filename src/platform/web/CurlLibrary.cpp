/*
 * Opens libcurl at run time and fills a table of function pointers, so that web code calls through
 * the table rather than through linked symbols. `Get` runs `Load` and then the global
 * initialisation inside a static initialiser, and the answer is kept, null included, so a failed
 * attempt is not repeated. `Load` is all or nothing: a library that lacks even one of the
 * functions is closed again and refused.
 */
#include "platform/web/CurlLibrary.h"

#include "platform/data/Debug.h"

#include <dlfcn.h>

namespace Web {
namespace {

// The field's own type picks the cast, so its signature must match the libcurl function of that
// name; nothing checks this at run time. A missing name is noted and the lookups go on, so two
// absent functions give "curl_multi_poll, curl_multi_wakeup".
template <class Function>
void Find(void* library, const char* name, Function*& function, std::string& missing) {
    function = reinterpret_cast<Function*>(dlsym(library, name));
    if (function == nullptr) missing += (missing.empty() ? "" : ", ") + std::string(name);
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    static const CurlLibrary* const library = []() -> const CurlLibrary* {
        static CurlLibrary loaded;
        std::string error;
        if (!loaded.Load(Soname, error)) {
            Engine::Debug::LogError("Web: libcurl is not available ({}); web requests fail", error);
            return nullptr;
        }
        // Process-wide and never undone: libcurl's cleanup is not safe while any client lives.
        if (const CURLcode code = loaded.globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
            Engine::Debug::LogError("Web: libcurl could not start ({}); web requests fail", loaded.easyStrerror(code));
            return nullptr;
        }
        return &loaded;
    }();
    return library;
}

bool CurlLibrary::Load(const char* soname, std::string& error) {
    // Kept open for the life of the process, like any linked library.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // Reading dlerror also clears it, so the text is taken once and kept.
        const char* why = dlerror();
        error = why != nullptr ? why : soname;
        return false;
    }
    std::string missing;
    Find(library, "curl_global_init", globalInit, missing);
    Find(library, "curl_easy_init", easyInit, missing);
    Find(library, "curl_easy_cleanup", easyCleanup, missing);
    Find(library, "curl_easy_setopt", easySetopt, missing);
    Find(library, "curl_easy_getinfo", easyGetinfo, missing);
    Find(library, "curl_easy_strerror", easyStrerror, missing);
    Find(library, "curl_slist_append", slistAppend, missing);
    Find(library, "curl_slist_free_all", slistFreeAll, missing);
    Find(library, "curl_url", urlInit, missing);
    Find(library, "curl_url_set", urlSet, missing);
    Find(library, "curl_url_get", urlGet, missing);
    Find(library, "curl_url_cleanup", urlCleanup, missing);
    Find(library, "curl_free", freeText, missing);
    Find(library, "curl_multi_init", multiInit, missing);
    Find(library, "curl_multi_cleanup", multiCleanup, missing);
    Find(library, "curl_multi_add_handle", multiAddHandle, missing);
    Find(library, "curl_multi_remove_handle", multiRemoveHandle, missing);
    Find(library, "curl_multi_perform", multiPerform, missing);
    Find(library, "curl_multi_info_read", multiInfoRead, missing);
    Find(library, "curl_multi_poll", multiPoll, missing);
    Find(library, "curl_multi_wakeup", multiWakeup, missing);
    // The pointers found so far lead into the library, so the table goes back to nulls once
    // dlclose has released it.
    if (!missing.empty()) {
        error = std::string(soname) + " lacks " + missing;
        dlclose(library);
        *this = CurlLibrary();
        return false;
    }
    return true;
}

}  // namespace Web
