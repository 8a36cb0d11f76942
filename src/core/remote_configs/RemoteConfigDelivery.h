#pragma once
// Remote values for every config at boot. A document is one JSON object whose members are
// remote keys: a text member is applied as that text, any other as its JSON ("45", "[1,2]"),
// to every config through SetJsonToConfig.
//
// Boot order: the document kept from the last good fetch is applied at once; then either a
// local file (designers, tests) or a fetch of the settings' address (none when it is empty).
// A good fetched document is applied and kept (written aside, then renamed over the old
// one), so an offline launch applies the last good values; a bad document (not JSON, not an
// object, or values the check refuses: a level list the game cannot play) changes nothing and
// is logged once. A value that a config's member does not take (a number where a list
// belongs, null, ...) is logged once per key, naming the key and why; the rest of the document
// applies. Every applied document writes the trace event "remote_config" (docs/TRACE.md).
//
// Main thread: `fetch` calls `done` once on the main thread, at once or on a later frame; a
// fetch that completes after the delivery is gone is dropped. Values that arrive after the
// systems read their configs reach them only if they read again.

#include "core/remote_configs/RemoteConfig.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace DI {
class Container;
}
namespace Web {
class WebClient;
}

namespace Zarvo::Core::RemoteConfigs {

// Fetches `url` and calls `done` once with whether it worked and the body.
using RemoteFetch =
    std::function<void(const std::string& url, std::function<void(bool ok, std::string body)> done)>;

// Why the values `config` holds now cannot be used; empty when they can. Asked, once a document
// is applied, of each config that took a value of it.
using RemoteCheck = std::function<std::string(const RemoteConfig& config)>;

// A fetch through `client` (a GET with a ten-second limit); empty without a client.
RemoteFetch FetchThrough(std::shared_ptr<Web::WebClient> client);

class RemoteConfigDelivery : public std::enable_shared_from_this<RemoteConfigDelivery> {
public:
    static constexpr const char* kCacheFileName = "remote_config.json";  // in the player data folder

    // `cacheFile` empty: nothing is kept or read back. `fetch` may be empty: an address is
    // then logged as unfetchable. `check` may be empty: every document that is an object applies.
    static std::shared_ptr<RemoteConfigDelivery> Create(std::vector<std::shared_ptr<RemoteConfig>> configs,
                                                        std::filesystem::path cacheFile, RemoteFetch fetch,
                                                        RemoteCheck check = {});
    // The game's boot: every config bound in `container`, the address from
    // RemoteConfigSettings and the cache in the player data folder (none without one); then Boot.
    // Every config the container resolves as a RemoteConfig; without `fetch`, through the
    // container's Web::WebClient.
    static std::shared_ptr<RemoteConfigDelivery> BootGame(DI::Container& container,
                                                          const std::filesystem::path& localFile, RemoteFetch fetch = {},
                                                          RemoteCheck check = {});

    // The cache, then `localFile` when one is named, else a fetch of `address` when it is not empty.
    void Boot(const std::string& address, const std::filesystem::path& localFile = {});

    // One document to every config; false, changing nothing, when it is not a JSON object or
    // the check finds a config it leaves unusable (every config is then put back as it was).
    // `source` names it in the trace and the log ("cache", "fetched", "file").
    bool Apply(std::string_view document, std::string_view source);

private:
    RemoteConfigDelivery(std::vector<std::shared_ptr<RemoteConfig>> configs, std::filesystem::path cacheFile,
                         RemoteFetch fetch, RemoteCheck check);

    // Reads `file` and applies it; one that cannot be read is logged.
    void ApplyFile(const std::filesystem::path& file, std::string_view source);
    void Fetch(const std::string& address);
    void Keep(const std::string& document) const;

    std::vector<std::shared_ptr<RemoteConfig>> m_configs;
    std::filesystem::path m_cacheFile;
    RemoteFetch m_fetch;
    RemoteCheck m_check;
};

}  // namespace Zarvo::Core::RemoteConfigs
