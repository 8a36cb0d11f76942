#pragma once
// Runs the asset provider's preload run: completes with true when the provider raises
// LoadCompleted (a failed run never completes it). Main thread only.

#include "core/commands/AbstractCommand.h"
#include "platform/di/Factory.h"
#include "platform/rx/Subscription.h"
#include "shell/base/AssetsProvider.h"

#include <memory>

namespace Zarvo::Core::Commands::custom {

class LoadAssetsCommand : public AbstractCommand {
public:
    class Factory;
    using InjectConstructor = DI::Args<Utils::Meta::Scripts::Assets::AssetsProvider>;

    explicit LoadAssetsCommand(std::shared_ptr<Utils::Meta::Scripts::Assets::AssetsProvider> assetsProvider);

    void Execute() override;  // once

private:
    std::shared_ptr<Utils::Meta::Scripts::Assets::AssetsProvider> m_assetsProvider;
    Rx::Subscription m_loadCompleted;
};

class LoadAssetsCommand::Factory : public DI::Factory<LoadAssetsCommand> {};

}  // namespace Zarvo::Core::Commands::custom
