#pragma once
// Configuration assets as services: each bound as its own class and each of its interfaces,
// from that very asset, and filled when the container starts.

#include "platform/data/Debug.h"
#include "platform/di/Installer.h"
#include "platform/object/Object.h"
#include "platform/reflect/ValueType.h"

#include <vector>

namespace Engine {
class ScriptableObject;
}

namespace Installers {

class ConfigsInstaller : public DI::ScriptableObjectInstaller {
public:
    using Configs = std::vector<Engine::Handle<Engine::ScriptableObject>>;

    // Empty entries are skipped; an asset whose class is not registered is bound as nothing, logged.
    static void InstallBindings(DI::Container& container, const Configs& configs);
    void InstallBindings(DI::Container& container) override { InstallBindings(container, _configs); }

    // The one T among m_otherConfigs; null, logged, when there is none or more than one.
    template <class T>
    T* Get() const {
        T* found = nullptr;
        int count = 0;
        for (const auto& config : m_otherConfigs) {
            if (auto* t = dynamic_cast<T*>(config.Get())) {
                found = t;
                ++count;
            }
        }
        if (count == 1) return found;
        Engine::Debug::LogError("ConfigsInstaller holds {} {} among its other configs; one is needed", count,
                                Reflect::CppName(typeid(T)));
        return nullptr;
    }

    Configs _configs;
    Configs m_otherConfigs;
};

}  // namespace Installers
