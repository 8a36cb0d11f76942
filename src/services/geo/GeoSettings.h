#pragma once
// Where the geo lookup and the connectivity probe send their requests, loaded by the name
// "GeoSettings" from the built-in resources. Both addresses are settings, empty by default:
// nothing is sent.

#include "platform/engine/scene/ScriptableObject.h"
#include "platform/web/WebClient.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Services {

// What a run's lookups and probes go through; the boot sets it (IpApiService::SetEndpoints).
struct GeoEndpoints {
    std::weak_ptr<Web::WebClient> client;
    std::string serviceAddress;       // https only; empty: no lookup
    std::string probeAddress;         // empty: no probe
    Web::RequestOptions options;      // the settings' time limit and reply body limit
    std::filesystem::path replyFile;  // read as the service's reply instead of a request
};

class GeoSettings : public Engine::ScriptableObject {
public:
    static constexpr const char* kResourceName = "GeoSettings";

    // The asset from the built-in resources (its defaults when it is absent) over `client`.
    static GeoEndpoints Endpoints(std::weak_ptr<Web::WebClient> client, std::filesystem::path replyFile);

    std::string m_serviceAddress;
    std::string m_probeAddress;
    float m_timeLimit = 5.0f;      // seconds; the boot waits no longer for the lookup
    int m_maxBodyBytes = 16384;    // a reply is a few hundred bytes
};

}  // namespace Services
