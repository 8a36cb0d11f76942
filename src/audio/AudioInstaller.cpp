/*
 * Gives the container recipes for the audio service rather than building it on the spot. The
 * manager and database are handed out as shared pointers that own nothing, while the signal, the
 * command factories and the clip cache are left to the container.
 */
#include "audio/AudioInstaller.h"

#include "audio/AudioClips.h"
#include "audio/AudioManager.h"
#include "audio/Signals/PlaySoundSignal.h"
#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zarvo::Core::Utils::Meta::Scripts::Audio {
namespace {

const bool registered = Reflect::Register<AudioInstaller>("AudioInstaller")
                            .Field("audioManagerPrefab", &AudioInstaller::audioManagerPrefab)
                            .Field("audioDatabase", &AudioInstaller::audioDatabase);

}  // namespace

void AudioInstaller::InstallBindings(DI::Container& container) {
    // The recipe captures handles by value, not a bare this, because it runs later: if the
    // installer is gone by then, the copy is made without a parent.
    container.Bind<IAudioManager>()
        .FromMethod([prefab = audioManagerPrefab, self = Engine::Handle<AudioInstaller>(this)](DI::Container& c) {
            const Engine::GameObject* source = prefab.Get();
            if (source == nullptr) {
                Engine::Debug::LogError("The audio installer has no audio manager template");
                return std::shared_ptr<IAudioManager>();
            }
            Engine::Transform* parent = self.Get() != nullptr ? &self->GetGameObject().GetTransform() : nullptr;
            AudioManager* manager = c.InstantiatePrefabForComponent<AudioManager>(*source, parent);
            // The manager belongs to its object, not to the container.
            return std::shared_ptr<IAudioManager>(std::shared_ptr<void>(), manager);
        })
        .AsSingle()
        .NonLazy();
    container.Bind<IAudioDatabase>()
        .FromMethod([database = audioDatabase](DI::Container&) {
            // A missing database is logged and resolves to a null pointer, which AudioManager
            // tests before each lookup. In either case the owner is empty, so the use count is
            // zero and a weak_ptr made from the result would already be expired.
            if (database.Get() == nullptr) Engine::Debug::LogError("The audio installer has no audio database");
            return std::shared_ptr<IAudioDatabase>(std::shared_ptr<void>(), database.Get());
        })
        .AsSingle();
    container.DeclareSignal<Signals::PlaySoundSignal>();
    container.BindFactory<Commands::PlaySoundCommand::Factory>();
    container.BindFactory<Commands::ChangeMusicCommand::Factory>();
    container.Bind<AudioClips>().AsSingle();
}

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio
