/*
 * Turns sound files into 16-bit samples and back through libsndfile. AudioClipDecoder works in two
 * steps: Decode turns the bytes into AudioSamples inside a DecodeResult, and Build moves them into
 * a named AudioClip. The File functions let libsndfile read a span of bytes, with a MemoryFile as
 * the state they share. A clip being destroyed tells the current AudioOutput, which may hold
 * voices and a buffer for it.
 */
#include "platform/audio/AudioClip.h"

#include "platform/assets/AssetDecoder.h"
#include "platform/audio/AudioOutput.h"
#include "platform/reflect/TypeRegistry.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>

namespace Engine {
namespace {

// libsndfile reads the file's bytes from memory through these.
struct MemoryFile {
    std::span<const char> bytes;
    sf_count_t position = 0;
};

sf_count_t FileLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

// The target is kept within 0 to size, which FileRead counts on for its pointer: with 100 bytes
// and position 40, a SEEK_CUR of 80 gives 120 and ends at 100.
sf_count_t FileSeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(file->bytes.size());
    sf_count_t target = offset;
    if (whence == SEEK_CUR) target += file->position;
    if (whence == SEEK_END) target += size;
    file->position = std::clamp<sf_count_t>(target, 0, size);
    return file->position;
}

sf_count_t FileRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(file->bytes.size());
    // Short at the end of the data: at position 90 of 100, a request for 20 copies 10, and the
    // next one copies 0.
    const sf_count_t n = std::clamp<sf_count_t>(size - file->position, 0, count);
    std::memcpy(out, file->bytes.data() + file->position, static_cast<std::size_t>(n));
    file->position += n;
    return n;
}

sf_count_t FileWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t FileTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

class AudioClipDecoder : public Assets::AssetDecoder {
public:
    Assets::DecodeResult Decode(std::string bytes, const std::string& fileName) const override {
        AudioSamples decoded;
        std::string error;
        if (!AudioClip::Decode(std::span<const char>(bytes.data(), bytes.size()), decoded, error)) {
            return {{}, fileName + ": " + error};
        }
        // Taken before decoded is moved from, which empties its vector; one second of stereo at
        // 44100 Hz counts 176400 bytes.
        const std::size_t size = decoded.samples.size() * sizeof(std::int16_t);
        return {std::move(decoded), {}, size};
    }

    Loaded<Object> Build(std::any& data, const std::string& fileName, AssetResolver&) const override {
        // The samples are moved out of data, so the same data can't build a second clip.
        auto clip = std::make_unique<AudioClip>(std::move(std::any_cast<AudioSamples&>(data)));
        clip->SetName(std::filesystem::path(fileName).stem().string());
        Loaded<Object> out;
        out.value = std::move(clip);
        out.ok = true;
        return out;
    }
};

const bool registered =
    Reflect::Register<AudioClip>("AudioClip") &&
    Assets::RegisterDecoder(Assets::AssetType::AudioClip, std::make_shared<AudioClipDecoder>());

}  // namespace

AudioClip::AudioClip(AudioSamples samples) : m_data(std::move(samples)) {}

AudioClip::~AudioClip() {
    if (AudioOutput* output = AudioOutput::Current()) output->ForgetClip(*this);
}

bool AudioClip::Decode(std::span<const char> bytes, AudioSamples& out, std::string& error) {
    // libsndfile keeps a pointer to file until sf_close, so an opened sound must be closed before
    // this function returns.
    MemoryFile file{bytes};
    SF_VIRTUAL_IO io{FileLength, FileSeek, FileRead, FileWrite, FileTell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (sound == nullptr) {
        error = std::string("not a sound file libsndfile reads: ") + sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        sf_close(sound);
        error = "a clip has one or two channels, this file " + std::to_string(info.channels);
        return false;
    }
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_short(sound, samples.data(), info.frames);
    sf_close(sound);
    // The header's frame count sizes the buffer, but fewer may decode: 1000 stereo frames
    // announced and 900 read leave 1800 samples. A negative count leaves none.
    samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)) * static_cast<std::size_t>(info.channels));
    out.samples = std::move(samples);
    out.channels = info.channels;
    out.frequency = info.samplerate;
    return true;
}

bool AudioClip::Save(const std::filesystem::path& file, const AudioSamples& sound, std::string& error) {
    SF_INFO info{};
    info.samplerate = sound.frequency;
    info.channels = sound.channels;
    // The extension is compared exactly, so a name ending in .FLAC is written as WAV.
    info.format = (file.extension() == ".flac" ? SF_FORMAT_FLAC : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (out == nullptr) {
        error = file.string() + ": can't be written: " + sf_strerror(nullptr);
        return false;
    }
    const sf_count_t frames = static_cast<sf_count_t>(sound.samples.size()) / sound.channels;
    const bool written = sf_writef_short(out, sound.samples.data(), frames) == frames;
    // The reason is read before sf_close, after which out can't be asked.
    if (!written) error = file.string() + ": " + sf_strerror(out);
    sf_close(out);
    return written;
}

}  // namespace Engine
