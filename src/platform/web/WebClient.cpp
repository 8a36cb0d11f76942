/*
 * Starts requests on the main thread, runs them on one background thread and brings each result
 * back to the main thread. `Start` files the callback under a new id and queues the request; `Run`
 * takes the queue, drives the transfers and posts each Response, which `Deliver` matches to the
 * callback by id. Only the two queues and the stop flag cross between the threads under the mutex,
 * and `Wake` cuts the background wait short after they change. An id missing from `m_waiting`
 * means cancelled or delivered, so a late result is dropped.
 */
#include "platform/web/WebClient.h"

#include "platform/data/Debug.h"
#include "platform/rx_frame/MainThreadDispatcher.h"
#include "platform/web/Transfer.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace Web {

// The client's state. Its main-thread half holds the callbacks; its thread's half runs the
// transfers under one libcurl multi handle. Only the WebClient holds it strongly, so it ends
// on the main thread; results reach it through weak references.
class WebClientCore : public std::enable_shared_from_this<WebClientCore> {
public:
    WebClientCore() = default;
    ~WebClientCore();
    WebClientCore(const WebClientCore&) = delete;
    WebClientCore& operator=(const WebClientCore&) = delete;

    RequestHandle Start(Request request, ResponseCallback callback);
    void Cancel(std::uint64_t id);
    bool Pending(std::uint64_t id) const { return m_waiting.contains(id); }
    std::size_t Pending() const { return m_waiting.size(); }

    // Main thread: calls the request's callback unless it was cancelled.
    void Deliver(std::uint64_t id, const Response& response);

private:
    struct Waiting {
        ResponseCallback callback;
        std::string what;  // "GET <loggable URL>"
    };

    // Main thread: libcurl and the multi handle, made on the first request; false when either
    // is missing.
    bool Open();
    void Run(const std::weak_ptr<WebClientCore>& self);  // the client's thread
    void Wake();

    // Main thread.
    std::unordered_map<std::uint64_t, Waiting> m_waiting;
    // Counts up before use, so the first id is 1 and 0 stays with handles that name no request.
    // Ids are not reused, so a late cancel cannot hit another request.
    std::uint64_t m_lastId = 0;
    // Set by the first attempt even if it fails, so opening is not tried again.
    bool m_opened = false;

    // Shared with the client's thread.
    std::mutex m_mutex;
    std::vector<Request> m_incoming;       // guarded by m_mutex
    std::vector<std::uint64_t> m_cancels;  // guarded by m_mutex
    bool m_stop = false;                   // guarded by m_mutex
    const CurlLibrary* m_curl = nullptr;   // set before the thread starts
    CURLM* m_multi = nullptr;              // made before the thread, freed after it
    std::thread m_thread;                  // started with the first request
};

namespace {

// Any thread. The result is dropped when the client has ended before the main thread takes it.
void PostResult(const std::weak_ptr<WebClientCore>& core, std::uint64_t id, Response response) {
    Rx::MainThreadDispatcher::Post([core, id, response = std::move(response)] {
        if (auto live = core.lock()) live->Deliver(id, response);
    });
}

}  // namespace

// The order matters: the flag is set before the wake so that `Run` sees it, and the multi handle
// is freed only after the join, when no transfer is attached to it. Requests still queued are
// dropped without a result.
WebClientCore::~WebClientCore() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    Wake();
    if (m_thread.joinable()) m_thread.join();
    if (m_multi != nullptr) m_curl->multiCleanup(m_multi);
}

bool WebClientCore::Open() {
    if (!m_opened) {
        m_opened = true;
        m_curl = CurlLibrary::Get();
        if (m_curl != nullptr) m_multi = m_curl->multiInit();
    }
    return m_multi != nullptr;
}

RequestHandle WebClientCore::Start(Request request, ResponseCallback callback) {
    request.id = ++m_lastId;
    const std::uint64_t id = request.id;
    const bool open = Open();
    // Read before the request is moved into the queue. `m_curl` can be set even when `Open`
    // failed, if only the multi handle could not be made.
    const std::string url = m_curl != nullptr ? LoggableUrl(*m_curl, request.url) : "(a URL not read without libcurl)";
    m_waiting[id] = {std::move(callback), (request.post ? "POST " : "GET ") + url};
    if (!open) {
        const char* why = m_curl == nullptr ? "libcurl is not available" : "libcurl could not start";
        // Posted rather than called, so even an immediate failure reaches the callback after
        // `Start` has returned its handle.
        PostResult(weak_from_this(), id, {0, {}, Failure::Other, why});
        return {weak_from_this(), id};
    }
    {
        std::lock_guard lock(m_mutex);
        m_incoming.push_back(std::move(request));
    }
    // The thread stays joinable until the destructor, so this starts it once. The raw `this` is
    // valid throughout because the destructor joins; the weak pointer is for posted results, which
    // may outlive the client.
    if (!m_thread.joinable()) {
        m_thread = std::thread([this, weak = weak_from_this()] { Run(weak); });
    }
    Wake();
    return {weak_from_this(), id};
}

void WebClientCore::Cancel(std::uint64_t id) {
    // Erasing the entry is what silences the callback, at once and on this thread. Unknown,
    // delivered or already cancelled ids stop here and bother nobody.
    if (m_waiting.erase(id) == 0) return;
    {
        std::lock_guard lock(m_mutex);
        m_cancels.push_back(id);
    }
    Wake();
}

// curl_multi_wakeup is the one multi call libcurl allows from another thread while the handle is
// in use. A wake sent before the wait begins is not lost: the next poll returns at once.
void WebClientCore::Wake() {
    if (m_multi != nullptr) m_curl->multiWakeup(m_multi);
}

void WebClientCore::Deliver(std::uint64_t id, const Response& response) {
    const auto found = m_waiting.find(id);
    if (found == m_waiting.end()) return;  // cancelled while on its way
    // Taken out of the map before the call, since the callback may start or cancel requests and so
    // change the map. `Pending` is already false for this id while the callback runs.
    Waiting waiting = std::move(found->second);
    m_waiting.erase(found);
    if (!response.Ok()) Engine::Debug::LogWarning("Web: {} failed: {}", waiting.what, response.error);
    if (waiting.callback) waiting.callback(response);
}

void WebClientCore::Run(const std::weak_ptr<WebClientCore>& self) {
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> running;
    // An easy handle must leave the multi handle before its Transfer is destroyed, so this comes
    // before each erase.
    const auto end = [this](const std::unique_ptr<Transfer>& transfer) {
        m_curl->multiRemoveHandle(m_multi, transfer->Handle());
    };
    for (;;) {
        std::vector<Request> incoming;
        std::vector<std::uint64_t> cancels;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop) break;
            // Swapping keeps the lock short; no libcurl call is made while it is held.
            incoming.swap(m_incoming);
            cancels.swap(m_cancels);
        }
        for (Request& request : incoming) {
            auto transfer = std::make_unique<Transfer>(*m_curl, std::move(request));
            // A transfer that fails here was never attached, so it is destroyed without `end`.
            if (!transfer->Configure() || m_curl->multiAddHandle(m_multi, transfer->Handle()) != CURLM_OK) {
                PostResult(self, transfer->Id(), transfer->Finish(CURLE_FAILED_INIT));
                continue;
            }
            const std::uint64_t id = transfer->Id();
            running.emplace(id, std::move(transfer));
        }
        // Handled after the new requests, so one started and cancelled in the same batch is
        // already in `running` and is found.
        for (std::uint64_t id : cancels) {
            const auto found = running.find(id);
            if (found == running.end()) continue;  // already finished
            end(found->second);
            running.erase(found);
        }
        int active = 0;
        m_curl->multiPerform(m_multi, &active);
        int queued = 0;
        // Removing a handle also discards its message, so a cancelled transfer does not turn up
        // here and `at` finds the id. The message is not valid after the removal either, which is
        // why its id and result are read before `end`.
        while (CURLMsg* message = m_curl->multiInfoRead(m_multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            const std::uint64_t id = Transfer::Of(*m_curl, message->easy_handle)->Id();
            auto& transfer = running.at(id);
            PostResult(self, id, transfer->Finish(message->data.result));
            end(transfer);
            running.erase(id);
        }
        // Returns early on a socket event, a transfer's timer or a Wake.
        m_curl->multiPoll(m_multi, nullptr, 0, 1000, nullptr);
    }
    // Detaches what is left on a stop; the map then frees the transfers as the function returns,
    // with no results posted.
    for (const auto& [id, transfer] : running) end(transfer);
}

void RequestHandle::Cancel() {
    // Does nothing when the client is gone or the handle was default-made.
    if (auto core = m_core.lock()) core->Cancel(m_id);
}

bool RequestHandle::Pending() const {
    const auto core = m_core.lock();
    return core && core->Pending(m_id);
}

WebClient::WebClient() : m_core(std::make_shared<WebClientCore>()) {}

WebClient::~WebClient() = default;

RequestHandle WebClient::Get(std::string url, RequestOptions options, ResponseCallback callback) {
    // The id of 0 is a placeholder that `Start` replaces.
    return m_core->Start(Request{0, std::move(url), false, {}, {}, std::move(options)}, std::move(callback));
}

RequestHandle WebClient::Post(std::string url, std::string body, std::string contentType, RequestOptions options,
                              ResponseCallback callback) {
    return m_core->Start(
        Request{0, std::move(url), true, std::move(body), std::move(contentType), std::move(options)},
        std::move(callback));
}

Rx::Observable<Response> WebClient::GetObservable(std::string url, RequestOptions options) const {
    // Held weakly so that a stored observable does not keep the client alive.
    std::weak_ptr<WebClientCore> weak = m_core;
    return Rx::Observable<Response>::Create(
        [weak, url = std::move(url), options = std::move(options)](Rx::Observer<Response> observer) {
            const auto core = weak.lock();
            // The observer gets neither a value nor a completion in this case.
            if (!core) return Rx::Subscription();
            // The URL and options are copied, not moved, because each further subscription needs
            // them again.
            RequestHandle handle = core->Start(Request{0, url, false, {}, {}, options},
                                               [observer = std::move(observer)](const Response& response) {
                                                   observer.Next(response);
                                                   observer.Completed();
                                               });
            // Disposing after the result has arrived is harmless, as `Cancel` no longer finds the
            // id.
            return Rx::Subscription([handle]() mutable { handle.Cancel(); });
        });
}

std::size_t WebClient::Pending() const { return m_core->Pending(); }

}  // namespace Web
