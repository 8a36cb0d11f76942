/*
 * Hands the stored action a callback that reaches the command only through a weak pointer, so an
 * action that holds on to the callback does not keep the command alive.
 */
#include "core/commands/custom/ActionCommand.h"

#include "core/utils/ActionExtention.h"

#include <memory>
#include <utility>

namespace Zarvo::Core::Commands::custom {

void ActionCommand::Init(Action action) { m_action = std::move(action); }

void ActionCommand::Execute() {
    const auto keep = KeepAlive();
    std::function<void(bool)> complete = [weak = std::weak_ptr<AbstractCommand>(keep)](bool result) {
        if (auto self = weak.lock()) static_cast<ActionCommand&>(*self).OnCompleted(result);
    };
    Extensions::ActionExtention::SafeInvoke(m_action, std::move(complete));
}

}  // namespace Zarvo::Core::Commands::custom
