#pragma once
// Legacy clip player: plays one clip at a time on its object (ClipSampler). Main thread only.
//
// When:
//   - Each enabled Animation owns a FrameStep::Animation hook (after LateUpdate), registered in
//     OnEnable and dropped in OnDisable; hooks run in the order the components were enabled.
//   - Play() starts at time 0: the next animation step shows the clip's first frame (and sends
//     its events at time 0); every later step first advances by Time::DeltaTime() (scaled).
//     Play in Update or OnEnable therefore shows the first frame in the same frame.
//   - A Once clip shows its last frame at the step that reaches its length and stops there;
//     Loop and PingPong go on; ClampForever holds the last frame and keeps playing.
//   - OnEnable plays m_clip from the start when m_playAutomatically; OnDisable stops.

#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Runtime.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

class Animation : public Component {
public:
    Animation() = default;

    AnimationClip* Clip() const { return m_clip.Get(); }
    void SetClip(AnimationClip* clip) { m_clip = clip; }
    // The clips Play(name) chooses from (m_clip counts too).
    void AddClip(AnimationClip* clip) { m_clips.emplace_back(clip); }
    bool PlayAutomatically() const { return m_playAutomatically; }
    void SetPlayAutomatically(bool play) { m_playAutomatically = play; }

    // False when there is no clip to play (a warning names the missing one for Play(name)).
    bool Play();
    bool Play(std::string_view clipName);
    void Stop();  // keeps the pose it last showed
    bool IsPlaying() const { return m_playing; }
    bool IsPlaying(std::string_view clipName) const;
    // The clip playing, or last played; null when none.
    AnimationClip* CurrentClip() const { return m_current.Get(); }
    // Playback seconds since Play, growing past the length (the wrap mode maps it into the clip).
    double PlaybackTime() const { return m_time; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend bool RegisterAnimation();

    bool Begin(AnimationClip* clip);
    void Step();

    Handle<AnimationClip> m_clip;
    std::vector<Handle<AnimationClip>> m_clips;
    bool m_playAutomatically = true;

    Handle<AnimationClip> m_current;
    std::optional<ClipSampler> m_sampler;  // made in Awake, once the object is known
    FrameHook m_hook;
    double m_time = 0.0;
    bool m_playing = false;
    bool m_fresh = false;  // started since the last step: show time 0 without advancing
};

}  // namespace Engine
