#pragma once
// One analytics service's collector client. Track writes the event to a disk queue in the data
// folder and returns; each frame the client POSTs the oldest queued events as one JSON batch
// to the service's address:
//
//   {"events": [{"id": "<uuid>", "name": "...", "parameters": {...}, "time": "<UTC>",
//                "attribution_id": "<uuid>"}, ...]}
//
// The id is made once, when the event is tracked, so a collector can drop a batch it already
// has (a reply lost on the way, a process killed after sending). The key goes in the
// X-Collector-Key header; it is never in a log line, the trace or an error text.
//
//   2xx                          the batch leaves the queue
//   408, 429, 5xx, and every     the batch stays; the next attempt waits 1 s, doubling to at
//   failure without a status     most 5 min (steady clock); a delivery starts over at 1 s
//   (time-out, no connection,
//   a refused certificate)
//   any other 4xx                the batch is dropped with one error line: a request the
//                                collector refuses would never succeed
//
// The queue holds at most `queueLimit` events; beyond it the oldest are dropped, and one
// warning per episode (until a delivery makes room, or the client closes) says how many. A
// restarted client sends what an earlier one queued. An empty address writes each event as one
// line of `events-<service>.jsonl` in the data folder instead, with no queue.
//
// Each attempt is traced as "collector_send" {service, events, status, outcome: "delivered",
// "retry in N s" or "dropped"}. Main thread only, with a runtime current (frames drive the sends).

#include "platform/rx/Subscription.h"
#include "platform/sdk/EventQueue.h"
#include "platform/sdk/IEventCollector.h"
#include "platform/web/WebClient.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace Sdk {

struct CollectorService {
    std::string name;     // names the queue's file and the trace's events
    std::string address;  // http(s) URL the batches are POSTed to; empty: a JSON Lines file
    std::string key;      // empty: no key header
    std::filesystem::path trustedCaFile;  // PEM; when set, the only CAs trusted
    std::size_t queueLimit = 10000;
};

// Tests shorten these.
struct CollectorTiming {
    double firstRetry = 1.0;     // seconds
    double longestRetry = 300.0;  // seconds
    double timeLimit = 10.0;     // seconds for one POST
    std::size_t batchEvents = 100;
};

class EventCollectorClient final : public IEventCollector {
public:
    // Opens the service's queue (or JSON Lines file) in `dataFolder`; nullptr with `error` when
    // it cannot be opened. `web` must outlive the client.
    static std::unique_ptr<EventCollectorClient> Open(CollectorService service, const std::filesystem::path& dataFolder,
                                                      std::string attributionId, Web::WebClient& web,
                                                      std::string& error, CollectorTiming timing = {});
    ~EventCollectorClient() override;
    EventCollectorClient(const EventCollectorClient&) = delete;
    EventCollectorClient& operator=(const EventCollectorClient&) = delete;

    void Track(std::string_view name, const EventParameters& parameters) override;

    // Events waiting for delivery (0 for a JSON Lines file).
    std::size_t Queued() const { return m_queue ? m_queue->Size() : 0; }
    const std::string& Service() const { return m_service.name; }

private:
    EventCollectorClient(CollectorService service, std::string attributionId, Web::WebClient& web,
                         CollectorTiming timing);
    void Update();
    void Send();
    void OnAnswer(const Web::Response& response, std::int64_t lastSeq, std::size_t events);
    void Remove(std::int64_t lastSeq);
    void SayDropped();

    CollectorService m_service;
    std::string m_attributionId;
    Web::WebClient& m_web;
    CollectorTiming m_timing;
    std::unique_ptr<EventQueue> m_queue;  // null for a JSON Lines file
    std::ofstream m_lines;
    Web::RequestHandle m_request;
    bool m_sending = false;
    double m_nextAttempt = 0.0;  // steady-clock seconds
    double m_backoff = 0.0;      // the wait after the next failure
    std::size_t m_droppedFull = 0;  // dropped for room in the current episode
    bool m_toldWriteFailure = false;
    Rx::Subscription m_frames;
};

}  // namespace Sdk
