#include "services/geo/NetworkExtension.h"

#include "services/geo/IpApiService.h"

#include <utility>

namespace Services {

void NetworkExtension::CheckInternetConnection(std::function<void(bool)> action) {
    const GeoEndpoints& endpoints = IpApiService::Endpoints();
    const std::shared_ptr<Web::WebClient> client = endpoints.client.lock();
    if (endpoints.probeAddress.empty() || !client) {
        if (action) action(false);
        return;
    }
    // Only whether it answers counts: any page fits, so the body limit is the client's own.
    Web::RequestOptions options;
    options.timeLimit = endpoints.options.timeLimit;
    options.trustedCaFile = endpoints.options.trustedCaFile;
    client->Get(endpoints.probeAddress, options, [action = std::move(action)](const Web::Response& response) {
        if (action) action(response.Ok());
    });
}

}  // namespace Services
