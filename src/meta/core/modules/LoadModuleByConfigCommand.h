#pragma once
// Loads one module by its configuration: its object template when it has a valid one, else
// each of its scenes in order, as a sequence. With onStart, a module not marked LoadOnStart
// is skipped (completes with true at once). A pending command keeps itself alive.

#include "core/commands/AbstractCommand.h"
#include "core/commands/MacroCommandsFactory.h"
#include "core/commands/custom/LoadModulePrefabCommand.h"
#include "core/commands/custom/LoadModuleSceneCommand.h"
#include "meta/core/modules/LoadingModuleConfig.h"
#include "platform/di/Factory.h"
#include "platform/object/Object.h"

#include <memory>

namespace Meta::Core::Loaders {

class LoadModuleByConfigCommand : public Zarvo::Core::Commands::AbstractCommand {
public:
    class Factory;

    void Init(Engine::Handle<LoadingModuleConfig> config, bool onStart);
    void Execute() override;

    std::shared_ptr<Zarvo::Core::Commands::MacroCommandsFactory> _macroCommandsFactory;  // injected
    std::shared_ptr<Zarvo::Core::Commands::custom::LoadModuleSceneCommand::Factory> _loadModuleSceneCommandFactory;
    std::shared_ptr<Zarvo::Core::Commands::custom::LoadModulePrefabCommand::Factory> _loadModulePrefabCommandFactory;

private:
    Engine::Handle<LoadingModuleConfig> m_config;
    bool m_onStart = false;
    std::shared_ptr<Zarvo::Core::Commands::MacroCommand> m_sequence;
    Rx::Subscription m_sequenceDone;
};

class LoadModuleByConfigCommand::Factory
    : public DI::Factory<LoadModuleByConfigCommand, Engine::Handle<LoadingModuleConfig>, bool> {};

}  // namespace Meta::Core::Loaders
