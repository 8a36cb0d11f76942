#pragma once
// Where each analytics service's events go: nothing is built in. The settings file
// `<data folder>/collectors.json` names the services and the run's options may point them all
// at one collector:
//
//   {
//     "services": {
//       "social":  {"address": "https://<collector>/social", "key": "<key>"},
//       "product": {"address": ""}          // empty: a JSON Lines file in the data folder
//     },
//     "ca_file": "/path/to/ca.pem",         // optional: the only CAs trusted
//     "queue_limit": 10000                  // optional: the most events a service keeps queued
//   }
//
// A key may come from the environment instead, `SANDART_COLLECTOR_KEY_<SERVICE>` (e.g.
// SANDART_COLLECTOR_KEY_PRODUCT), which wins over the file's. Keys are never logged. A service
// named nowhere has no client: its events are delivered nowhere.

#include "platform/sdk/EventCollectorClient.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk {

// The services a run knows, in their order.
inline constexpr std::array<std::string_view, 5> kCollectorServices = {"social", "metrics", "attribution", "product",
                                                                      "crash"};

// What the command line adds to the settings file.
struct CollectorOptions {
    std::string url;                // every service at <url>/<service> ("product" at <url>/events)
    std::filesystem::path caFile;  // trusted for every service, over the file's
};

struct CollectorSettings {
    std::vector<CollectorService> services;  // only the services named

    // The settings file (when there is one), the environment's keys, then `options`. A file that
    // cannot be read, an unknown service or an address that is not http(s) is said in the log
    // (by service, never with its address or key) and left out.
    static CollectorSettings Read(const std::filesystem::path& dataFolder, const CollectorOptions& options);
};

}  // namespace Sdk
