/*
 * Runs the country lookup and keeps its endpoints and result in one shared State. GeoDataRequest
 * clears the data, then reads a reply file, answers at once when there is no address, refuses, or
 * sends a web request. Apart from the no-address case these paths end in Apply, which turns the
 * reply into data and flags, and Finish, which writes the trace and calls the response.
 * SetEndpoints has to come before the first request of a run, since the run reset drops the
 * endpoints together with the data.
 */
#include "services/geo/IpApiService.h"

#include "platform/data/BoundedRead.h"
#include "platform/data/Debug.h"
#include "platform/data/JsonSyntax.h"
#include "platform/data/Trace.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/Runtime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>

namespace Services {
namespace {

struct State {
    GeoData geoData;
    GeoEndpoints endpoints;
};

// Built on the first call, so its use does not depend on the order in which statics of different
// files are initialised.
State& Run() {
    static State state;
    return state;
}

// Assigns over the same object: references handed out by Endpoints() and Current() stay valid but
// read as empty afterwards.
void ResetRun() { Run() = State(); }

const bool registered = Engine::Runtime::AddRunReset(&ResetRun);

// How the trace names why a lookup failed.
const char* FailureName(Web::Failure failure) {
    switch (failure) {
        case Web::Failure::None: return "none";
        case Web::Failure::Status: return "status";
        case Web::Failure::TimedOut: return "timed_out";
        case Web::Failure::Connect: return "connect";
        case Web::Failure::Tls: return "tls";
        case Web::Failure::TooLarge: return "too_large";
        case Web::Failure::Redirects: return "redirects";
        case Web::Failure::Other: return "other";
    }
    // Reached only by a value outside the enumerators. With no default label in the switch, a
    // compiler can warn when an enumerator is added.
    return "other";
}

// The text at `key` into `out`; false when the member is there but not text (null is absent).
bool TextMember(const nlohmann::json& reply, const char* key, std::string& out) {
    const auto member = reply.find(key);
    // `out` keeps what the caller put there, so {"country":"France"} reads with an empty code,
    // while {"cc":7} is refused below.
    if (member == reply.end() || member->is_null()) return true;
    if (!member->is_string()) return false;
    out = member->get<std::string>();
    return true;
}

// The end of a lookup: the trace, then the response. `failure` is empty on success.
void Finish(const char* source, const GeoData& data, const std::string& failure, const IpApiService::Response& response) {
    Engine::Trace::Json fields{{"source", source}, {"ok", failure.empty()}, {"cc", data.CountryCode()},
                               {"in_eu", data.InEu()}};
    if (!failure.empty()) fields["failure"] = failure;
    Engine::Trace::Write("geo", std::move(fields));
    // Calling an empty std::function would throw, and callers may pass none.
    if (response) response(data);
}

// Step 3 or 4 of a lookup: a reply that reads becomes the current data; anything else leaves
// the empty data with false flags.
void Apply(const char* source, bool received, const std::string& reply, std::string failure,
           const IpApiService::Response& response) {
    // Filled and flagged as a local first, so the shared data changes in one assignment, with its
    // flags already matching its country.
    GeoData read;
    if (received && IpApiService::ReadReply(reply, read)) {
        read.SetInEu(IpApiService::IsEuropeanUser(read.CountryCode()));
        read.SetInCn(read.CountryCode() == "CN");
        read.SetIsInited(true);
        Run().geoData = read;
        // Passes an empty text instead of `failure`: for a web reply FailureName gives "none",
        // which Finish would take for a failure because it is not empty.
        Finish(source, Run().geoData, {}, response);
        return;
    }
    if (received) {
        Engine::Debug::LogWarning("The geo lookup's reply ({}) does not read as a country; the game goes on without one",
                                  source);
        // A reply file that was read arrives with an empty `failure`, which Finish would trace as
        // ok.
        failure = "unreadable";
    }
    // Only the flags are written: the country and code are expected to be empty already, as
    // GeoDataRequest replaces the data before it starts.
    GeoData& data = Run().geoData;
    data.SetInEu(false);
    data.SetInCn(false);
    data.SetIsInited(false);
    Finish(source, data, failure, response);
}

}  // namespace

void IpApiService::SetEndpoints(GeoEndpoints endpoints) { Run().endpoints = std::move(endpoints); }

const GeoEndpoints& IpApiService::Endpoints() { return Run().endpoints; }

const GeoData& IpApiService::Current() { return Run().geoData; }

bool IpApiService::IsEuropeanUser(std::string_view countryCode) {
    // Compares whole codes: "GB" is found, "gb" and "UK" are not.
    return std::find(EUROPEAN_CONTRIES.begin(), EUROPEAN_CONTRIES.end(), countryCode) != EUROPEAN_CONTRIES.end();
}

bool IpApiService::HasInternet() {
    return Engine::Application::InternetReachability() != Engine::NetworkReachability::NotReachable;
}

bool IpApiService::ReadReply(std::string_view reply, GeoData& out) {
    nlohmann::json tree;
    std::string problem;  // not logged: its words may quote the reply
    if (!Engine::ParseJson(reply, tree, problem) || !tree.is_object()) return false;
    std::string country;
    std::string code;
    // Both members are checked before either is stored, so a refused reply leaves `out` untouched.
    if (!TextMember(tree, "country", country) || !TextMember(tree, "cc", code)) return false;
    out.SetCountry(std::move(country));
    out.SetCountryCode(std::move(code));
    return true;
}

void IpApiService::GeoDataRequest(Response response) {
    // Cleared before anything can answer, so Current() does not show the previous country while a
    // request is under way.
    Run().geoData = GeoData();
    const GeoEndpoints& endpoints = Run().endpoints;
    if (!endpoints.replyFile.empty()) {
        // A reply file is held to the same byte limit as a reply from the service.
        const Engine::FileLimit limit{endpoints.options.maxBodyBytes, "a geo reply"};
        std::string reply;
        std::string error;
        const bool read = Engine::ReadBounded(endpoints.replyFile, endpoints.replyFile.generic_string(), limit, reply, error);
        if (!read) Engine::Debug::LogError("The geo reply was not applied: {}", error);
        Apply("file", read, reply, read ? std::string() : "unreadable", response);
        return;
    }
    if (endpoints.serviceAddress.empty()) {
        if (response) response(Run().geoData);
        return;
    }
    // The shared pointer keeps the client alive until this function returns; the stored weak one
    // does not extend its life.
    const std::shared_ptr<Web::WebClient> client = endpoints.client.lock();
    // The reply decides the player's consent region: it comes over TLS or not at all.
    if (!endpoints.serviceAddress.starts_with("https://") || !client) {
        Engine::Debug::LogError("The geo lookup was not sent: {}", client ? "its address is not https"
                                                                        : "there is no web client to send it");
        Apply("service", false, {}, "other", response);
        return;
    }
    // The callback owns `response` and reaches the state through Run() when the reply comes, so it
    // does not rely on the `endpoints` reference, which ends with this call.
    client->Get(endpoints.serviceAddress, endpoints.options, [response = std::move(response)](const Web::Response& reply) {
        Apply("service", reply.Ok(), reply.body, FailureName(reply.failure), response);
    });
}

}  // namespace Services
