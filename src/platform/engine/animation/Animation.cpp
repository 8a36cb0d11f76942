/*
 * Drives one clip at a time through a ClipSampler from a per-frame hook. Play and Stop just change
 * the playback state; Step, run by the hook while the component is enabled, advances the time,
 * samples the pose and then sends the events passed on the way.
 */
#include "platform/engine/animation/Animation.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Time.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine {

bool RegisterAnimation() {
    return Reflect::Register<Animation>("Animation")
        .Field("m_clip", &Animation::m_clip)
        .Field("m_clips", &Animation::m_clips)
        .Field("m_playAutomatically", &Animation::m_playAutomatically);
}

namespace {
const bool registered = RegisterAnimation();
}  // namespace

void Animation::Awake() { m_sampler.emplace(GetGameObject()); }

void Animation::OnEnable() {
    m_hook = Runtime::Current().AddHook(FrameStep::Animation, [this] { Step(); });
    if (m_playAutomatically && m_clip) Play();
}

void Animation::OnDisable() {
    m_hook.Reset();
    m_playing = false;
}

bool Animation::Play() { return Begin(m_clip.Get()); }

bool Animation::Play(std::string_view clipName) {
    for (const auto& c : m_clips) {
        // Entries of m_clips win over m_clip, and the first match wins among duplicates.
        if (c && c->Name() == clipName) return Begin(c.Get());
    }
    if (m_clip && m_clip->Name() == clipName) return Begin(m_clip.Get());
    Debug::LogWarning("Animation on '{}': no clip named '{}' to play", GetGameObject().Path(), clipName);
    return false;
}

// Restarts from time 0 even when this clip is already playing; the same clip keeps its bindings.
bool Animation::Begin(AnimationClip* clip) {
    if (clip == nullptr) return false;
    // A new clip may drive objects the last one did not; bind afresh.
    if (m_current.Get() != clip && m_sampler) m_sampler->Rebind();
    m_current = clip;
    m_time = 0.0;
    m_playing = true;
    m_fresh = true;
    return true;
}

void Animation::Stop() { m_playing = false; }

bool Animation::IsPlaying(std::string_view clipName) const {
    return m_playing && m_current && m_current->Name() == clipName;
}

void Animation::Step() {
    AnimationClip* clip = m_current.Get();
    if (!m_playing || clip == nullptr || !m_sampler) return;
    const double from = m_time;
    const bool fresh = m_fresh;
    if (!fresh) m_time += Time::DeltaTime();
    m_fresh = false;
    const double length = clip->Length();
    const bool ends = clip->GetWrapMode() == WrapMode::Once && m_time >= length;
    // The overshoot is cut off: with length 2, a step from 1.9 to 2.1 samples at 2. State is
    // settled before sampling, so a Play or Stop made by an event handler is not overwritten here.
    if (ends) {
        m_time = length;
        m_playing = false;
    }
    m_sampler->Sample(*clip, m_time);
    m_sampler->FireEvents(*clip, from, m_time, fresh);
}

}  // namespace Engine
