// The geo lookup against a loopback TLS server, and its boot waiter.
#include "services/geo/IpApiService.h"

#include "core/commands/custom/ActionCommand.h"
#include "core/waiting/IpApiWaiter.h"
#include "platform/data/Debug.h"
#include "platform/data/Trace.h"
#include "platform/di/Container.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/rx_frame/MainThreadDispatcher.h"
#include "platform/web/LoopbackServer.h"
#include "services/geo/NetworkExtension.h"

#include <fmt/format.h>
#include <httplib.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using Services::GeoData;
using Services::IpApiService;

// Part of every reply the server sends, standing for the player's address: it must reach
// neither the log nor the trace.
constexpr const char* kAddressMarker = "player-address-4711";

// A route table with a default route that is up (the kernel's layout).
constexpr const char* kRoutedTable =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
    "eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";

// A file of this process's own: ctest runs the tests side by side.
std::filesystem::path TempFile(const std::string& name) {
    // The process id keeps parallel runs apart, but the same name used twice in one process gives
    // the same path, so a later write replaces the earlier file.
    return std::filesystem::temp_directory_path() / ("sandart-geo-" + std::to_string(::getpid()) + "-" + name);
}

// Fixture for one lookup service against one local TLS server. The constructor points the service
// at the server and listens to the trace, and the destructor checks the captured log. Tests change
// the target with Point, then drive frames themselves, since nothing advances the runtime between
// calls.
class GeoLookup : public ::testing::Test {
protected:
    // The options are taken before the members exist, so the functions that make them, here and in
    // the derived fixture, have to be static.
    explicit GeoLookup(Engine::RuntimeOptions options = Routed())
        : m_runtime(std::move(options)),
          m_server(&m_authority, 0, [](httplib::Server& server) {
              // The body would read as a good German reply, so a lookup that ignored the 503
              // status would show up as a success.
              server.Get("/status", [](const httplib::Request&, httplib::Response& res) {
                  res.status = 503;
                  res.set_content(std::string(R"({"cc": "DE", "query": ")") + kAddressMarker + "\"}", "application/json");
              });
              // Echoes the rest of the path as the body. The server decodes the percent escapes
              // before it matches, so the body is the text that Reply encoded.
              server.Get(R"(/reply/(.*))", [](const httplib::Request& req, httplib::Response& res) {
                  res.set_content(req.matches[1].str(), "application/json");
              });
          }) {
        // The factory is bound before the container starts, and StartWaiter later injects the
        // waiter from this container.
        m_container.BindFactory<Zarvo::Core::Commands::custom::ActionCommand::Factory>();
        m_container.Start();
        // SetListener hands back the listener it replaces, which is kept in m_trace for the
        // destructor. Only events of type "geo" are collected, but each traced event is searched
        // for the marker.
        m_trace = Engine::Trace::SetListener([this](const Engine::Trace::Json& e) {
            if (e["type"] == "geo") m_events.push_back(e);
            EXPECT_EQ(e.dump().find(kAddressMarker), std::string::npos) << e.dump();
        });
        // The endpoints are static state of the service, so each test starts from a fresh set
        // instead of what an earlier test left behind.
        Point(Reply("{}"));
    }
    ~GeoLookup() override {
        // The lambda captures this fixture, so the former listener goes back before the members it
        // writes to are destroyed.
        Engine::Trace::SetListener(std::move(m_trace));
        for (const Engine::LogLine& line : m_log.Lines()) {
            EXPECT_EQ(line.message.find(kAddressMarker), std::string::npos) << line.message;
        }
    }

    // The path at which the server answers with `text`, the address marker put in after its
    // first character.
    static std::string Reply(const std::string& text) {
        std::string marked = text;
        if (marked.size() > 1 && marked.front() == '{') {
            // The marker becomes a first field, with a comma only when other fields follow: {"cc":
            // "GB"} turns into {"query": "player-address-4711", "cc": "GB"}, while {} turns into
            // {"query": "player-address-4711"}.
            marked.insert(1, std::string(R"("query": ")") + kAddressMarker + (marked.size() > 2 ? "\", " : "\""));
        } else {
            // Text that is not an object gets the marker at its end instead: not-json becomes
            // not-jsonplayer-address-4711.
            marked += kAddressMarker;
        }
        std::string path = "/reply/";
        // The bytes are read as unsigned because isalnum is undefined for negative values, and a
        // signed byte above 127 would also format with a minus sign. An opening brace becomes %7B
        // and a space %20.
        for (const unsigned char c : marked) {
            if (std::isalnum(c) != 0) {
                path += static_cast<char>(c);
            } else {
                path += fmt::format("%{:02X}", c);
            }
        }
        return path;
    }

    static Engine::RuntimeOptions Routed() {
        const std::filesystem::path table = TempFile("routed");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a runtime is given its path.
        std::ofstream(table) << kRoutedTable;
        Engine::RuntimeOptions options;
        options.device.routeTable = table;
        return options;
    }

    // Lookups go to `path` of the loopback server, trusting its test CA.
    void Point(const std::string& path, double timeLimit = 5.0) {
        // Starts from an empty set, so a reply file set earlier does not carry over. Tests that
        // want to keep the client and the CA start from IpApiService::Endpoints() instead.
        Services::GeoEndpoints endpoints;
        endpoints.client = m_client;
        endpoints.serviceAddress = m_server.Url(path);
        endpoints.probeAddress = m_server.Url("/hello");
        endpoints.options.timeLimit = timeLimit;
        endpoints.options.maxBodyBytes = 16384;
        endpoints.options.trustedCaFile = m_authority.CaFile();
        IpApiService::SetEndpoints(std::move(endpoints));
    }

    // Runs frames until `done` holds or `limit` of real time has passed.
    void PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(3)) {
        // Gives up silently at the deadline, so callers must check their own result afterwards.
        // The short sleep gives the server's thread time to answer between frames.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            m_runtime.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The boot's geo waiter, injected and started; `result` is set when it completes.
    std::shared_ptr<Zarvo::Core::Commands::AbstractCommand> StartWaiter(std::optional<bool>& result) {
        // Injection comes first, so that the waiter has its dependencies when it is asked for a
        // command. A null command is passed on for the caller's ASSERT_TRUE to report.
        m_container.Inject(m_waiter);
        auto command = m_waiter.GetWaiter();
        if (!command) return nullptr;
        // The handler is added before Execute because the command can complete inside it, as it
        // does when the network is unreachable. It writes through a reference, so the caller's
        // result must outlive the command.
        Zarvo::Core::Commands::AddCompletedHandler(*command, [&result](auto&, bool ok) { result = ok; });
        command->Execute();
        return command;
    }

    // Comes back empty when the callback has not run within PumpUntil's three seconds, which tells
    // a lookup that never ended from one that ended in failure.
    std::optional<GeoData> Lookup() {
        std::optional<GeoData> got;
        IpApiService::GeoDataRequest([&](const GeoData& data) { got = data; });
        PumpUntil([&] { return got.has_value(); });
        return got;
    }

    // Members are built in this order and destroyed in reverse: the runtime outlives the others,
    // and m_authority comes before m_server, whose constructor takes its address.
    Engine::Runtime m_runtime;
    Rx::MainThreadDispatcher m_dispatcher;
    std::shared_ptr<Web::WebClient> m_client = std::make_shared<Web::WebClient>();
    WebTest::TestAuthority m_authority;
    WebTest::LoopbackServer m_server;
    DI::Container m_container;
    Zarvo::Core::Waiting::IpApiWaiter m_waiter;
    Engine::LogCapture m_log;
    std::vector<Engine::Trace::Json> m_events;
    Engine::Trace::Listener m_trace;
};

TEST_F(GeoLookup, TheReplysCountryCodeDecidesTheRegionFlags) {
    struct Case {
        const char* reply;
        const char* code;
        bool inEu;
        bool inCn;
    };
    // A missing or null code still counts as a successful reply, with an empty code and both flags
    // false. GB is expected among the EU codes.
    const Case cases[] = {
        {R"({"cc": "DE", "country": "Germany"})", "DE", true, false},
        {R"({"cc": "GB"})", "GB", true, false},
        {R"({"cc": "CN"})", "CN", false, true},
        {R"({"cc": "ch"})", "ch", false, false},
        {R"({"cc": "CH"})", "CH", false, false},
        {R"({"cc": "de"})", "de", false, false},  // the list is matched with its letter case
        {R"({"country": "Nowhere", "cc": null})", "", false, false},
        {R"({"country": "Nowhere"})", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_events.clear();
        Point(Reply(c.reply));
        const std::optional<GeoData> got = Lookup();
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(got->IsInited());
        EXPECT_EQ(got->CountryCode(), c.code);
        EXPECT_EQ(got->InEu(), c.inEu);
        EXPECT_EQ(got->InCn(), c.inCn);
        // The result passed to the callback is also the one kept for later readers.
        EXPECT_EQ(IpApiService::Current().CountryCode(), c.code);
        ASSERT_EQ(m_events.size(), 1u);
        EXPECT_EQ(m_events[0]["source"], "service");
        EXPECT_EQ(m_events[0]["ok"], true);
        EXPECT_EQ(m_events[0]["cc"], c.code);
        EXPECT_EQ(m_events[0]["in_eu"], c.inEu);
    }
    // Checked once after the loop, so it covers the odd but readable replies too: a null or
    // missing code is not worth a warning.
    EXPECT_EQ(m_log.Count(Engine::LogLevel::Warning) + m_log.Count(Engine::LogLevel::Error), 0);
}

// An error status (whatever its body says), a reply that does not read and a server that
// never answers all end the lookup, with false flags, the last at the time limit.
TEST_F(GeoLookup, FailuresEndTheLookupWithFalseFlags) {
    struct Case {
        const char* path;
        const char* failure;
    };
    const Case cases[] = {
        {"/status", "status"},
        {"not-json", "unreadable"},
        {R"({"cc": 5})", "unreadable"},
        {R"({"cc": "DE", "country": ["Germany"]})", "unreadable"},
        {R"(["DE"])", "unreadable"},
        {"/slow", "timed_out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        m_events.clear();
        // Each round begins with a successful lookup, so the later check on Current() shows that a
        // failure replaces a good result and does not leave it standing.
        Point(Reply(R"({"cc": "DE"})"));
        ASSERT_TRUE(Lookup().value_or(GeoData()).IsInited());
        const std::string path = c.path;
        // A case that starts with a slash is a server path used as it is, and the others are reply
        // texts to be echoed. The half second limit is what ends the /slow case.
        Point(path.starts_with("/") ? path : Reply(path), 0.5);
        const auto start = std::chrono::steady_clock::now();
        const std::optional<GeoData> got = Lookup();
        ASSERT_TRUE(got.has_value()) << "the lookup never ended";
        // Two seconds is below the three that PumpUntil allows, so passing means the lookup ended
        // by its own limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_FALSE(got->IsInited());
        EXPECT_FALSE(got->InEu());
        EXPECT_FALSE(got->InCn());
        EXPECT_FALSE(IpApiService::Current().IsInited());
        // Event 0 belongs to the successful lookup that opened the round, event 1 to the failure.
        ASSERT_EQ(m_events.size(), 2u);
        EXPECT_EQ(m_events[1]["ok"], false);
        EXPECT_EQ(m_events[1]["failure"], c.failure);
    }
}

TEST_F(GeoLookup, AReplyFileStandsForTheService) {
    const std::filesystem::path file = TempFile("reply.json");
    std::ofstream(file) << R"({"cc": "FR", "country": "France"})";
    Services::GeoEndpoints endpoints = IpApiService::Endpoints();
    endpoints.serviceAddress = m_server.Url("/slow");  // would never answer
    endpoints.replyFile = file;
    IpApiService::SetEndpoints(std::move(endpoints));
    std::optional<GeoData> got;
    IpApiService::GeoDataRequest([&](const GeoData& data) { got = data; });
    // No frame has run since the request, so the callback must have been called inside
    // GeoDataRequest.
    ASSERT_TRUE(got.has_value()) << "applied at once";
    EXPECT_TRUE(got->InEu());
    EXPECT_EQ(got->Country(), "France");
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0]["source"], "file");
    // With a reply file set, no request may be left open towards the silent address.
    EXPECT_EQ(m_client->Pending(), 0u);
}

TEST_F(GeoLookup, TheProbeSaysWhetherItsPageAnswers) {
    // The first path is expected to answer true and the second false; the callback has to come in
    // both cases.
    for (const std::string& path : {std::string("/hello"), std::string("/missing")}) {
        Services::GeoEndpoints endpoints = IpApiService::Endpoints();
        endpoints.probeAddress = m_server.Url(path);
        IpApiService::SetEndpoints(std::move(endpoints));
        std::optional<bool> answered;
        Services::NetworkExtension::CheckInternetConnection([&](bool ok) { answered = ok; });
        PumpUntil([&] { return answered.has_value(); });
        ASSERT_TRUE(answered.has_value()) << path;
        EXPECT_EQ(*answered, path == "/hello");
    }
}

// The waiter with the network reachable lasts as long as the lookup, and always completes
// with true.
TEST_F(GeoLookup, TheWaiterWaitsForTheLookupAndCompletesWithTrue) {
    // The lookup is made to fail on purpose: the waiter must report true even then, so that a
    // failed lookup does not fail the boot.
    Point("/status");
    std::optional<bool> result;
    const auto command = StartWaiter(result);
    ASSERT_TRUE(command);
    EXPECT_FALSE(result.has_value());
    PumpUntil([&] { return result.has_value(); });
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_EQ(m_events.size(), 1u);
}

// Offline, or with no default route, the waiter completes in the frame it starts, sending
// nothing, and the last result stays.
class GeoLookupUnreachable : public GeoLookup, public ::testing::WithParamInterface<const char*> {
protected:
    GeoLookupUnreachable() : GeoLookup(Options(GetParam())) {}

    static Engine::RuntimeOptions Options(const std::string& how) {
        // Starts from the working table, so each way breaks one thing only. For "offline" the
        // default route stays up and the device flag alone must stop the lookup.
        Engine::RuntimeOptions options = Routed();
        if (how == "offline") options.device.offline = true;
        if (how == "no_default_route" || how == "default_route_down") {
            const std::filesystem::path table = TempFile(how);
            // For "default_route_down" the destination is still zero but the flags are 0002
            // instead of 0003, so the up bit is clear. The other row is up, but its destination is
            // not zero, so it is no default route.
            std::ofstream(table) << "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
                                 << (how == "default_route_down" ? "eth0\t00000000\t0102A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"
                                                                 : "eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n");
            options.device.routeTable = table;
        }
        if (how == "no_route_table") options.device.routeTable = "/nonexistent/route";
        return options;
    }
};

TEST_P(GeoLookupUnreachable, TheWaiterCompletesAtOnce) {
    EXPECT_FALSE(IpApiService::HasInternet());
    // A request sent here by mistake would stay open, and the checks on the result and on
    // Pending() would catch it.
    Point("/slow");
    std::optional<bool> result;
    const auto command = StartWaiter(result);
    ASSERT_TRUE(command);
    EXPECT_EQ(result, std::optional<bool>(true)) << "completed in the frame it started";
    EXPECT_EQ(m_client->Pending(), 0u);
    EXPECT_TRUE(m_events.empty());
}

// These strings are matched by name in Options. One that no branch there knows would leave the
// working route in place.
INSTANTIATE_TEST_SUITE_P(Ways, GeoLookupUnreachable,
                         ::testing::Values("offline", "no_default_route", "default_route_down", "no_route_table"));

}  // namespace
