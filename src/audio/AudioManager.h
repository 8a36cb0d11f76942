#pragma once
// The audio service: sounds by name on the sound source, one music track at a time on the
// looping music source, cross-faded by ChangeMusicCommand. A sound asked for with a cooldown
// blocks every sound for that many seconds of game time from the request on; CanPlay false
// starts nothing (what plays goes on). Also hears PlaySoundSignal on the signal bus from the
// moment it is made until it is destroyed. Lives on the template AudioInstaller copies.
// Main thread only.

#include "audio/Commands/ChangeMusicCommand.h"
#include "audio/Commands/PlaySoundCommand.h"
#include "audio/IAudioDatabase.h"
#include "audio/IAudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/di/SignalBus.h"
#include "platform/engine/scene/Component.h"

#include <memory>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio {

class AudioManager : public Engine::Component, public IAudioManager {
public:
    bool CanPlay() const override { return m_canPlay; }
    void SetCanPlay(bool canPlay) override { m_canPlay = canPlay; }
    void PlaySound(std::string_view soundName, float pitch = 1.0f, float cooldown = 0.0f) override;
    void PlayMusic(std::string_view musicName) override;
    void MuteSounds() override;
    void MuteMusic() override;
    void UnMuteSounds() override;
    void UnMuteMusic() override;
    bool IsCooldown() const { return _cooldown > 0.0f; }

    // Injection: the services, then the music source set to loop and the signal heard.
    void Construct(std::shared_ptr<DI::SignalBus> signalBus, std::shared_ptr<IAudioDatabase> audioDatabase,
                   std::shared_ptr<Commands::PlaySoundCommand::Factory> playSoundFactory,
                   std::shared_ptr<Commands::ChangeMusicCommand::Factory> changeMusicFactory);
    void Update() override;
    void OnDestroy() override;

    // Set in the template.
    Engine::Handle<Engine::AudioSource> soundsSource;
    Engine::Handle<Engine::AudioSource> musicSource;

private:
    static void SetMute(const Engine::Handle<Engine::AudioSource>& source, bool mute);

    std::shared_ptr<DI::SignalBus> _signalBus;
    std::shared_ptr<IAudioDatabase> _audioDatabase;
    std::shared_ptr<Commands::PlaySoundCommand::Factory> _playSoundFactory;
    std::shared_ptr<Commands::ChangeMusicCommand::Factory> _changeMusicFactory;
    std::shared_ptr<Commands::ChangeMusicCommand> _changeMusicCommand;
    Rx::Subscription m_musicCompleted;
    DI::SignalSubscription m_playSoundSignal;
    bool m_canPlay = true;
    float _cooldown = 0.0f;
};

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio
