#pragma once
// Plays one sound: loads the entry's clip, then plays it once on the sound source at the
// entry's volume and the command's pitch, over whatever that source still plays. Completes
// with true once it has played, with false when the clip did not load. Main thread only.

#include "audio/AudioClips.h"
#include "audio/AudioConfig.h"
#include "core/commands/AbstractCommand.h"
#include "platform/audio/AudioSource.h"
#include "platform/di/Factory.h"

#include <memory>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio::Commands {

class PlaySoundCommand : public Zarvo::Core::Commands::AbstractCommand {
public:
    class Factory;
    using InjectConstructor = DI::Args<AudioClips>;
    explicit PlaySoundCommand(std::shared_ptr<AudioClips> clips);

    void Init(Engine::Handle<Engine::AudioSource> audioSource, AudioConfig audioConfig, float pitch);
    void Execute() override;  // once

private:
    std::shared_ptr<AudioClips> m_clips;
    Engine::Handle<Engine::AudioSource> _audioSource;
    AudioConfig _audioConfig;
    float _pitch = 1.0f;
};

class PlaySoundCommand::Factory
    : public DI::Factory<PlaySoundCommand, Engine::Handle<Engine::AudioSource>, AudioConfig, float> {};

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio::Commands
