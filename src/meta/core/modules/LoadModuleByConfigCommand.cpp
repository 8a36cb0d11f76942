/*
 * Turns a module configuration into a sequence of load commands and reports the sequence's result
 * as its own. Init only stores the input; Execute checks it, builds the sequence and starts it,
 * and the completion callback ends the command. The early exits report through OnCompleted as
 * well, so whoever waits for the command gets an answer.
 */
#include "meta/core/modules/LoadModuleByConfigCommand.h"

#include "platform/data/Debug.h"
#include "platform/reflect/TypeRegistry.h"

namespace Meta::Core::Loaders {
namespace {

using Command = LoadModuleByConfigCommand;

const bool registered = Reflect::Register<Command>("LoadModuleByConfigCommand")
                            .Inject("_macroCommandsFactory", &Command::_macroCommandsFactory)
                            .Inject("_loadModuleSceneCommandFactory", &Command::_loadModuleSceneCommandFactory)
                            .Inject("_loadModulePrefabCommandFactory", &Command::_loadModulePrefabCommandFactory);

}  // namespace

void LoadModuleByConfigCommand::Init(Engine::Handle<LoadingModuleConfig> config, bool onStart) {
    m_config = config;
    m_onStart = onStart;
}

void LoadModuleByConfigCommand::Execute() {
    const LoadingModuleConfig* config = m_config.Get();
    if (config == nullptr) {
        Engine::Debug::LogError("LoadModuleByConfigCommand without a module configuration");
        OnCompleted(false);
        return;
    }
    // Tested before the factories, so a skipped module succeeds even when they are not bound.
    if (m_onStart && !config->LoadOnStart()) {
        OnCompleted(true);
        return;
    }
    // All three are required although one run uses only one of the two load factories, so a
    // missing binding shows whatever the configuration holds.
    if (!_macroCommandsFactory || !_loadModuleSceneCommandFactory || !_loadModulePrefabCommandFactory) {
        Engine::Debug::LogError("LoadModuleByConfigCommand for '{}': its command factories are not bound", config->Name());
        OnCompleted(false);
        return;
    }
    m_sequence = _macroCommandsFactory->Create(Zarvo::Core::Commands::MacroCommandType::Sequence);
    if (config->IsAssetRefValid()) {
        m_sequence->Add(_loadModulePrefabCommandFactory->Create(config->ModuleRef()));
    } else {
        for (const SceneLoadingSettings& scene : config->Scenes()) m_sequence->Add(_loadModuleSceneCommandFactory->Create(scene));
    }
    // Held by the sequence's list until it completes: the command lives while it loads.
    m_sequenceDone = m_sequence->Completed().Add([self = KeepAlive()](Zarvo::Core::Commands::ICommand&, bool result) {
        auto& command = static_cast<LoadModuleByConfigCommand&>(*self);
        // The command owns the sequence, and the sequence's callback owns the command; disposing
        // the subscription breaks that cycle.
        command.m_sequenceDone.Dispose();
        command.OnCompleted(result);
    });
    // Started only after the callback is attached, since a sequence that completes inside Execute
    // would otherwise finish unheard.
    m_sequence->Execute();
}

}  // namespace Meta::Core::Loaders
