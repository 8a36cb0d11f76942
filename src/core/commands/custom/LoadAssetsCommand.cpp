/*
 * Subscribes to the provider's LoadCompleted before it starts the load, so a run that finishes
 * inside LoadAssets is still seen, and drops the subscription at the first event.
 */
#include "core/commands/custom/LoadAssetsCommand.h"

#include <utility>

namespace Zarvo::Core::Commands::custom {

LoadAssetsCommand::LoadAssetsCommand(std::shared_ptr<Utils::Meta::Scripts::Assets::AssetsProvider> assetsProvider)
    : m_assetsProvider(std::move(assetsProvider)) {}

void LoadAssetsCommand::Execute() {
    m_loadCompleted = m_assetsProvider->LoadCompleted().Add([this] {
        m_loadCompleted.Dispose();
        OnCompleted(true);
    });
    m_assetsProvider->LoadAssets();
}

}  // namespace Zarvo::Core::Commands::custom
