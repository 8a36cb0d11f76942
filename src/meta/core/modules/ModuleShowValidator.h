#pragma once
// Decides whether a module may show with the given arguments; a module configuration may
// carry one.

#include "meta/core/modules/BaseModule.h"
#include "platform/engine/scene/ScriptableObject.h"

#include <memory>

namespace Zarvo::Meta::Core::Modules {

class ModuleShowValidator : public Engine::ScriptableObject {
public:
    virtual bool CanShow(const std::shared_ptr<BaseModule::AbstractArgs>& args) = 0;
};

// A validator of arguments of class T: arguments of another class may not show.
template <class T>
class ModuleShowValidatorArgs : public ModuleShowValidator {
public:
    bool CanShow(const std::shared_ptr<BaseModule::AbstractArgs>& args) override {
        if (!ArgsAre<T>(args, Name())) return false;
        return CanShowArgs(std::static_pointer_cast<T>(args));
    }

protected:
    virtual bool CanShowArgs(const std::shared_ptr<T>& args) = 0;
};

}  // namespace Zarvo::Meta::Core::Modules
