/*
 * Plays clips through OpenAL, with one source per voice and one shared buffer per clip. OpenDevice
 * and OpenLoopback each build a Device, make its context current and hand it to the constructor,
 * which makes the new output the current one. StartVoice gets the clip's buffer and starts a
 * source; UpdateVoice and StopVoice find it again by id and ignore unknown ids. The listener count
 * lives outside the outputs, so it is kept up while none is open.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/audio/AudioClip.h"
#include "platform/data/Debug.h"
#include "platform/engine/scene/Time.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

AudioOutput* g_current = nullptr;
int g_listeners = 0;
// Voice ids never repeat in a process, so a source holding one from a closed output stops nothing.
std::uint64_t g_lastVoice = 0;

const bool resets = Runtime::AddRunReset([] { g_listeners = 0; });

}  // namespace

struct AudioOutput::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    SNDFILE* wav = nullptr;

    // The context is released and destroyed before its device closes, since OpenAL won't close a
    // device that still has contexts. Closing wav completes the file's header with its final
    // length.
    ~Device() {
        if (context != nullptr) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr) alcCloseDevice(device);
        if (wav != nullptr) sf_close(wav);
    }
};

std::unique_ptr<AudioOutput> AudioOutput::OpenDevice() {
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (device->device != nullptr) device->context = alcCreateContext(device->device, nullptr);
    if (device->context == nullptr || alcMakeContextCurrent(device->context) != ALC_TRUE) {
        Debug::LogWarning("No audio device: the game plays without sound");
        return nullptr;
    }
    return std::unique_ptr<AudioOutput>(new AudioOutput(std::move(device), false));
}

std::unique_ptr<AudioOutput> AudioOutput::OpenLoopback(const std::filesystem::path& wavFile, std::string& error) {
    auto device = std::make_unique<Device>();
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE ||
        (device->device = alcLoopbackOpenDeviceSOFT(nullptr)) == nullptr) {
        error = "OpenAL has no loopback device";
        return nullptr;
    }
    // Float samples: no dither, so silence renders as zeros.
    const ALCint attributes[] = {ALC_FREQUENCY,       kFrequency,       ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, 0};
    device->context = alcCreateContext(device->device, attributes);
    if (device->context == nullptr || alcMakeContextCurrent(device->context) != ALC_TRUE) {
        error = "OpenAL's loopback device takes no 44100 Hz stereo context";
        return nullptr;
    }
    if (!wavFile.empty()) {
        SF_INFO info{};
        info.samplerate = kFrequency;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        device->wav = sf_open(wavFile.c_str(), SFM_WRITE, &info);
        if (device->wav == nullptr) {
            error = "cannot write " + wavFile.string() + ": " + sf_strerror(nullptr);
            return nullptr;
        }
    }
    auto output = std::unique_ptr<AudioOutput>(new AudioOutput(std::move(device), true));
    if (Runtime::HasCurrent()) {
        // Counting starts at the present time: an output opened at 2.5 s begins at frame 110250,
        // so its first hook doesn't render the time already gone.
        const long long start = std::llround(Time::UnscaledTime() * kFrequency);
        output->m_renderedFrames = start;
        output->m_renderHook = Runtime::Current().AddHook(FrameStep::EndOfFrame, [self = output.get()] { self->RenderFrame(); });
    }
    return output;
}

AudioOutput* AudioOutput::Current() { return g_current; }

AudioOutput::AudioOutput(std::unique_ptr<Device> device, bool loopback) : m_device(std::move(device)), m_loopback(loopback) {
    g_current = this;
    ApplyListener();
}

AudioOutput::~AudioOutput() {
    // The hook holds a bare pointer to this output, so it goes first. Sources go before buffers,
    // as OpenAL refuses to delete a buffer still attached to a source. m_device is destroyed after
    // this body, so the context still exists for both.
    m_renderHook.Reset();
    for (const auto& [id, voice] : m_voices) alDeleteSources(1, &voice.source);
    for (const auto& [clip, buffer] : m_buffers) alDeleteBuffers(1, &buffer);
    if (g_current == this) g_current = nullptr;
}

void AudioOutput::RenderFrame() {
    // The target comes from the total time, so rounding errors don't add up: 16 steps of 1/64 s
    // render 11025 frames, where rounding each step alone to 689 would give 11024.
    const long long target = std::llround(Time::UnscaledTime() * kFrequency);
    if (target > m_renderedFrames) Render(static_cast<int>(target - m_renderedFrames));
}

std::vector<std::int16_t> AudioOutput::Render(int frames) {
    std::vector<std::int16_t> out;
    if (!m_loopback || frames <= 0) return out;
    std::vector<float> mixed(static_cast<std::size_t>(frames) * 2);
    alcRenderSamplesSOFT(m_device->device, mixed.data(), frames);
    out.resize(mixed.size());
    // The mix can go past 1.0, so it is clamped before scaling: 0.5 becomes 16384, while 1.0 and
    // 1.7 both become 32767.
    std::transform(mixed.begin(), mixed.end(), out.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    if (m_device->wav != nullptr) sf_writef_short(m_device->wav, out.data(), frames);
    m_renderedFrames += frames;
    return out;
}

unsigned AudioOutput::BufferFor(const AudioClip& clip) {
    // The key is the clip's address, so ForgetClip must drop the entry before another clip can
    // take that address.
    if (auto it = m_buffers.find(&clip); it != m_buffers.end()) return it->second;
    ALuint buffer = 0;
    // Clears an older error, so the test below sees just the errors of these calls.
    alGetError();
    alGenBuffers(1, &buffer);
    const ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto& samples = clip.Samples();
    alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.Frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    m_buffers.emplace(&clip, buffer);
    return buffer;
}

std::uint64_t AudioOutput::StartVoice(const AudioClip& clip, const VoiceSettings& settings) {
    const unsigned buffer = clip.SampleFrames() > 0 ? BufferFor(clip) : 0;
    if (buffer == 0) return 0;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Every source plays as it is, beside the listener: the game's sounds are not placed.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Counted up before use, so 0 is never a voice and can stand for failure.
    const std::uint64_t id = ++g_lastVoice;
    // Stored before UpdateVoice, which looks the id up; the settings come before alSourcePlay so
    // that the first samples already have the right gain and pitch.
    m_voices.emplace(id, Voice{source, &clip});
    UpdateVoice(id, settings);
    alSourcePlay(source);
    return id;
}

void AudioOutput::UpdateVoice(std::uint64_t voice, const VoiceSettings& settings) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    alSourcef(it->second.source, AL_GAIN, std::max(settings.gain, 0.0f));
    // OpenAL takes no pitch of 0 or below; such a source holds still at the smallest one.
    alSourcef(it->second.source, AL_PITCH, std::max(settings.pitch, 1e-3f));
    alSourcei(it->second.source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

void AudioOutput::StopVoice(std::uint64_t voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    m_voices.erase(it);
}

void AudioOutput::ForgetClip(const AudioClip& clip) {
    auto buffer = m_buffers.find(&clip);
    // A voice starts only after BufferFor has stored a buffer, so no buffer means no voices to
    // stop.
    if (buffer == m_buffers.end()) return;
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        // StopVoice erases the entry that it points to, so the next one is taken first.
        auto next = std::next(it);
        if (it->second.clip == &clip) StopVoice(it->first);
        it = next;
    }
    alDeleteBuffers(1, &buffer->second);
    m_buffers.erase(buffer);
}

void AudioOutput::ListenerEnabled(bool enabled) {
    // Two listeners enabled and one disabled leave 1, so sound stays on until the last one goes.
    g_listeners += enabled ? 1 : -1;
    if (g_current != nullptr) g_current->ApplyListener();
}

void AudioOutput::ApplyListener() { alListenerf(AL_GAIN, g_listeners > 0 ? 1.0f : 0.0f); }

}  // namespace Engine
