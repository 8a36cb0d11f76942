#pragma once
// HTTP(S) requests on the client's own background thread; each result comes back on the main
// thread, through the MainThreadDispatcher, at the AfterInput step of a later frame.
//
//   Web::WebClient web;                          // main thread; a MainThreadDispatcher must exist
//   web.Get(url, {}, [](const Web::Response& r) { if (r.Ok()) Use(r.body); });
//   web.GetObservable(url).Subscribe(OnReply);   // the same GET, started by each subscription
//
// Certificates and host names are always checked; only http and https are spoken, redirects
// included. Every request has a time limit, a body limit and a redirect limit. A failure is
// logged as a warning naming the request by scheme, host, port and path only: queries, user
// names, passwords and header values never reach the log.
//
// Main thread only; the transfers themselves run on the client's thread, which never touches
// a callback: callbacks are kept, called and destroyed on the main thread.

#include "platform/rx/Observable.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Web {

enum class Failure {
    None,       // a response with a status below 400
    Status,     // a response with a status of 400 or more; its body is kept
    TimedOut,   // the time limit passed
    Connect,    // no connection: refused, unreachable or an unknown host
    Tls,        // the handshake, the certificate or the host name check failed
    TooLarge,   // the body passed maxBodyBytes: the transfer was stopped and the body dropped
    Redirects,  // more redirects than maxRedirects
    Other,      // a bad URL or header, a scheme other than http(s), a broken transfer
};

struct Response {
    long status = 0;  // the HTTP status of the last response; 0 when none arrived
    std::string body;
    Failure failure = Failure::None;
    std::string error;  // empty on success; never holds the URL's query or a header value

    bool Ok() const { return failure == Failure::None; }
    bool TimedOut() const { return failure == Failure::TimedOut; }
};

struct RequestOptions {
    double timeLimit = 30.0;                  // seconds for the whole request, redirects included
    std::size_t maxBodyBytes = 8u << 20;      // a longer body fails the request with TooLarge
    int maxRedirects = 5;                     // 0: a redirect response is returned as it is
    std::filesystem::path trustedCaFile;      // PEM; when set, the only CAs trusted (tests trust their own)
    std::vector<std::pair<std::string, std::string>> headers;  // name, value; never logged
};

using ResponseCallback = std::function<void(const Response&)>;

class WebClientCore;

// Names one request. Copyable; safe to keep after the request or its client has ended.
class RequestHandle {
public:
    RequestHandle() = default;

    // The callback will not be called, and the transfer stops soon. Main thread.
    void Cancel();
    // True until the callback has been called or the request cancelled. Main thread.
    bool Pending() const;

private:
    friend class WebClientCore;
    RequestHandle(std::weak_ptr<WebClientCore> core, std::uint64_t id) : m_core(std::move(core)), m_id(id) {}

    std::weak_ptr<WebClientCore> m_core;
    std::uint64_t m_id = 0;
};

class WebClient {
public:
    WebClient();
    // Cancels every pending request: no callback runs afterwards, not even for a result
    // already on its way to the main thread. Waits for the client's thread to end.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // `callback` (may be empty) is called once, on the main thread, with the result.
    RequestHandle Get(std::string url, RequestOptions options, ResponseCallback callback);
    RequestHandle Post(std::string url, std::string body, std::string contentType, RequestOptions options,
                       ResponseCallback callback);

    // Each subscription starts a GET, emits its result (failures too) once and completes;
    // disposing the subscription cancels the request. Nothing starts once the client is gone.
    Rx::Observable<Response> GetObservable(std::string url, RequestOptions options = {}) const;

    // Requests whose callback has not been called yet.
    std::size_t Pending() const;

private:
    std::shared_ptr<WebClientCore> m_core;
};

}  // namespace Web
