/*
 * Supplies the boot command that ends once the geo lookup has called back, built by the injected
 * factory around one completion callback.
 */
#include "core/waiting/IpApiWaiter.h"

#include "platform/reflect/TypeRegistry.h"
#include "services/geo/IpApiService.h"

#include <functional>

namespace Zarvo::Core::Waiting {
namespace {

const bool registered = Reflect::Register<IpApiWaiter>("IpApiWaiter")
                            .Base<Waiting>()
                            .Inject("m_commandFactory", &IpApiWaiter::m_commandFactory);

}  // namespace

std::shared_ptr<Commands::AbstractCommand> IpApiWaiter::GetWaiter() {
    if (!m_commandFactory) return nullptr;  // the injection has logged it
    return m_commandFactory->Create([](std::function<void(bool)> done) {
        using Services::IpApiService;
        if (IpApiService::NeedsNetwork() && !IpApiService::HasInternet()) {
            done(true);
            return;
        }
        // The inner lambda keeps its own copy of done, so completion does not depend on this
        // call's stack; the reply itself is ignored.
        IpApiService::GeoDataRequest([done](const Services::GeoData&) { done(true); });
    });
}

}  // namespace Zarvo::Core::Waiting
