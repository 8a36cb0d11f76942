/*
 * Keeps a source's playing clips as a list of voices: a main one for Play, which follows m_loop
 * and is replaced by the next Play, and others for PlayOneShot, which may overlap. The setters for
 * volume, pitch, loop and mute reach running voices through ApplyToVoices, and Update drops voices
 * that have run out. The list is kept without an output too, so timing and trace go on with no
 * sound.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioOutput.h"
#include "platform/data/Trace.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Time.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {
namespace {

const bool registered = Reflect::Register<AudioSource>("AudioSource")
                            .Field("m_clip", &AudioSource::m_clip)
                            .Field("m_volume", &AudioSource::m_volume)
                            .Field("m_pitch", &AudioSource::m_pitch)
                            .Field("m_loop", &AudioSource::m_loop)
                            .Field("m_mute", &AudioSource::m_mute);

}  // namespace

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == m_clip.Get()) return;
    // Only the main voice stops; one-shots play on.
    StopVoices(true);
    m_clip = clip;
}

void AudioSource::SetVolume(float volume) {
    // Clamped before the comparison, so setting 1.5 at full volume counts as no change.
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == m_volume) return;
    m_volume = volume;
    ApplyToVoices();
    Write("volume", nullptr, m_volume);
}

void AudioSource::SetPitch(float pitch) {
    if (pitch == m_pitch) return;
    m_pitch = pitch;
    ApplyToVoices();
    Write("pitch", nullptr, m_volume);
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    ApplyToVoices();
}

void AudioSource::SetMute(bool mute) {
    if (mute == m_mute) return;
    m_mute = mute;
    ApplyToVoices();
    Write(mute ? "mute" : "unmute", nullptr, m_volume);
}

void AudioSource::Play() {
    AudioClip* clip = m_clip.Get();
    if (clip == nullptr) return;
    StopVoices(true);
    StartVoice(*clip, 1.0f, true);
    Write("play", clip, m_volume);
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale) {
    StartVoice(clip, volumeScale, false);
    Write("play_one_shot", &clip, m_volume * volumeScale);
}

void AudioSource::Stop() {
    if (m_voices.empty()) return;
    StopVoices(false);
    Write("stop", nullptr, m_volume);
}

void AudioSource::StartVoice(AudioClip& clip, float volumeScale, bool main) {
    Voice voice{0, Handle<AudioClip>(&clip), volumeScale, clip.Length(), main};
    // Without an output the id stays 0, which StartVoice never gives to a playing voice, and
    // Update still runs the voice down.
    if (AudioOutput* output = AudioOutput::Current()) {
        voice.id = output->StartVoice(clip, {m_mute ? 0.0f : m_volume * volumeScale, m_pitch, main && m_loop});
    }
    m_voices.push_back(voice);
}

void AudioSource::StopVoices(bool mainOnly) {
    AudioOutput* output = AudioOutput::Current();
    std::erase_if(m_voices, [&](const Voice& voice) {
        if (mainOnly && !voice.main) return false;
        if (output != nullptr) output->StopVoice(voice.id);
        return true;
    });
}

void AudioSource::ApplyToVoices() {
    AudioOutput* output = AudioOutput::Current();
    if (output == nullptr) return;
    for (const Voice& voice : m_voices) {
        // volumeScale is applied again: a one-shot at 0.5 with volume 0.8 gets gain 0.4. Muting
        // only sends gain 0, so a voice moves on unheard and comes back further along.
        output->UpdateVoice(voice.id, {m_mute ? 0.0f : m_volume * voice.volumeScale, m_pitch, voice.main && m_loop});
    }
}

void AudioSource::Update() {
    if (m_voices.empty()) return;
    // remaining counts seconds at pitch 1: a 2 s clip at pitch 2 loses 1 s in a 0.5 s frame and
    // ends after two. A pitch of 0 or below takes nothing off.
    const double played = static_cast<double>(Time::UnscaledDeltaTime()) * std::max(m_pitch, 0.0f);
    AudioOutput* output = AudioOutput::Current();
    std::erase_if(m_voices, [&](Voice& voice) {
        voice.remaining -= played;
        // A looping clip starts over; a clip freed meanwhile has stopped.
        if (voice.main && m_loop && voice.clip.Get() != nullptr) return false;
        if (voice.remaining > 0.0 && voice.clip.Get() != nullptr) return false;
        // Needed for a clip that has played out as well: its OpenAL source stays allocated until
        // StopVoice.
        if (output != nullptr) output->StopVoice(voice.id);
        return true;
    });
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Write(std::string_view action, const AudioClip* clip, float volume) const {
    if (!Trace::IsActive()) return;
    // Rounded as a double, since a float 0.33 widened afterwards would carry stray digits into the
    // trace.
    const auto round = [](float value) { return std::round(static_cast<double>(value) * 100.0) / 100.0; };
    Trace::Json fields{{"action", std::string(action)}, {"source", GetGameObject().Name()}, {"volume", round(volume)},
                       {"pitch", round(m_pitch)}};
    if (clip != nullptr) fields["clip"] = clip->Name();
    if (action == "play") fields["loop"] = m_loop;
    if (m_mute) fields["mute"] = true;
    Trace::Write("audio", std::move(fields));
}

}  // namespace Engine
