/*
 * Execute hands the clip load a callback, and from there Step() is the whole state machine, run
 * once at once and then per frame until it returns false. Init has to come first, because Execute
 * reads the entry stored there and Step the source. m_destroyed is checked both in the load
 * callback and in Step, so a cancel holds whether it comes before or after the clip.
 */
#include "audio/Commands/ChangeMusicCommand.h"

#include "platform/engine/scene/Time.h"
#include "platform/rx_frame/FrameTimers.h"

#include <algorithm>
#include <utility>

namespace Zarvo::Core::Utils::Meta::Scripts::Audio::Commands {

ChangeMusicCommand::ChangeMusicCommand(std::shared_ptr<AudioClips> clips) : m_clips(std::move(clips)) {}

void ChangeMusicCommand::Init(Engine::Handle<Engine::AudioSource> audioSource, AudioConfig audioConfig) {
    _audioSource = audioSource;
    _audioConfig = std::move(audioConfig);
}

void ChangeMusicCommand::Execute() {
    m_clips->Load(_audioConfig.audioClip, [self = KeepAlive(), this](Engine::AudioClip* clip) {
        if (m_destroyed) return;
        if (clip == nullptr) {
            OnCompleted(false);
            return;
        }
        m_clip = clip;
        // The routine's first step runs at once, the rest once a frame.
        if (!Step()) return;
        _disposable = Rx::EveryUpdate().Subscribe([self, this](long long) {
            if (!Step()) _disposable.Dispose();
        });
    });
}

void ChangeMusicCommand::Destroy() {
    m_destroyed = true;
    _disposable.Dispose();
}

bool ChangeMusicCommand::Step() {
    Engine::AudioSource* source = _audioSource.Get();
    if (m_destroyed || source == nullptr) return false;
    const float step = Engine::Time::UnscaledDeltaTime();
    if (m_fade == Fade::Out) {
        // The step is seconds used as volume, so a fade moves one unit of volume a second. From
        // 0.5 at 0.25 s a frame it goes to 0.25, then 0, and the call after that swaps the clip.
        if (source->Volume() > 0.0f) {
            source->SetVolume(source->Volume() - step);
            return true;
        }
        source->SetClip(m_clip.Get());
        source->Play();
        m_fade = Fade::In;
        return true;
    }
    // A target of 0 is already met when the fade-in begins, so the command then completes on the
    // first step after the swap.
    const float target = std::clamp(_audioConfig.volume, 0.0f, 1.0f);
    if (source->Volume() < target) {
        source->SetVolume(source->Volume() + step);
        return true;
    }
    OnCompleted(true);
    return false;
}

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Audio::Commands
