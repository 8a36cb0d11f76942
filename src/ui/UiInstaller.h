#pragma once
// Provides the UI manager: one, made the first time something asks for it, as the UIManager
// of a new copy of its template. The copy is placed under the installer's own object, so it
// lives as long as the installer (on the project's templates: the whole run).

#include "platform/di/Installer.h"
#include "platform/object/Object.h"

namespace Engine {
class GameObject;
}

class UiInstaller : public DI::MonoInstaller {
public:
    void InstallBindings(DI::Container& container) override;

    // Set in the template.
    Engine::Handle<Engine::GameObject> _uiManagerPrefab;
};
