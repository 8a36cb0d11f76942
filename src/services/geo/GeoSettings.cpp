/*
 * Turns the "GeoSettings" asset into the GeoEndpoints that lookups and probes run on. The
 * registered names tie asset fields to members, so a renamed field must change in the asset too.
 * Endpoints copies the values out, and the result keeps no pointer to the asset.
 */
#include "services/geo/GeoSettings.h"

#include "platform/engine/content/Resources.h"
#include "platform/reflect/TypeRegistry.h"

#include <utility>

namespace Services {
namespace {

const bool registered = Reflect::Register<GeoSettings>("GeoSettings")
                            .Base<Engine::ScriptableObject>()
                            .Field("m_serviceAddress", &GeoSettings::m_serviceAddress)
                            .Field("m_probeAddress", &GeoSettings::m_probeAddress)
                            .Field("m_timeLimit", &GeoSettings::m_timeLimit)
                            .Field("m_maxBodyBytes", &GeoSettings::m_maxBodyBytes);

}  // namespace

GeoEndpoints GeoSettings::Endpoints(std::weak_ptr<Web::WebClient> client, std::filesystem::path replyFile) {
    const GeoSettings defaults;
    const auto* loaded = Engine::Resources::Load<GeoSettings>(kResourceName);
    // A missing asset is not an error. `settings` may refer to `defaults`, which therefore has to
    // live to the end of the function.
    const GeoSettings& settings = loaded != nullptr ? *loaded : defaults;
    GeoEndpoints endpoints;
    endpoints.client = std::move(client);
    endpoints.serviceAddress = settings.m_serviceAddress;
    endpoints.probeAddress = settings.m_probeAddress;
    // A limit of none (0 or less) would let the boot wait for ever: the defaults stand in.
    endpoints.options.timeLimit = settings.m_timeLimit > 0.0f ? settings.m_timeLimit : defaults.m_timeLimit;
    // The test comes before the cast: -1 cast to size_t would be the largest limit there is,
    // whereas here it gives 16384.
    endpoints.options.maxBodyBytes =
        static_cast<std::size_t>(settings.m_maxBodyBytes > 0 ? settings.m_maxBodyBytes : defaults.m_maxBodyBytes);
    endpoints.replyFile = std::move(replyFile);
    return endpoints;
}

}  // namespace Services
