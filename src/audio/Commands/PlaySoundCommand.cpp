/*
 * Init stores the request and Execute waits for the clip before it touches the source, so Init
 * must come first.
 */
#include "audio/Commands/PlaySoundCommand.h"

#include <utility>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio::Commands {

PlaySoundCommand::PlaySoundCommand(std::shared_ptr<AudioClips> clips) : m_clips(std::move(clips)) {}

void PlaySoundCommand::Init(Engine::Handle<Engine::AudioSource> audioSource, AudioConfig audioConfig, float pitch) {
    _audioSource = audioSource;
    _audioConfig = std::move(audioConfig);
    _pitch = pitch;
}

void PlaySoundCommand::Execute() {
    m_clips->Load(_audioConfig.audioClip, [self = KeepAlive(), this](Engine::AudioClip* clip) {
        if (clip == nullptr) {
            OnCompleted(false);
            return;
        }
        // The handle is resolved only now, since the source may have gone while the clip was
        // loading; the command then completes without a sound.
        if (Engine::AudioSource* source = _audioSource.Get()) {
            source->SetPitch(_pitch);
            source->PlayOneShot(*clip, _audioConfig.volume);
        }
        OnCompleted(true);
    });
}

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio::Commands
