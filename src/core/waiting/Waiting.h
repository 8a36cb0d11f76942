#pragma once
// A boot step that must finish before the modules load (the geo lookup is one); the boot
// runs the waiters LoaderConfigs lists, in order.

#include "core/commands/AbstractCommand.h"
#include "platform/engine/scene/ScriptableObject.h"

#include <memory>

namespace Zarvo::Core::Waiting {

class Waiting : public Engine::ScriptableObject {
public:
    // The command to wait for; null for nothing to wait for.
    virtual std::shared_ptr<Commands::AbstractCommand> GetWaiter() = 0;
};

}  // namespace Zarvo::Core::Waiting
