/*
 * Turns a request by name into a command: the database supplies the entry, an injected factory
 * builds the command for the matching source, and the command is executed. Construct has to run
 * first, since a request without a database or factory returns silently. A sound command is not
 * kept here after it starts, while the music command is held until it completes or a newer track
 * replaces it.
 */
#include "audio/AudioManager.h"

#include "audio/Signals/PlaySoundSignal.h"
#include "platform/engine/scene/Time.h"
#include "platform/reflect/TypeRegistry.h"

#include <utility>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio {
namespace {

const bool registered = Reflect::Register<AudioManager>("AudioManager")
                            .Field("soundsSource", &AudioManager::soundsSource)
                            .Field("musicSource", &AudioManager::musicSource)
                            .InjectMethod("Construct", &AudioManager::Construct);

}  // namespace

void AudioManager::Construct(std::shared_ptr<DI::SignalBus> signalBus, std::shared_ptr<IAudioDatabase> audioDatabase,
                             std::shared_ptr<Commands::PlaySoundCommand::Factory> playSoundFactory,
                             std::shared_ptr<Commands::ChangeMusicCommand::Factory> changeMusicFactory) {
    _signalBus = std::move(signalBus);
    _audioDatabase = std::move(audioDatabase);
    _playSoundFactory = std::move(playSoundFactory);
    _changeMusicFactory = std::move(changeMusicFactory);
    if (Engine::AudioSource* music = musicSource.Get()) music->SetLoop(true);
    if (_signalBus) {
        // The callback holds a bare this, so the subscription must be disposed before the object
        // goes; OnDestroy does that.
        m_playSoundSignal = _signalBus->Subscribe<Signals::PlaySoundSignal>(
            [this](const Signals::PlaySoundSignal& signal) { PlaySound(signal.SoundName, signal.Pitch, signal.Cooldown); });
    }
}

void AudioManager::PlaySound(std::string_view soundName, float pitch, float cooldown) {
    if (IsCooldown() || !m_canPlay || soundName.empty() || !_audioDatabase || !_playSoundFactory) return;
    const AudioConfig* config = _audioDatabase->GetSoundByName(soundName);
    if (config == nullptr) return;
    _playSoundFactory->Create(soundsSource, *config, pitch)->Execute();
    // Reached only when a sound was started, so an unknown name blocks nothing. With 0.5 and
    // frames of 0.25 s, two updates bring it to 0 and sounds play again.
    if (cooldown > 0.0f) _cooldown = cooldown;
}

void AudioManager::PlayMusic(std::string_view musicName) {
    if (!m_canPlay || musicName.empty() || !_audioDatabase || !_changeMusicFactory) return;
    const AudioConfig* config = _audioDatabase->GetSoundByName(musicName);
    if (config == nullptr) return;
    // Done after the lookup, so an unknown name leaves the current track alone.
    if (_changeMusicCommand) _changeMusicCommand->Destroy();
    std::shared_ptr<Commands::ChangeMusicCommand> command = _changeMusicFactory->Create(musicSource, *config);
    _changeMusicCommand = command;
    // Subscribed before Execute so that a completion raised inside it is not missed; the local
    // pointer then keeps the command alive while the member is reset. Comparing with done stops a
    // replaced command from clearing its successor.
    m_musicCompleted = command->Completed().Add([this, done = command.get()](Zarvo::Core::Commands::ICommand&, bool) {
        if (_changeMusicCommand.get() == done) {
            _changeMusicCommand.reset();
            m_musicCompleted.Dispose();
        }
    });
    command->Execute();
}

void AudioManager::SetMute(const Engine::Handle<Engine::AudioSource>& source, bool mute) {
    if (Engine::AudioSource* s = source.Get()) s->SetMute(mute);
}

void AudioManager::MuteSounds() { SetMute(soundsSource, true); }
void AudioManager::MuteMusic() { SetMute(musicSource, true); }
void AudioManager::UnMuteSounds() { SetMute(soundsSource, false); }
void AudioManager::UnMuteMusic() { SetMute(musicSource, false); }

void AudioManager::Update() {
    if (_cooldown > 0.0f) _cooldown -= Engine::Time::DeltaTime();
}

void AudioManager::OnDestroy() {
    // Both subscriptions end before Destroy, so a completion it raises does not call back here.
    m_playSoundSignal.Dispose();
    m_musicCompleted.Dispose();
    if (_changeMusicCommand) _changeMusicCommand->Destroy();
    _changeMusicCommand.reset();
}

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio
