#pragma once
// Changes the music: loads the entry's clip, then, once a frame, fades the music source's
// volume down to 0, starts the new clip (the source loops) and fades it up to the entry's
// volume, completing with true when it is there (false when the clip did not load). The fade
// moves by the frame's unscaled time, so a paused game (time scale 0) still changes its music,
// and its target is held to 0..1, the range a source's volume has. Destroy() cancels: a running
// fade stops where it is and the command never completes. Main thread only.

#include "audio/AudioClips.h"
#include "audio/AudioConfig.h"
#include "core/commands/AbstractCommand.h"
#include "platform/audio/AudioSource.h"
#include "platform/di/Factory.h"
#include "platform/rx/Subscription.h"

#include <memory>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio::Commands {

class ChangeMusicCommand : public Zarvo::Core::Commands::AbstractCommand {
public:
    class Factory;
    using InjectConstructor = DI::Args<AudioClips>;
    explicit ChangeMusicCommand(std::shared_ptr<AudioClips> clips);

    void Init(Engine::Handle<Engine::AudioSource> audioSource, AudioConfig audioConfig);
    void Execute() override;  // once
    void Destroy();

private:
    enum class Fade { Out, In };
    // One frame of the fade; false once it has ended.
    bool Step();

    std::shared_ptr<AudioClips> m_clips;
    Engine::Handle<Engine::AudioSource> _audioSource;
    AudioConfig _audioConfig;
    Rx::Subscription _disposable;
    Engine::Handle<Engine::AudioClip> m_clip;
    Fade m_fade = Fade::Out;
    bool m_destroyed = false;
};

class ChangeMusicCommand::Factory
    : public DI::Factory<ChangeMusicCommand, Engine::Handle<Engine::AudioSource>, AudioConfig> {};

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio::Commands
