#pragma once
// A sound held in memory: 16-bit samples, interleaved when it has two channels. The catalogue's
// "audio_clip" entries decode into clips on the loader's thread (WAV, FLAC or Ogg Vorbis, read
// by libsndfile); the audio output gives each clip its buffer the first time it is played.
// Main thread only, but for the decoding.

#include "platform/object/Object.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// What a sound file holds: interleaved 16-bit samples.
struct AudioSamples {
    std::vector<std::int16_t> samples;
    int channels = 1;
    int frequency = 44100;
};

class AudioClip : public Object {
public:
    AudioClip() = default;
    explicit AudioClip(AudioSamples samples);
    ~AudioClip() override;

    // One or two channels; `bytes` is the file's content. False with the problem (the caller
    // names the file). Any thread.
    static bool Decode(std::span<const char> bytes, AudioSamples& out, std::string& error);
    // Writes a 16-bit sound file, FLAC for a ".flac" file, else WAV: the same sound writes the
    // same bytes (content generators). False with the reason.
    static bool Save(const std::filesystem::path& file, const AudioSamples& sound, std::string& error);

    int Channels() const { return m_data.channels; }
    int Frequency() const { return m_data.frequency; }
    // Sample frames (one sample per channel each).
    int SampleFrames() const { return static_cast<int>(m_data.samples.size()) / m_data.channels; }
    // Seconds at pitch 1.
    float Length() const { return static_cast<float>(SampleFrames()) / static_cast<float>(m_data.frequency); }
    const std::vector<std::int16_t>& Samples() const { return m_data.samples; }

private:
    AudioSamples m_data;
};

}  // namespace Engine
