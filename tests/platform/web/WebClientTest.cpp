#include "platform/web/WebClient.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/rx_frame/MainThreadDispatcher.h"
#include "platform/web/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace {

using Web::Failure;
using Web::RequestOptions;
using Web::Response;
using Web::WebClient;
using WebTest::LoopbackServer;

class WebClientTest : public ::testing::Test {
protected:
    // Runs frames until `done` holds or two seconds of real time have passed.
    void PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            m_inFrame = true;
            m_runtime.Frame();
            m_inFrame = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void PumpFor(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        PumpUntil([until] { return std::chrono::steady_clock::now() >= until; });
    }

    Response Fetch(const std::string& url, RequestOptions options = {}) {
        std::optional<Response> got;
        m_client.Get(url, std::move(options), [&](const Response& r) { got = r; });
        PumpUntil([&] { return got.has_value(); });
        return got.value_or(Response{0, {}, Failure::Other, "no answer within the test's wait"});
    }

    Engine::Runtime m_runtime;
    Rx::MainThreadDispatcher m_dispatcher;
    WebClient m_client;
    bool m_inFrame = false;
};

TEST_F(WebClientTest, AnswersOnTheMainThreadInsideAFrame) {
    LoopbackServer server;
    std::optional<Response> got;
    std::thread::id calledOn;
    bool calledInFrame = false;
    Web::RequestHandle handle = m_client.Get(server.Url("/hello"), {}, [&](const Response& r) {
        got = r;
        calledOn = std::this_thread::get_id();
        calledInFrame = m_inFrame;
    });
    EXPECT_TRUE(handle.Pending());
    EXPECT_EQ(m_client.Pending(), 1u);
    PumpUntil([&] { return got.has_value(); });
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->Ok()) << got->error;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "hello");
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_TRUE(calledInFrame) << "delivered by the dispatcher, not by the client's thread";
    EXPECT_FALSE(handle.Pending());
    EXPECT_EQ(m_client.Pending(), 0u);
}

TEST_F(WebClientTest, PostsTheBodyWithItsTypeAndHeaders) {
    LoopbackServer server;
    std::optional<Response> got;
    RequestOptions options;
    options.headers = {{"X-Token", "t0k"}};
    m_client.Post(server.Url("/echo"), R"({"event":"start"})", "application/json", options,
                  [&](const Response& r) { got = r; });
    PumpUntil([&] { return got.has_value(); });
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->body, R"({"event":"start"}|application/json|t0k)");
}

TEST_F(WebClientTest, EndsEachRequestWithItsOutcome) {
    LoopbackServer server;
    const std::string refused = "http://127.0.0.1:" + std::to_string(WebTest::ClosedPort()) + "/hello";
    struct Case {
        const char* name;
        std::string url;
        std::function<void(RequestOptions&)> set;
        Failure failure;
        long status;
        std::string body;
    };
    const auto none = [](RequestOptions&) {};
    const Case cases[] = {
        {"one redirect followed", server.Url("/hop"), none, Failure::None, 200, "hello"},
        {"redirects not followed", server.Url("/hop"), [](RequestOptions& o) { o.maxRedirects = 0; }, Failure::None,
         302, ""},
        {"a 404 keeps its status", server.Url("/missing"), none, Failure::Status, 404, ""},
        {"time limit", server.Url("/slow"), [](RequestOptions& o) { o.timeLimit = 0.2; }, Failure::TimedOut, 0, ""},
        {"refused connection", refused, none, Failure::Connect, 0, ""},
        {"too large, length announced", server.Url("/big"), [](RequestOptions& o) { o.maxBodyBytes = 1024; },
         Failure::TooLarge, 200, ""},
        {"too large, chunked", server.Url("/big-chunked"), [](RequestOptions& o) { o.maxBodyBytes = 1024; },
         Failure::TooLarge, 200, ""},
        {"body exactly at the limit", server.Url("/big"),
         [](RequestOptions& o) { o.maxBodyBytes = WebTest::kBigBodyBytes; }, Failure::None, 200,
         std::string(WebTest::kBigBodyBytes, 'x')},
        {"redirect loop", server.Url("/loop"), [](RequestOptions& o) { o.maxRedirects = 3; }, Failure::Redirects,
         302, ""},
        {"redirect to a file", server.Url("/to-file"), none, Failure::Other, 302, ""},
        {"a scheme other than http", "file:///etc/hostname", none, Failure::Other, 0, ""},
        {"a header value with a line break", server.Url("/hello"),
         [](RequestOptions& o) { o.headers = {{"X-Token", "a\r\nX-Admin: 1"}}; }, Failure::Other, 0, ""},
    };
    for (const Case& c : cases) {
        RequestOptions options;
        c.set(options);
        const Response r = Fetch(c.url, options);
        EXPECT_EQ(r.failure, c.failure) << c.name << ": " << r.error;
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.body, c.body) << c.name;
        EXPECT_EQ(r.error.empty(), c.failure == Failure::None) << c.name;
    }
}

TEST_F(WebClientTest, TrustsATestCaOnlyWhenAskedAndAlwaysChecksTheHost) {
    WebTest::TestAuthority authority;
    WebTest::TestAuthority stranger;
    LoopbackServer server(authority);
    std::string byName = server.Url("/hello");
    byName.replace(byName.find("127.0.0.1"), 9, "localhost");  // the certificate names the IP only
    struct Case {
        const char* name;
        std::string url;
        std::filesystem::path ca;
        Failure failure;
    };
    const Case cases[] = {
        {"the system's CAs", server.Url("/hello"), {}, Failure::Tls},
        {"another CA", server.Url("/hello"), stranger.CaFile(), Failure::Tls},
        {"its CA", server.Url("/hello"), authority.CaFile(), Failure::None},
        {"its CA, another host name", byName, authority.CaFile(), Failure::Tls},
    };
    for (const Case& c : cases) {
        RequestOptions options;
        options.trustedCaFile = c.ca;
        const Response r = Fetch(c.url, options);
        EXPECT_EQ(r.failure, c.failure) << c.name << ": " << r.error;
        EXPECT_EQ(r.body, c.failure == Failure::None ? "hello" : "") << c.name;
    }
}

TEST_F(WebClientTest, LogsAFailureWithoutItsQueryUserOrHeaderValues) {
    Engine::LogCapture log;
    RequestOptions options;
    options.headers = {{"Authorization", "Bearer header-secret"}};
    const std::string url =
        "http://user:pass-secret@127.0.0.1:" + std::to_string(WebTest::ClosedPort()) + "/collect?key=query-secret#frag";
    const Response r = Fetch(url, options);
    EXPECT_EQ(r.failure, Failure::Connect);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].message;
    EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Warning);
    EXPECT_NE(line.find("Web: GET http://127.0.0.1:"), std::string::npos) << line;
    EXPECT_NE(line.find("/collect failed: "), std::string::npos) << line;
    for (const char* secret : {"secret", "user", "frag", "Bearer"}) {
        EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
        EXPECT_EQ(r.error.find(secret), std::string::npos) << secret << " in " << r.error;
    }
}

TEST_F(WebClientTest, CancelledOrOrphanedRequestsCallNothing) {
    LoopbackServer server;
    int calls = 0;
    const auto count = [&calls](const Response&) { ++calls; };

    Web::RequestHandle cancelled = m_client.Get(server.Url("/slow"), {}, count);
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.Pending());

    // Destroyed with the transfer running, and destroyed with the result already queued.
    auto inFlight = std::make_unique<WebClient>();
    inFlight->Get(server.Url("/slow"), {}, count);
    auto answered = std::make_unique<WebClient>();
    Web::RequestHandle queued = answered->Get(server.Url("/hello"), {}, count);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (m_dispatcher.Pending() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(m_dispatcher.Pending(), 1u) << "the answer waits for the next frame";
    inFlight.reset();
    answered.reset();
    EXPECT_FALSE(queued.Pending());
    queued.Cancel();  // safe on a handle whose client is gone

    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(calls, 0);
}

TEST_F(WebClientTest, ObservableGetEmitsOnceAndCompletesOrCancelsOnDispose) {
    LoopbackServer server;
    const Rx::Observable<Response> hello = m_client.GetObservable(server.Url("/hello"));
    std::vector<std::string> bodies;
    int completed = 0;
    Rx::Subscription first = hello.Subscribe([&](const Response& r) { bodies.push_back(r.body); }, [&] { ++completed; });
    Rx::Subscription second = hello.Subscribe([&](const Response& r) { bodies.push_back(r.body); }, [&] { ++completed; });
    second.Dispose();
    PumpUntil([&] { return completed > 0; });
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(bodies, std::vector<std::string>{"hello"});
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(m_client.Pending(), 0u) << "the disposed subscription's request was cancelled";

    std::optional<Rx::Observable<Response>> orphan;
    {
        WebClient gone;
        orphan = gone.GetObservable(server.Url("/hello"));
    }
    Rx::Subscription none = orphan->Subscribe([&](const Response&) { ++completed; });
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(completed, 1);
}

}  // namespace
