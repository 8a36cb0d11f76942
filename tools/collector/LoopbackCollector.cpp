// sandart_collector: a collector for trying the game's analytics delivery by hand. It listens
// on 127.0.0.1 only, prints each event it receives once ("service name {parameters}"), drops
// repeats by their id, and can answer 500 or hold requests until the client gives up, from the
// start (--fail, --stall) or by a line typed while it runs ("fail", "stall", "ok").

#include <CLI/CLI.hpp>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

namespace {

// A batch held by Stall is refused with 503 once the mode changes, even when it changes to Ok.
enum class Mode { Ok, Fail, Stall };

const char* ModeName(Mode mode) {
    switch (mode) {
        case Mode::Ok: return "ok: every batch is taken";
        case Mode::Fail: return "fail: every batch is answered 500";
        case Mode::Stall: return "stall: every batch is held until the mode changes";
    }
    return "";
}

// The server's worker threads run Answer while a separate thread reads typed commands. The two
// meet in m_mode, which is atomic, and in Say, whose mutex also guards the seen ids.
class LoopbackCollector {
public:
    explicit LoopbackCollector(Mode mode) : m_mode(mode) {
        // The pattern takes a POST to any path; the service is read from the path afterwards.
        m_server.Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            Answer(request, response);
        });
    }

    // Binding comes before the announcement, so a port that can't be bound gives 1 without
    // claiming to listen. After that the call blocks while the server runs.
    int Listen(int port) {
        if (!m_server.bind_to_port("127.0.0.1", port)) {
            std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
            return 1;
        }
        Say("listening on http://127.0.0.1:" + std::to_string(port) + " (" + ModeName(m_mode) + ")");
        std::thread commands([this] { ReadCommands(); });
        commands.detach();  // std::getline cannot be woken; the process ends with it
        m_server.listen_after_bind();
        return 0;
    }

private:
    // The product-analytics service posts to /events; the others to their own name.
    static std::string ServiceOf(const std::string& path) {
        // "/events" is cut at 1 and gives "events"; a path of slashes alone is cut at its end and
        // gives an empty name.
        const std::string name = path.substr(path.find_first_not_of('/') == std::string::npos ? path.size() : 1);
        return name == "events" ? "product" : name;
    }

    void Answer(const httplib::Request& request, httplib::Response& response) {
        bool held = false;
        for (; m_mode == Mode::Stall; held = true) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string service = ServiceOf(request.path);
        // Refused before any id is kept, so the same batch sent again later is printed as new, not
        // dropped as a repeat.
        if (held || m_mode == Mode::Fail) {
            response.status = held ? 503 : 500;
            Say(service + ": a batch answered " + std::to_string(response.status));
            return;
        }
        // With exceptions off, malformed JSON yields a discarded value, which is no object and so
        // ends in the 400 below.
        const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
        const auto events = body.is_object() ? body.find("events") : body.end();
        if (!body.is_object() || events == body.end() || !events->is_array()) {
            response.status = 400;
            Say(service + ": a request that is not a batch of events, answered 400");
            return;
        }
        int repeats = 0;
        for (const nlohmann::json& event : *events) {
            const std::string id = event.value("id", std::string());
            // For new ids a, b and a again in one batch, two events are printed and one repeat is
            // counted; the answer is still a success.
            if (!Keep(id)) {
                ++repeats;
                continue;
            }
            // Indent -1 keeps the parameters on one line, and the replace handler substitutes
            // invalid UTF-8 where dump would otherwise throw.
            Say(service + " " + event.value("name", std::string("(no name)")) + " " +
                event.value("parameters", nlohmann::json::object())
                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
        if (repeats > 0) Say(service + ": " + std::to_string(repeats) + " repeated event(s) dropped");
        response.set_content("{}", "application/json");
    }

    // False for an id already seen; an event without one is printed each time.
    bool Keep(const std::string& id) {
        // Lookup and insertion share one lock, so two requests can't both print the same id. The
        // empty test comes first: a stored empty id would make later events without one look like
        // repeats. Ids are shared by all services.
        std::lock_guard lock(m_mutex);
        return id.empty() || m_seen.insert(id).second;
    }

    void ReadCommands() {
        // At the end of input the loop stops and the server carries on in its last mode.
        for (std::string line; std::getline(std::cin, line);) {
            if (line == "ok") m_mode = Mode::Ok;
            else if (line == "fail") m_mode = Mode::Fail;
            else if (line == "stall") m_mode = Mode::Stall;
            else {
                Say("commands: ok, fail, stall");
                continue;
            }
            Say(std::string("mode ") + ModeName(m_mode));
        }
    }

    void Say(const std::string& line) {
        std::lock_guard lock(m_mutex);
        // Flushed per line so that output appears at once even when piped.
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    httplib::Server m_server;
    std::atomic<Mode> m_mode;
    // Not recursive: Say locks it too, so it must not be called while this is held.
    std::mutex m_mutex;
    std::unordered_set<std::string> m_seen;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"A loopback collector: prints the analytics events the game sends, each once."};
    int port = 8787;
    bool fail = false;
    bool stall = false;
    cli.add_option("--port", port, "Port on 127.0.0.1 to listen on")->check(CLI::Range(1, 65535))->capture_default_str();
    cli.add_flag("--fail", fail, "Answer every batch with 500 (type \"ok\" to take them again)");
    cli.add_flag("--stall", stall, "Hold every batch until the client gives up (type \"ok\" to take them again)")
        ->excludes("--fail");
    // Returns from main on --help or a bad option, before any port is bound.
    CLI11_PARSE(cli, argc, argv);
    // The two flags exclude each other, so the order of this choice decides nothing.
    LoopbackCollector collector(stall ? Mode::Stall : (fail ? Mode::Fail : Mode::Ok));
    return collector.Listen(port);
}
