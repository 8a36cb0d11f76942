#pragma once
// A command around an action: Execute calls the action with a completion callback, and each
// call of that callback completes the command with the value given, at once or on a later
// frame. A callback called after the command is gone does nothing; a command without an
// action never completes. Main thread only.

#include "core/commands/AbstractCommand.h"
#include "platform/di/Factory.h"

#include <functional>

namespace Zarvo::Core::Commands::custom {

class ActionCommand : public AbstractCommand {
public:
    using Action = std::function<void(std::function<void(bool)>)>;
    class Factory;

    void Init(Action action);  // the factory's run-time argument
    void Execute() override;   // once

private:
    Action m_action;
};

class ActionCommand::Factory : public DI::Factory<ActionCommand, ActionCommand::Action> {};

}  // namespace Zarvo::Core::Commands::custom
