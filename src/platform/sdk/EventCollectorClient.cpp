/*
 * Turns each tracked event into one JSON text and gets it out by one of two ways, picked in Open.
 * With an empty address the text is appended to a local file at once. Otherwise it goes into a
 * queue kept in the data folder, and Update, run each frame, sends the front of the queue as one
 * batch when no request is out and the wait is over. OnAnswer then removes the batch, or leaves it
 * in place and sets the time of the next attempt.
 */
#include "platform/sdk/EventCollectorClient.h"

#include "platform/data/Debug.h"
#include "platform/data/Trace.h"
#include "platform/math/DateTime.h"
#include "platform/rx_frame/FrameTimers.h"
#include "platform/sdk/Uuid.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

namespace Sdk {
namespace {

using Json = nlohmann::json;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Json ValueJson(const EventValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                return nullptr;
            } else {
                return v;
            }
        },
        value);
}

// Text from the game may hold broken UTF-8; it is replaced rather than refused.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Worth another attempt: the collector may take the same batch later.
bool Retryable(const Web::Response& response) {
    // A failure other than Status brought no verdict on the batch, so it is tried again. Of the
    // statuses, 408 (timeout), 429 (too many requests) and 500 upwards may pass with time; a 400
    // would meet the same bytes again.
    if (response.failure != Web::Failure::Status) return true;
    return response.status == 408 || response.status == 429 || response.status >= 500;
}

std::string Seconds(double seconds) { return fmt::format("{:g}", seconds); }

}  // namespace

EventCollectorClient::EventCollectorClient(CollectorService service, std::string attributionId, Web::WebClient& web,
                                           CollectorTiming timing)
    : m_service(std::move(service)),
      m_attributionId(std::move(attributionId)),
      m_web(web),
      m_timing(timing),
      m_backoff(timing.firstRetry) {}

std::unique_ptr<EventCollectorClient> EventCollectorClient::Open(CollectorService service,
                                                                 const std::filesystem::path& dataFolder,
                                                                 std::string attributionId, Web::WebClient& web,
                                                                 std::string& error, CollectorTiming timing) {
    std::unique_ptr<EventCollectorClient> client(
        new EventCollectorClient(std::move(service), std::move(attributionId), web, timing));
    const std::string& name = client->m_service.name;
    if (client->m_service.address.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dataFolder, ec);
        const std::filesystem::path file = dataFolder / ("events-" + name + ".jsonl");
        client->m_lines.open(file, std::ios::app | std::ios::binary);
        if (!client->m_lines) {
            error = "cannot open " + file.string() + " for the " + name + " events";
            return nullptr;
        }
        return client;
    }
    client->m_queue = EventQueue::Open(dataFolder / ("collector-" + name + ".db"), error);
    if (!client->m_queue) return nullptr;
    // The callback holds a bare pointer, so the subscription must not outlive the client; m_frames
    // keeps it.
    client->m_frames = Rx::EveryUpdate().Subscribe([raw = client.get()](long long) { raw->Update(); });
    return client;
}

EventCollectorClient::~EventCollectorClient() {
    // The answer's callback captures this, so it must not run once the members are gone.
    m_request.Cancel();
    SayDropped();
}

void EventCollectorClient::Track(std::string_view name, const EventParameters& parameters) {
    Json values = Json::object();
    for (const auto& [key, value] : parameters) values[key] = ValueJson(value);
    // The id and the time are fixed here and kept in the stored text, so a batch sent twice
    // carries the same ids, and the time is that of the event, not of the sending.
    const std::string event = Dump(Json{{"id", RandomUuid()},
                                        {"name", name},
                                        {"parameters", std::move(values)},
                                        {"time", Engine::DateTime::UtcNow().ToString()},
                                        {"attribution_id", m_attributionId}});
    if (!m_queue) {
        m_lines << event << '\n';
        m_lines.flush();  // a line at a time, so a killed run keeps every event before the last
        return;
    }
    std::size_t dropped = 0;
    std::string error;
    if (!m_queue->Push(event, std::max<std::size_t>(m_service.queueLimit, 1), dropped, error)) {
        // A run of failed pushes logs one error; the next push that works lets a later failure be
        // logged again.
        if (!m_toldWriteFailure) Engine::Debug::LogError("Collector {}: cannot queue events: {}", m_service.name, error);
        m_toldWriteFailure = true;
        return;
    }
    m_toldWriteFailure = false;
    m_droppedFull += dropped;
}

void EventCollectorClient::Update() {
    if (m_sending || m_queue->Size() == 0 || SteadySeconds() < m_nextAttempt) return;
    Send();
}

void EventCollectorClient::Send() {
    std::string error;
    const std::vector<EventQueue::Entry> batch = m_queue->Front(m_timing.batchEvents, error);
    if (batch.empty()) {
        if (!error.empty()) Engine::Debug::LogError("Collector {}: cannot read the queue: {}", m_service.name, error);
        // Without this wait, a queue that cannot be read would be tried and logged again on each
        // frame.
        m_nextAttempt = SteadySeconds() + m_timing.longestRetry;
        return;
    }
    std::string body = "{\"events\":[";
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (i > 0) body += ',';
        body += batch[i].event;
    }
    body += "]}";
    Web::RequestOptions options;
    options.timeLimit = m_timing.timeLimit;
    options.trustedCaFile = m_service.trustedCaFile;
    if (!m_service.key.empty()) options.headers.emplace_back("X-Collector-Key", m_service.key);
    // Removal goes by the last sequence number sent, not by a count: while the request is out,
    // Track may add events and, at the limit, drop the oldest, so the front of the queue can move.
    const std::int64_t lastSeq = batch.back().seq;
    const std::size_t events = batch.size();
    m_sending = true;
    m_request = m_web.Post(m_service.address, std::move(body), "application/json", std::move(options),
                           [this, lastSeq, events](const Web::Response& response) { OnAnswer(response, lastSeq, events); });
}

void EventCollectorClient::OnAnswer(const Web::Response& response, std::int64_t lastSeq, std::size_t events) {
    m_sending = false;
    const auto trace = [&](std::string outcome) {
        Engine::Trace::Write("collector_send", {{"service", m_service.name},
                                                {"events", events},
                                                {"status", response.status},
                                                {"outcome", std::move(outcome)}});
    };
    if (response.Ok() && response.status >= 200 && response.status < 300) {
        trace("delivered");
        Remove(lastSeq);
        m_backoff = m_timing.firstRetry;
        m_nextAttempt = 0.0;
        SayDropped();
        return;
    }
    // The same batch would be refused again and hold up the events behind it, so it is given up.
    // The backoff stays as it was.
    if (response.failure == Web::Failure::Status && !Retryable(response)) {
        trace("dropped");
        Engine::Debug::LogError("Collector {}: the collector refused {} events (HTTP {}); they are dropped",
                                m_service.name, events, response.status);
        Remove(lastSeq);
        return;
    }
    trace("retry in " + Seconds(m_backoff) + " s");
    m_nextAttempt = SteadySeconds() + m_backoff;
    // The wait doubles up to the longest one and goes back to firstRetry after a delivery. With
    // firstRetry 2 and longestRetry 10 the waits are 2, 4, 8, 10 and 10 seconds.
    m_backoff = std::min(m_backoff * 2.0, m_timing.longestRetry);
}

void EventCollectorClient::Remove(std::int64_t lastSeq) {
    std::string error;
    if (!m_queue->RemoveThrough(lastSeq, error)) {
        // The batch stays and goes again: the collector drops it by its ids.
        Engine::Debug::LogError("Collector {}: cannot remove delivered events from the queue: {}", m_service.name,
                                error);
        m_nextAttempt = SteadySeconds() + m_timing.longestRetry;
    }
}

void EventCollectorClient::SayDropped() {
    // Track only adds up the losses; they are told together after a delivery or when the client
    // ends, so a long outage does not give one warning per event.
    if (m_droppedFull == 0) return;
    Engine::Debug::LogWarning("Collector {}: the queue was full ({} events); dropped the {} oldest", m_service.name,
                              m_service.queueLimit, m_droppedFull);
    m_droppedFull = 0;
}

}  // namespace Sdk
