#pragma once
// One request as libcurl's easy handle runs it, with the checks that are never switched off.
// Lives on the web client's thread only.

#include "platform/web/CurlLibrary.h"
#include "platform/web/WebClient.h"

#include <cstdint>
#include <string>

namespace Web {

struct Request {
    std::uint64_t id = 0;
    std::string url;
    bool post = false;
    std::string body;  // POST only
    std::string contentType;
    RequestOptions options;
};

class Transfer {
public:
    Transfer(const CurlLibrary& curl, Request request);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Sets the handle up; false when it cannot start (`Finish` then says why).
    bool Configure();
    CURL* Handle() const { return m_easy; }
    std::uint64_t Id() const { return m_request.id; }
    // The result once libcurl has ended the transfer with `code`.
    Response Finish(CURLcode code);

    // The thread's own transfer from a handle libcurl reports.
    static Transfer* Of(const CurlLibrary& curl, CURL* easy);

private:
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* transfer);

    const CurlLibrary& m_curl;
    Request m_request;
    CURL* m_easy = nullptr;
    curl_slist* m_headers = nullptr;
    Response m_response;
    std::string m_setupError;  // why Configure failed
    bool m_tooLarge = false;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
};

// "scheme://host:port/path" of `url`, without user info, query or fragment: what a log line may show.
std::string LoggableUrl(const CurlLibrary& curl, const std::string& url);

}  // namespace Web
