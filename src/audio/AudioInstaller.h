#pragma once
// Binds the audio service: IAudioManager to the AudioManager of a new copy of its template,
// made when the container starts (placed under the installer's object, so it lives as long as
// the installer: on the project's templates, the whole run); IAudioDatabase to the database
// asset; the PlaySoundSignal; the two command factories; and the clips they share.

#include "audio/AudioDatabase.h"
#include "platform/di/Installer.h"
#include "platform/object/Object.h"

namespace Engine {
class GameObject;
}

namespace Zarvo::Core::Utils::Meta::Scripts::Audio {

class AudioInstaller : public DI::MonoInstaller {
public:
    void InstallBindings(DI::Container& container) override;

    // Set in the template.
    Engine::Handle<Engine::GameObject> audioManagerPrefab;
    Engine::Handle<AudioDatabase> audioDatabase;
};

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio
