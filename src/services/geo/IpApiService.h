#pragma once
// The geo lookup: asks the IP-geolocation service (GeoSettings) which country the device is
// in and keeps the answer, with its consent-region and China flags, for the rest of the run.
//
// A lookup always ends: its response is called once, on the main thread, with a filled
// GeoData on a reply that reads, and with a GeoData whose flags and IsInited are false on a
// failure (an error status, the time limit, no connection, a reply too long or one that does
// not read as a GeoData). No address: no request, the response is called at once. Each
// lookup writes the trace event "geo" (docs/TRACE.md); the reply itself holds the player's
// address and reaches neither the log nor the trace.
//
// Main thread only; the state belongs to one run (reset with each new runtime).

#include "services/geo/GeoData.h"
#include "services/geo/GeoSettings.h"

#include <array>
#include <functional>
#include <string_view>

namespace Services {

class IpApiService {
public:
    using Response = std::function<void(const GeoData&)>;

    // The consent region: the European Union countries and the United Kingdom.
    static constexpr std::array<std::string_view, 28> EUROPEAN_CONTRIES = {
        "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
        "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};

    // Where lookups go from now on; before the first lookup.
    static void SetEndpoints(GeoEndpoints endpoints);
    static const GeoEndpoints& Endpoints();

    // Starts a lookup (`response` may be empty). With a reply file it is read and applied as
    // the reply at once, and nothing is sent.
    static void GeoDataRequest(Response response);
    // The list holds `countryCode` exactly, letter case included.
    static bool IsEuropeanUser(std::string_view countryCode);
    // True unless the engine reports the network as not reachable.
    static bool HasInternet();
    // A lookup needs the network unless a reply file stands for the service.
    static bool NeedsNetwork() { return Endpoints().replyFile.empty(); }
    // The result of the last lookup; empty before the first.
    static const GeoData& Current();

    // Reads `reply` as the service's answer into a GeoData; false when it does not read
    // (not a JSON object, or "country" or "cc" not text).
    static bool ReadReply(std::string_view reply, GeoData& out);
};

}  // namespace Services
