#pragma once
// What the module registry and loader read of the boot configuration: its waiters, the
// module shown when the boot ends and every module in loading order. LoaderConfigs, which
// sits with the boot above the modules, is the one implementation and binds itself under
// this contract too.

#include "core/waiting/Waiting.h"
#include "platform/di/Installer.h"
#include "platform/object/Object.h"

#include <vector>

class LoadingModuleConfig;

namespace Zarvo::Meta::Core::Modules {

class ILoaderConfigs : public DI::ScriptableObjectInstaller {
public:
    virtual const std::vector<Engine::Handle<Zarvo::Core::Waiting::Waiting>>& Waiters() const = 0;
    virtual LoadingModuleConfig* MainModuleConfig() const = 0;
    virtual const std::vector<Engine::Handle<LoadingModuleConfig>>& Configs() const = 0;
};

}  // namespace Zarvo::Meta::Core::Modules
