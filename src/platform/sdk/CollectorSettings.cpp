/*
 * Builds the list of services in layers: the settings file, then the run's options, then the
 * environment's keys. ReadFile adds entries through ServiceNamed; Read points them at the common
 * address if one is given, removes those whose address is unusable, and gives the rest their key,
 * CA file and queue limit. What is wrong in the file is logged and skipped, so a bad file still
 * leaves Read with what the options name.
 */
#include "platform/sdk/CollectorSettings.h"

#include "platform/data/BoundedRead.h"
#include "platform/data/Debug.h"
#include "platform/data/JsonSyntax.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Sdk {
namespace {

constexpr const char* kFileName = "collectors.json";
constexpr Engine::FileLimit kSettingsLimit{64 * 1024, "a collector settings file"};

// A missing key and a value of another type both read as an empty text, so a number given as the
// "key" counts as no key.
std::string TextAt(const nlohmann::json& node, const char* key) {
    const auto found = node.find(key);
    return found != node.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool IsWebAddress(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

// Returns the entry of that name or appends an empty one. The reference points into the vector, so
// it holds only until the next append.
CollectorService& ServiceNamed(CollectorSettings& settings, std::string_view name) {
    for (CollectorService& service : settings.services) {
        if (service.name == name) return service;
    }
    return settings.services.emplace_back(CollectorService{std::string(name), {}, {}, {}});
}

// The file's services, and what it says for all of them.
void ReadFile(const std::filesystem::path& file, CollectorSettings& settings, std::filesystem::path& caFile,
              std::size_t& queueLimit) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::string text;
    std::string error;
    nlohmann::json doc;
    if (!Engine::ReadBounded(file, {}, kSettingsLimit, text, error) || !Engine::ParseJson(text, doc, error) ||
        !doc.is_object()) {
        Engine::Debug::LogError("Collector settings {} not used: {}", file.string(),
                                error.empty() ? "not a JSON object" : error);
        return;
    }
    caFile = TextAt(doc, "ca_file");
    if (const auto limit = doc.find("queue_limit"); limit != doc.end()) {
        // The JSON library does not store a negative number or a fraction as unsigned, so -5, 2.5
        // and 0 all keep the limit passed in.
        if (limit->is_number_unsigned() && limit->get<std::uint64_t>() > 0) {
            queueLimit = limit->get<std::size_t>();
        } else {
            Engine::Debug::LogWarning("Collector settings: \"queue_limit\" must be a whole number above 0; using {}",
                                      queueLimit);
        }
    }
    const auto services = doc.find("services");
    if (services == doc.end() || !services->is_object()) return;
    for (const auto& [name, entry] : services->items()) {
        if (std::find(kCollectorServices.begin(), kCollectorServices.end(), name) == kCollectorServices.end()) {
            Engine::Debug::LogWarning("Collector settings: no service is called \"{}\"", name);
            continue;
        }
        if (!entry.is_object()) {
            Engine::Debug::LogWarning("Collector settings: the service \"{}\" is not an object", name);
            continue;
        }
        CollectorService& service = ServiceNamed(settings, name);
        service.address = TextAt(entry, "address");
        service.key = TextAt(entry, "key");
    }
}

}  // namespace

CollectorSettings CollectorSettings::Read(const std::filesystem::path& dataFolder, const CollectorOptions& options) {
    CollectorSettings settings;
    std::filesystem::path caFile = options.caFile;
    std::size_t queueLimit = CollectorService{}.queueLimit;
    ReadFile(dataFolder / kFileName, settings, caFile, queueLimit);
    // ReadFile overwrites caFile even when the file has no "ca_file", so the option is put back
    // here.
    if (!options.caFile.empty()) caFile = options.caFile;
    if (!options.url.empty()) {
        std::string base = options.url;
        while (!base.empty() && base.back() == '/') base.pop_back();
        for (std::string_view name : kCollectorServices) {
            // Only the address changes; a key read from the file stays. A base of B// is trimmed
            // to B, giving B/social and, for "product", B/events.
            ServiceNamed(settings, name).address = base + "/" + std::string(name == "product" ? "events" : name);
        }
    }
    std::erase_if(settings.services, [](const CollectorService& service) {
        // An empty address stays in the list: it stands for the local events file.
        if (service.address.empty() || IsWebAddress(service.address)) return false;
        Engine::Debug::LogError("Collector settings: the address of \"{}\" is not an http or https URL; its events go nowhere",
                                service.name);
        return true;
    });
    for (CollectorService& service : settings.services) {
        // "crash" becomes SANDART_COLLECTOR_KEY_CRASH. A variable that is set but empty leaves the
        // file's key in place.
        std::string variable = "SANDART_COLLECTOR_KEY_" + service.name;
        std::transform(variable.begin(), variable.end(), variable.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (const char* key = std::getenv(variable.c_str()); key != nullptr && *key != '\0') service.key = key;
        service.trustedCaFile = caFile;
        service.queueLimit = queueLimit;
    }
    return settings;
}

}  // namespace Sdk
