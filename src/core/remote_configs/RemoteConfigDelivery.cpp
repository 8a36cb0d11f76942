/*
 * Brings remote documents from three sources, the kept copy, a local file or a fetch, through the
 * single path of Apply. Boot applies the kept copy first and then starts one of the other two, so
 * later values overwrite earlier ones key by key. Apply offers each key to every config, then asks
 * the check about the configs that changed and rolls all of them back on a refusal. Only a fetched
 * document that Apply accepted is written to the cache file. The configs are shared with the
 * container and changed in place.
 */
#include "core/remote_configs/RemoteConfigDelivery.h"

#include "platform/web/WebClient.h"

#include "core/remote_configs/RemoteConfigExtensions.h"
#include "core/remote_configs/RemoteConfigSettings.h"
#include "platform/data/BoundedRead.h"
#include "platform/data/Debug.h"
#include "platform/data/JsonSyntax.h"
#include "platform/data/Trace.h"
#include "platform/di/Container.h"
#include "platform/engine/scene/Application.h"
#include "platform/object/Object.h"
#include "platform/reflect/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

namespace Zarvo::Core::RemoteConfigs {
namespace {

// Seconds a fetch of the remote document may take; the boot does not wait for it.
constexpr double kFetchTimeLimit = 10.0;

// How the trace and the log name a config: its asset name and its class.
nlohmann::json Describe(const RemoteConfig& config) {
    // The lookup uses the run-time class, and a class missing from the registry falls back to its
    // C++ name. The cast below goes sideways, as RemoteConfig itself is no Engine::Object; a
    // config that is not one gets an empty name.
    const Reflect::TypeInfo* type = Reflect::Registry::Get().Find(typeid(config));
    const auto* object = dynamic_cast<const Engine::Object*>(&config);
    return {{"config", object != nullptr ? object->Name() : std::string()},
            {"type", type != nullptr ? type->name : Reflect::CppName(typeid(config))}};
}

// How the log names a config: "AdConfig (IronSourceAdConfig)", or its class alone.
std::string LogName(const nlohmann::json& described) {
    const std::string& config = described["config"].get_ref<const std::string&>();
    const std::string& type = described["type"].get_ref<const std::string&>();
    return config.empty() ? type : config + " (" + type + ")";
}

}  // namespace

RemoteConfigDelivery::RemoteConfigDelivery(std::vector<std::shared_ptr<RemoteConfig>> configs,
                                           std::filesystem::path cacheFile, RemoteFetch fetch, RemoteCheck check)
    : m_configs(std::move(configs)),
      m_cacheFile(std::move(cacheFile)),
      m_fetch(std::move(fetch)),
      m_check(std::move(check)) {}

std::shared_ptr<RemoteConfigDelivery> RemoteConfigDelivery::Create(std::vector<std::shared_ptr<RemoteConfig>> configs,
                                                                   std::filesystem::path cacheFile, RemoteFetch fetch,
                                                                   RemoteCheck check) {
    // The constructor is private, so std::make_shared could not call it. The object has to be
    // owned by a shared_ptr, because Fetch relies on weak_from_this.
    return std::shared_ptr<RemoteConfigDelivery>(
        new RemoteConfigDelivery(std::move(configs), std::move(cacheFile), std::move(fetch), std::move(check)));
}

RemoteFetch FetchThrough(std::shared_ptr<Web::WebClient> client) {
    // An empty function, not a lambda around a null client, is what lets Fetch see that it has
    // nothing to fetch with.
    if (!client) return {};
    return [client](const std::string& url, std::function<void(bool, std::string)> done) {
        Web::RequestOptions options;
        options.timeLimit = kFetchTimeLimit;
        client->Get(url, options, [done = std::move(done)](const Web::Response& response) {
            done(response.Ok(), response.body);
        });
    };
}

std::shared_ptr<RemoteConfigDelivery> RemoteConfigDelivery::BootGame(DI::Container& container,
                                                                     const std::filesystem::path& localFile,
                                                                     RemoteFetch fetch, RemoteCheck check) {
    const std::filesystem::path& data = Engine::Application::PersistentDataPath();
    if (!fetch) fetch = FetchThrough(container.TryResolve<Web::WebClient>());
    // An empty data path stays empty, which turns the cache off. Joining the file name to it would
    // give a relative path in the working directory.
    auto delivery = Create(container.ResolveAll<RemoteConfig>(), data.empty() ? data : data / kCacheFileName,
                           std::move(fetch), std::move(check));
    delivery->Boot(RemoteConfigSettings::Address(), localFile);
    // The caller must hold this pointer for as long as a fetch should count: the pending callback
    // has only a weak reference.
    return delivery;
}

void RemoteConfigDelivery::Boot(const std::string& address, const std::filesystem::path& localFile) {
    std::error_code ec;
    // A missing cache, as on a first run, is passed over silently instead of being logged by
    // ApplyFile as unreadable. The error_code overload keeps a failing lookup from throwing; it
    // then counts as absent.
    if (!m_cacheFile.empty() && std::filesystem::exists(m_cacheFile, ec)) ApplyFile(m_cacheFile, "cache");
    if (!localFile.empty()) {
        // Keys the file lacks keep what the cache gave them. The file's document is not written to
        // the cache.
        ApplyFile(localFile, "file");
    } else {
        Fetch(address);
    }
}

bool RemoteConfigDelivery::Apply(std::string_view document, std::string_view source) {
    // The ordered variant keeps the members in document order, so values are applied, logged and
    // traced in that order.
    nlohmann::ordered_json tree;
    std::string problem;
    if (!Engine::ParseJson(document, tree, problem) || !tree.is_object()) {
        Engine::Debug::LogError("The remote config ({}) was not applied: {}", source,
                                problem.empty() ? std::string("not a JSON object") : problem);
        return false;
    }
    // Every remote member as it is, to put back when the check refuses the document.
    std::vector<std::function<void()>> restore;
    for (const auto& config : m_configs) {
        // The snapshots must all be taken before the first SetJsonToConfig below, or a rollback
        // would bring back values of the refused document. Without a check no rollback can happen,
        // so none are taken.
        if (m_check) restore.push_back(Extensions::RemoteConfigExtensions::Keep(*config));
    }
    nlohmann::json configs = nlohmann::json::array();
    std::vector<const RemoteConfig*> changed;  // the configs of `configs`, in its order
    std::vector<std::string> taken;  // keys some config has a member for that took the value
    std::vector<std::string> told;   // keys whose value some member did not take, logged once
    // True only the first time a key is told. With three configs refusing the same key, the first
    // one logs and the other two stay quiet.
    const auto tell = [&](const std::string& key) {
        if (std::find(told.begin(), told.end(), key) != told.end()) return false;
        told.push_back(key);
        return true;
    };
    for (const auto& config : m_configs) {
        nlohmann::json keys = nlohmann::json::array();
        for (const auto& [key, value] : tree.items()) {
            const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
            const SetJsonResult result = config->SetJsonToConfig(key, text);
            if (result.Failed()) {
                // A failure is logged for each config it occurs on; marking the key here only
                // silences later plain refusals of it.
                tell(key);
                Engine::Debug::LogError("The remote value \"{}\" ({}) failed on {}: {}", key, source,
                                        LogName(Describe(*config)), result.failure);
            } else if (!result.refusal.empty() && tell(key)) {
                Engine::Debug::LogError("The remote value \"{}\" ({}) was not applied to {}: {}", key, source,
                                        LogName(Describe(*config)), result.refusal);
            }
            // One config can both store and refuse a key when several of its members share it. A
            // single stored member is enough for the key to count as taken.
            if (result.membersSet == 0) continue;
            keys.push_back(key);
            if (std::find(taken.begin(), taken.end(), key) == taken.end()) taken.push_back(key);
        }
        // Skipping here, before either push_back, keeps `configs` and `changed` the same length,
        // so index i means the same config in both.
        if (keys.empty()) continue;
        nlohmann::json entry = Describe(*config);
        entry["keys"] = std::move(keys);
        configs.push_back(std::move(entry));
        changed.push_back(config.get());
    }
    // The check runs after the whole document has reached every config, so it judges final values
    // and not a half-applied state.
    for (std::size_t i = 0; m_check && i < changed.size(); ++i) {
        const std::string refused = m_check(*changed[i]);
        if (refused.empty()) continue;
        // Every config is put back, including those the check had already accepted, so a document
        // applies as a whole or not at all.
        for (const auto& back : restore) back();
        std::string keys;
        for (const auto& key : configs[i]["keys"]) {
            keys += (keys.empty() ? "\"" : ", \"") + key.get<std::string>() + "\"";
        }
        Engine::Debug::LogError("The remote config ({}) was not applied: {} would leave {} unusable: {}", source, keys,
                                LogName(configs[i]), refused);
        return false;
    }
    nlohmann::json unused = nlohmann::json::array();
    for (const auto& [key, value] : tree.items()) {
        // Besides keys no config knows, this lists keys whose value every matching member turned
        // down.
        if (std::find(taken.begin(), taken.end(), key) == taken.end()) unused.push_back(key);
    }
    Engine::Trace::Write("remote_config", {{"source", source}, {"configs", std::move(configs)}, {"unused", std::move(unused)}});
    return true;
}

void RemoteConfigDelivery::ApplyFile(const std::filesystem::path& file, std::string_view source) {
    // A file or the kept copy holds what a fetch may bring, and no more.
    const Engine::FileLimit limit{Web::RequestOptions().maxBodyBytes, "a remote-config document"};
    std::string text;
    std::string error;
    if (!Engine::ReadBounded(file, file.generic_string(), limit, text, error)) {
        Engine::Debug::LogError("The remote config ({}) was not applied: {}", source, error);
        return;
    }
    Apply(text, source);
}

void RemoteConfigDelivery::Fetch(const std::string& address) {
    if (address.empty()) return;
    if (!m_fetch) {
        Engine::Debug::LogWarning("The remote config has an address but nothing to fetch it with; the kept values stay");
        return;
    }
    // A weak reference keeps a pending fetch from prolonging the delivery's life. Since `done` may
    // run at once, inside this call, nothing after it should assume the fetch is still pending.
    m_fetch(address, [weak = weak_from_this()](bool ok, std::string body) {
        auto self = weak.lock();
        if (!self) return;
        if (!ok) {
            Engine::Debug::LogWarning("The remote config could not be fetched; the kept values stay");
            return;
        }
        // The text is kept as received, including keys nothing took, and a rejected body leaves
        // the previous cache file alone.
        if (self->Apply(body, "fetched")) self->Keep(body);
    });
}

void RemoteConfigDelivery::Keep(const std::string& document) const {
    if (m_cacheFile.empty()) return;
    // Written aside and renamed over the old one, so a killed run leaves one whole document.
    std::filesystem::path aside = m_cacheFile;
    // Appending to the full name keeps the temporary file in the same folder, so the rename does
    // not have to cross file systems.
    aside += ".tmp";
    std::error_code ec;
    // The error is not looked at here: if the folder is still missing, opening the stream fails
    // and the test after the write reports it.
    std::filesystem::create_directories(m_cacheFile.parent_path(), ec);
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out << document;
        // Closing flushes the last buffered bytes, so the test below also catches a write that
        // fails only at the end.
        out.close();
        if (!out) {
            Engine::Debug::LogError("The remote config could not be kept: {} cannot be written", aside.generic_string());
            std::filesystem::remove(aside, ec);  // a part written on a full disk is no document
            return;
        }
    }
    std::filesystem::rename(aside, m_cacheFile, ec);
    if (ec) {
        Engine::Debug::LogError("The remote config could not be kept: {}", ec.message());
        std::filesystem::remove(aside, ec);
    }
}

}  // namespace Zarvo::Core::RemoteConfigs
