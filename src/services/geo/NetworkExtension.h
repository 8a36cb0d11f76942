#pragma once
// The connectivity probe: whether the probe page of GeoSettings answers. Main thread only.

#include <functional>

namespace Services {

class NetworkExtension {
public:
    // `action` (may be empty) is called once on the main thread: true when the page answered,
    // false when the request ended with an error status or failed otherwise. No probe address
    // or no web client: false at once, and nothing is sent.
    static void CheckInternetConnection(std::function<void(bool)> action);
};

}  // namespace Services
