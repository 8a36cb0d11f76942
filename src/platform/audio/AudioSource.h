#pragma once
// A component that plays clips: Play() the source's clip (looping when Loop is set), any
// number of PlayOneShot(clip) over it, Stop() for all of them. Volume (0 to 1), pitch and mute
// apply to everything it plays, at once; muting keeps playback going. Playback runs on the
// unscaled clock, so a paused game (time scale 0) still hears its music. A source keeps its
// state without an audio output, so a run plays the same with sound and without. Every play,
// stop, mute, volume and pitch change is written to the trace ("audio"). Disabling stops it.
// Main thread only.

#include "platform/audio/AudioClip.h"
#include "platform/engine/scene/Component.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

class AudioSource : public Component {
public:
    AudioClip* Clip() const { return m_clip.Get(); }
    // A new clip stops the one playing through Play().
    void SetClip(AudioClip* clip);
    float Volume() const { return m_volume; }
    void SetVolume(float volume);  // clamped to 0..1
    float Pitch() const { return m_pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);
    bool Mute() const { return m_mute; }
    void SetMute(bool mute);

    // From the clip's start; does nothing without a clip.
    void Play();
    // Overlaps whatever plays; the volume is the source's times `volumeScale`.
    void PlayOneShot(AudioClip& clip, float volumeScale = 1.0f);
    void Stop();
    bool IsPlaying() const { return !m_voices.empty(); }

    void Update() override;
    void OnDisable() override;

    // Set in content.
    Handle<AudioClip> m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_mute = false;

private:
    struct Voice {
        std::uint64_t id;          // the output's; 0 when nothing is heard
        Handle<AudioClip> clip;
        float volumeScale;
        double remaining;          // seconds of the clip at pitch 1
        bool main;                 // started by Play()
    };
    void StartVoice(AudioClip& clip, float volumeScale, bool main);
    void StopVoices(bool mainOnly);
    void ApplyToVoices();
    void Write(std::string_view action, const AudioClip* clip, float volume) const;

    std::vector<Voice> m_voices;
};

}  // namespace Engine
