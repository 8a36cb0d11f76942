#pragma once
// Where the sound goes: the system's default device (a window), or OpenAL's loopback device
// (headless runs), which is rendered at the end of every frame for that frame's unscaled time,
// so a run sounds the same every time and `--audio-out` can write exactly what was played as a
// 16-bit stereo WAV file. One output is current at a time; without one, sources keep their
// state and nothing is heard. The only code that includes OpenAL or libsndfile is this folder's.
// Main thread only.
//
// A voice is one clip playing: audio sources start, change and stop them; a voice that has
// played its clip (not looping) is silent until it is stopped. Nothing is heard while no
// enabled AudioListener exists.

#include "platform/engine/scene/Runtime.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip;

struct VoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

class AudioOutput {
public:
    static constexpr int kFrequency = 44100;

    // The default device; null after one warning when the machine has none.
    static std::unique_ptr<AudioOutput> OpenDevice();
    // The loopback device, rendered by an end-of-frame hook of the current runtime (when there
    // is one). A `wavFile` receives every rendered sample; null with the reason when it cannot
    // be created or OpenAL has no loopback device.
    static std::unique_ptr<AudioOutput> OpenLoopback(const std::filesystem::path& wavFile, std::string& error);
    // The one opened last and not closed; null when none is open.
    static AudioOutput* Current();

    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool IsLoopback() const { return m_loopback; }
    // Loopback: renders `frames` stereo frames now, writes them to the file and returns them.
    std::vector<std::int16_t> Render(int frames);

    // 0 when the voice could not start.
    std::uint64_t StartVoice(const AudioClip& clip, const VoiceSettings& settings);
    void UpdateVoice(std::uint64_t voice, const VoiceSettings& settings);
    void StopVoice(std::uint64_t voice);
    // The clip is being freed: its voices stop and its buffer goes.
    void ForgetClip(const AudioClip& clip);
    // Enabled listeners come and go (AudioListener).
    static void ListenerEnabled(bool enabled);

private:
    struct Device;
    struct Voice {
        unsigned source;
        const AudioClip* clip;
    };
    AudioOutput(std::unique_ptr<Device> device, bool loopback);
    unsigned BufferFor(const AudioClip& clip);
    void ApplyListener();
    void RenderFrame();

    std::unique_ptr<Device> m_device;
    bool m_loopback;
    std::map<const AudioClip*, unsigned> m_buffers;
    std::map<std::uint64_t, Voice> m_voices;
    long long m_renderedFrames = 0;
    FrameHook m_renderHook;
};

}  // namespace Engine
