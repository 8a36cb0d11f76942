#pragma once
// Installers add bindings to a container; a context runs its installers in list order.
// Three kinds share InstallBindings: plain classes (Installer), configuration assets
// (ScriptableObjectInstaller, an engine object loaded from content) and components on an
// object template (MonoInstaller). A context injects each installer from the container it
// installs into before calling InstallBindings, so an installer may read services bound by
// parent containers or by earlier installers. Main thread only.

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/ScriptableObject.h"

namespace DI {

class Container;

class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(Container& container) = 0;
};

class ScriptableObjectInstaller : public Engine::ScriptableObject, public Installer {};

class MonoInstaller : public Engine::Component, public Installer {};

}  // namespace DI
