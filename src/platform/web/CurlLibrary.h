#pragma once
// libcurl, opened on the first web request rather than linked: a run that fetches nothing never
// maps it and its two dozen libraries. Built against libcurl's headers; at run time it is the
// library's versioned soname. The functions the web client calls are looked up once; they never
// change afterwards, so any thread may call them once `Get` has returned.

#include <curl/curl.h>

#include <string>

namespace Web {

struct CurlLibrary {
    static constexpr const char* Soname = "libcurl.so.4";

    // The process's libcurl, opened and globally initialised on the first call; null when it
    // cannot be opened, which is logged as an error on that call only. Main thread.
    static const CurlLibrary* Get();
    // Opens `soname` and looks every function up; false with `error` saying what is missing.
    bool Load(const char* soname, std::string& error);

    CURLcode (*globalInit)(long flags) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL* easy) = nullptr;
    CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode code) = nullptr;
    curl_slist* (*slistAppend)(curl_slist* list, const char* line) = nullptr;
    void (*slistFreeAll)(curl_slist* list) = nullptr;
    CURLU* (*urlInit)() = nullptr;  // curl_url
    CURLUcode (*urlSet)(CURLU* url, CURLUPart part, const char* content, unsigned int flags) = nullptr;
    CURLUcode (*urlGet)(const CURLU* url, CURLUPart part, char** content, unsigned int flags) = nullptr;
    void (*urlCleanup)(CURLU* url) = nullptr;
    void (*freeText)(void* text) = nullptr;  // curl_free
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiCleanup)(CURLM* multi) = nullptr;
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multiPerform)(CURLM* multi, int* running) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* queued) = nullptr;
    CURLMcode (*multiPoll)(CURLM* multi, curl_waitfd* extra, unsigned int count, int timeoutMs, int* events) = nullptr;
    CURLMcode (*multiWakeup)(CURLM* multi) = nullptr;
};

}  // namespace Web
