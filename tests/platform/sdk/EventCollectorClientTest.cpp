// The collector client against a loopback collector: the batch and its key, retries through
// failures and outages, a killed process, a full queue, certificates, and the JSON Lines file.
#include "platform/sdk/EventCollectorClient.h"

#include "platform/assets/TempAssets.h"
#include "platform/data/Debug.h"
#include "platform/data/Trace.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/rx_frame/MainThreadDispatcher.h"
#include "platform/web/LoopbackServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

using Json = nlohmann::json;
using Sdk::EventCollectorClient;

constexpr const char* kKey = "key-secret-0451";

// A collector on loopback that keeps every request it was sent and answers as told: with
// `status`, after `failures` answers of 500; while `stall` is set it holds each request, and
// answers it 503 once released.
class Collector {
public:
    // `stalled` is a parameter because the server takes requests as soon as it is built; setting
    // `stall` afterwards could come too late for the first one. A fixed port serves tests whose
    // client knew the address earlier.
    explicit Collector(const WebTest::TestAuthority* authority = nullptr, int port = 0, bool stalled = false)
        : stall(stalled),
          m_server(authority, port, [this](httplib::Server& server) {
              server.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
                  Answer(request, response);
              });
          }) {}
    // Lets a held request out of its wait loop before m_server is destroyed; otherwise that
    // handler would never return.
    ~Collector() { stall = false; }

    std::string Url() const { return m_server.Url("/collect"); }
    int Port() const { return m_server.Port(); }

    // Atomic because the test changes these while server threads read them.
    std::atomic<int> status{200};
    std::atomic<int> failures{0};
    std::atomic<bool> stall{false};

    struct Received {
        Json body;
        std::string key;
        int status = 0;
    };
    // A request has come in, answered or not.
    bool Arrived() const {
        std::lock_guard lock(m_mutex);
        return m_arrived;
    }
    // Returns a copy made under the lock, so the caller can walk it while further requests come
    // in.
    std::vector<Received> Requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    // How often each event id was in a batch answered 2xx.
    std::map<std::string, int> Delivered() const {
        std::map<std::string, int> out;
        for (const Received& r : Requests()) {
            if (r.status / 100 != 2) continue;
            for (const Json& event : r.body["events"]) ++out[event["id"].get<std::string>()];
        }
        return out;
    }
    std::vector<std::string> DeliveredNames() const {
        std::vector<std::string> out;
        for (const Received& r : Requests()) {
            if (r.status / 100 != 2) continue;
            for (const Json& event : r.body["events"]) out.push_back(event["name"].get<std::string>());
        }
        return out;
    }

private:
    void Answer(const httplib::Request& request, httplib::Response& response) {
        // Parsing without exceptions turns a malformed body into a discarded value instead of
        // throwing in a server thread.
        Received received{Json::parse(request.body, nullptr, false), request.get_header_value("X-Collector-Key"), 0};
        {
            std::lock_guard lock(m_mutex);
            // Set before the wait below, so a test can see a request that is held and not yet in
            // m_requests.
            m_arrived = true;
        }
        bool stalled = false;
        // Waits without holding the mutex, or Arrived would block as long as the stall lasts.
        for (; stall; stalled = true) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The client that sent a stalled request has given up on it.
        received.status = stalled ? 503 : failures > 0 ? (--failures, 500) : status.load();
        // Failures are used up before `status` applies: one failure with status 429 answers 500,
        // then 429 until the test changes it. A stalled request uses up no failure.
        response.status = received.status;
        response.set_content("{}", "application/json");
        // Stored before the handler returns, and so before the answer leaves: once the client's
        // queue has emptied, the request is already in the list.
        std::lock_guard lock(m_mutex);
        m_requests.push_back(std::move(received));
    }

    mutable std::mutex m_mutex;
    std::vector<Received> m_requests;
    bool m_arrived = false;
    // Declared last, so it is built after the mutex, list and flags its handler uses, and
    // destroyed before them.
    WebTest::LoopbackServer m_server;
};

// Gives each test a runtime, a dispatcher, a data folder and a web client, and records the trace
// entries of the client's sends. A test opens a client, tracks events and then pumps frames until
// the queue is empty.
class EventCollectorClientTest : public ::testing::Test {
protected:
    EventCollectorClientTest() {
        // The listener captures this fixture, so the previous one is kept and put back in the
        // destructor, before m_sends is gone.
        m_previousListener = Engine::Trace::SetListener([this](const Json& e) {
            if (e["type"] == "collector_send") m_sends.push_back(e);
        });
        // Short waits let several attempts fit into the three seconds of PumpUntil.
        m_timing.firstRetry = 0.05;
        m_timing.longestRetry = 0.2;
        m_timing.timeLimit = 1.0;
    }
    ~EventCollectorClientTest() override { Engine::Trace::SetListener(std::move(m_previousListener)); }

    // Successive clients share the same data folder, so a second one for the same service finds
    // the queue the first left behind. A failed open is reported here, but null is still returned.
    std::unique_ptr<EventCollectorClient> Open(const std::string& address, std::size_t limit = 10000,
                                               const std::filesystem::path& ca = {}) {
        Sdk::CollectorService service{"social", address, kKey, ca, limit};
        std::string error;
        auto client = EventCollectorClient::Open(service, m_data.Root(), "attr-1", m_web, error, m_timing);
        EXPECT_TRUE(client) << error;
        return client;
    }

    // Runs frames until `done` holds or three seconds of real time have passed.
    void PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // Running out of time is not reported here, so callers have to check the state they waited
        // for.
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            m_runtime.Frame();
            // A short real sleep gives network threads time to work between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The three-second limit of PumpUntil still holds, so a longer span would be cut short.
    void PumpFor(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        PumpUntil([until] { return std::chrono::steady_clock::now() >= until; });
    }

    // Tracks the half-open range: 0 to 3 gives e0, e1 and e2, matching Names for the same bounds.
    static void TrackNumbered(Sdk::IEventCollector& client, int from, int to) {
        for (int i = from; i < to; ++i) client.Track("e" + std::to_string(i), {{"n", i}});
    }
    static std::vector<std::string> Names(int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i < to; ++i) out.push_back("e" + std::to_string(i));
        return out;
    }

    // Members are destroyed in reverse order, so the dispatcher goes before its runtime. Clients
    // are locals of the tests and go before both, and before the web client they were opened with.
    Engine::Runtime m_runtime;
    Rx::MainThreadDispatcher m_dispatcher;
    AssetsTest::TempAssets m_data;
    Web::WebClient m_web;
    Sdk::CollectorTiming m_timing;
    // One entry per finished attempt; "outcome" tells whether it was delivered, dropped or will be
    // retried.
    std::vector<Json> m_sends;
    Engine::Trace::Listener m_previousListener;
};

TEST_F(EventCollectorClientTest, PostsOneBatchWithIdsAndTheKeyOnlyInItsHeader) {
    Collector collector;
    Engine::LogCapture log;
    auto client = Open(collector.Url());
    client->Track("level_start", {{"level", 3}, {"ratio", 0.5}, {"mode", std::string("draw")}, {"won", true},
                                  {"none", std::monostate{}}});
    client->Track("level_end", {});
    // Nothing leaves before a frame runs, so both events are still waiting here.
    EXPECT_EQ(client->Queued(), 2u);
    PumpUntil([&] { return client->Queued() == 0; });

    const auto requests = collector.Requests();
    ASSERT_EQ(requests.size(), 1u) << "the events of a frame go in one batch";
    EXPECT_EQ(requests[0].key, kKey);
    const Json& events = requests[0].body["events"];
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "level_start");
    // Numbers and booleans keep their JSON type, and a monostate becomes null instead of being
    // left out.
    EXPECT_EQ(events[0]["parameters"],
              Json::parse(R"({"level": 3, "ratio": 0.5, "mode": "draw", "won": true, "none": null})"));
    EXPECT_EQ(events[1]["parameters"], Json::object());
    EXPECT_EQ(events[0]["attribution_id"], "attr-1");
    EXPECT_FALSE(events[0]["time"].get<std::string>().empty());
    EXPECT_EQ(events[0]["id"].get<std::string>().size(), 36u);
    EXPECT_NE(events[0]["id"], events[1]["id"]);

    ASSERT_EQ(m_sends.size(), 1u);
    EXPECT_EQ(m_sends[0]["service"], "social");
    EXPECT_EQ(m_sends[0]["events"], 2);
    EXPECT_EQ(m_sends[0]["outcome"], "delivered");
    // The key may appear neither in the trace nor in the log, so both are searched for a part of
    // it.
    for (const Json& e : m_sends) EXPECT_EQ(e.dump().find("key-secret"), std::string::npos) << e.dump();
    for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find("key-secret"), std::string::npos) << line.message;
}

TEST_F(EventCollectorClientTest, OutagesLoseNothingAndDeliverEachEventOnce) {
    struct Case {
        const char* name;
        std::function<void(Collector&)> failing;
        bool downFirst;  // no collector at all until the client has retried
    };
    const Case cases[] = {
        {"two answers of 500", [](Collector& c) { c.failures = 2; }, false},
        {"an answer of 500, then 429", [](Collector& c) { c.failures = 1; c.status = 429; }, false},
        {"a time-out", [](Collector& c) { c.stall = true; }, false},
        {"no collector, then one", [](Collector&) {}, true},
    };
    // Set before Open, which is handed the timing. In the time-out case two attempts then take
    // about 0.3 + 0.05 + 0.3 = 0.65 s, well inside the pump's limit.
    m_timing.timeLimit = 0.3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sends.clear();
        // Used only when the collector is down at first: the client sends to a port where nothing
        // listens, and the collector later starts on that same port.
        int port = WebTest::ClosedPort();
        auto collector = c.downFirst ? nullptr : std::make_unique<Collector>();
        if (collector) c.failing(*collector);
        if (collector) port = collector->Port();
        auto client = Open("http://127.0.0.1:" + std::to_string(port) + "/collect");
        TrackNumbered(*client, 0, 3);
        // Two recorded sends are two failed attempts, so the next events are tracked in the middle
        // of the outage.
        PumpUntil([&] { return m_sends.size() >= 2; });
        TrackNumbered(*client, 3, 5);
        if (collector) {
            // A held request is now answered 503, which does not count as delivered, so the batch
            // must come again.
            collector->stall = false;
            collector->status = 200;
        } else {
            collector = std::make_unique<Collector>(nullptr, port);
        }
        PumpUntil([&] { return client->Queued() == 0; });
        // Leaves time for a wrong second delivery to show up after the queue has emptied.
        PumpFor(std::chrono::milliseconds(100));

        EXPECT_EQ(client->Queued(), 0u);
        EXPECT_EQ(collector->DeliveredNames(), Names(0, 5));
        for (const auto& [id, times] : collector->Delivered()) EXPECT_EQ(times, 1) << id;
        ASSERT_GE(m_sends.size(), 3u);
        // The wait doubles from one failure to the next, here from 0.05 to 0.1 s.
        EXPECT_EQ(m_sends[0]["outcome"], "retry in 0.05 s");
        EXPECT_EQ(m_sends[1]["outcome"], "retry in 0.1 s");
        EXPECT_EQ(m_sends.back()["outcome"], "delivered");
    }
}

TEST_F(EventCollectorClientTest, DropsABatchTheCollectorRefusesWithOneError) {
    Collector collector;
    collector.status = 400;
    Engine::LogCapture log;
    auto client = Open(collector.Url());
    TrackNumbered(*client, 0, 3);
    // A 400 empties the queue too, because the batch is given up, unlike 500 and 429, which are
    // retried.
    PumpUntil([&] { return client->Queued() == 0; });
    // Three times the first retry wait, so a resend would be seen.
    PumpFor(std::chrono::milliseconds(150));
    EXPECT_EQ(collector.Requests().size(), 1u) << "a refused batch is never sent again";
    ASSERT_EQ(m_sends.size(), 1u);
    EXPECT_EQ(m_sends[0]["outcome"], "dropped");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "refused 3 events (HTTP 400)"));
}

TEST_F(EventCollectorClientTest, AFullQueueDropsTheOldestAndSaysHowManyOnce) {
    Collector collector;
    Engine::LogCapture log;
    auto client = Open(collector.Url(), 3);
    // With room for three, e0 and e1 are dropped and e2 to e4 stay. Both drops end up in a single
    // warning.
    TrackNumbered(*client, 0, 5);
    EXPECT_EQ(client->Queued(), 3u);
    PumpUntil([&] { return client->Queued() == 0; });
    EXPECT_EQ(collector.DeliveredNames(), Names(2, 5));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "dropped the 2 oldest"));
}

TEST_F(EventCollectorClientTest, ARestartSendsWhatAKilledProcessQueued) {
    // Forked before any server thread runs, so the child starts its own threads safely; the
    // collector comes up on the port the child sends to.
    const int port = WebTest::ClosedPort();
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/collect";
    // The child writes one byte once its events are queued. If it dies earlier, its end closes and
    // the parent's read returns 0 instead of blocking.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Queues, and is killed while its batch waits for the stalled collector.
        close(ready[0]);
        // Made after the fork, because fork carries only the calling thread into the child.
        Web::WebClient web;
        std::string error;
        auto client = EventCollectorClient::Open({"social", address, kKey, {}, 10000}, m_data.Root(), "attr-1", web,
                                                 error, m_timing);
        // The exit codes tell the failures apart in the status the parent prints; any normal exit
        // fails the SIGKILL check.
        if (!client) _exit(2);
        TrackNumbered(*client, 0, 4);
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(3);
        // At least 1 ms per frame makes this ten seconds or more, longer than the parent waits,
        // yet the child still ends if nobody kills it.
        for (int frame = 0; frame < 10000; ++frame) {
            m_runtime.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        _exit(4);
    }
    // The parent must close its own write end, or read would never see the end of the pipe.
    close(ready[1]);
    char byte = 0;
    const bool queued = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    // Starts after the fork and already stalled, so the child's batch is held and cannot be
    // delivered before the kill.
    Collector collector(nullptr, port, true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (queued && !collector.Arrived() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // SIGKILL cannot be caught, so no destructor or shutdown code runs in the child; what the next
    // client finds had already been stored.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(queued) << "the child queued nothing, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_TRUE(collector.Arrived()) << "the batch was on its way when the process died";
    collector.stall = false;

    auto client = Open(collector.Url());
    // Read back from the data folder, before this client has run a frame.
    EXPECT_EQ(client->Queued(), 4u);
    PumpUntil([&] { return client->Queued() == 0; });
    EXPECT_EQ(collector.DeliveredNames(), Names(0, 4));
    // The stalled batch was answered 503, so the one answered 200 is the only delivery.
    EXPECT_EQ(collector.Delivered().size(), 4u);
    std::set<std::string> idsSent;
    // Goes over the request answered 503 as well. The same four ids appear in both batches; fresh
    // ids per send would make eight.
    for (const auto& r : collector.Requests()) {
        for (const Json& event : r.body["events"]) idsSent.insert(event["id"].get<std::string>());
    }
    EXPECT_EQ(idsSent.size(), 4u) << "a batch sent again keeps its ids";
}

TEST_F(EventCollectorClientTest, RefusesAnUnknownCertificateUnlessItsCaIsTrusted) {
    WebTest::TestAuthority authority;
    Collector collector(&authority);
    const std::string address = collector.Url();
    {
        auto client = Open(address);
        client->Track("untrusted", {});
        // A failed certificate check counts as a passing failure and not as a refusal, so the
        // event stays queued for the client opened below.
        PumpUntil([&] { return !m_sends.empty(); });
        ASSERT_EQ(m_sends.size(), 1u);
        EXPECT_EQ(m_sends[0]["outcome"], "retry in 0.05 s");
        // The connection ends before any request reaches the handler, so neither events nor key
        // were sent.
        EXPECT_TRUE(collector.Requests().empty());
    }
    // The same queue, now trusting the collector's CA.
    auto client = Open(address, 10000, authority.CaFile());
    PumpUntil([&] { return client->Queued() == 0; });
    EXPECT_EQ(collector.DeliveredNames(), std::vector<std::string>{"untrusted"});
}

TEST_F(EventCollectorClientTest, AnEmptyAddressWritesOneLinePerEvent) {
    {
        auto client = Open("");
        client->Track("first", {{"n", 1}});
        client->Track("second", {});
        PumpFor(std::chrono::milliseconds(20));
    }
    // The temporary client is destroyed at the end of this statement, so its line is written
    // before the file is read.
    Open("")->Track("third", {});  // appended by a later launch
    std::ifstream file(m_data.Root() / "events-social.jsonl");
    std::vector<std::string> names;
    // Each line has to be a complete JSON document of its own, or parse throws and the test fails.
    for (std::string line; std::getline(file, line);) names.push_back(Json::parse(line)["name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "third"}));
    // With no address there is no queue database and no send, just the file.
    EXPECT_FALSE(std::filesystem::exists(m_data.Root() / "collector-social.db"));
    EXPECT_TRUE(m_sends.empty());
}

}  // namespace
