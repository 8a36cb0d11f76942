#pragma once
// Animation clips: keyframed float curves on properties of an animated object and its
// descendants, plus events at times. Played by Animation (legacy) and by Animator states;
// both sample through ClipSampler. Main thread only.
//
// A curve names its target by a path relative to the animated object ("" for the object
// itself, "Child/Sub" for a descendant) and a property:
//   m_localPosition.x|y|z, m_localScale.x|y|z, m_localEulerAngles.x|y|z   the transform, directly
//   m_active                                                             SetActive(value > 0.5)
//   <field>[.x|y|z|w|r|g|b|a]   any registered field of a component on the target: a float, a
//                               bool (> 0.5), or one member of a Vector2/3/4 or Color field
//                               (e.g. "m_color.a" of a UI text or image)
// For a registered field, the component is the first on the target whose registered fields
// include the property's root name; `m_type` (a registered component type name) picks one
// when several have it. A property that does not resolve is logged once and skipped. Each
// write to a registered field is followed by the component's OnFieldsAnimated().
//
// Content form, through the type registry:
//   { "schema": 1, "kind": "asset", "type": "AnimationClip", "fields": {
//       "m_length": 0.5, "m_wrapMode": "Once",
//       "m_curves": [ { "m_path": "", "m_property": "m_localScale.x",
//                       "m_keys": [ { "m_time": 0, "m_value": 0.5, "m_outTangent": 2 }, ... ] } ],
//       "m_events": [ { "m_time": 0.5, "m_function": "OnShown" } ] } }

#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class Component;

enum class WrapMode {
    Once,          // plays to the end, shows the last frame, then stops
    Loop,          // from the start again
    PingPong,      // back and forth
    ClampForever,  // holds the last frame and keeps playing
};

// How the segment from a key to the next one is drawn.
enum class KeyInterpolation {
    Smooth,    // cubic Hermite through the key's out tangent and the next key's in tangent
    Linear,    // straight line to the next key
    Constant,  // holds this key's value until the next key
};

struct Keyframe {
    float m_time = 0.0f;
    float m_value = 0.0f;
    float m_inTangent = 0.0f;   // slope (value per second) arriving at the key
    float m_outTangent = 0.0f;  // slope leaving the key
    KeyInterpolation m_interpolation = KeyInterpolation::Smooth;
};

// One property's curve. Keys are in time order; before the first key and after the last
// the curve holds their values.
struct AnimationCurveBinding {
    std::string m_path;      // relative object path; "" for the animated object
    std::string m_type;      // component type for registered fields; "" for the first that has it
    std::string m_property;  // see the top of this file
    std::vector<Keyframe> m_keys;

    float Evaluate(float time) const;
};

struct AnimationEvent {
    float m_time = 0.0f;
    std::string m_function;  // what the receiver dispatches on
    std::string m_stringParameter;
    float m_floatParameter = 0.0f;
    int m_intParameter = 0;
};

// Components on the animated object that implement this receive the clip's events, in
// component order, at the animation step in which playback passes the event's time.
// The receiver dispatches on the event's function name.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

class AnimationClip : public Object {
public:
    AnimationClip() = default;

    // The authored length, or the last key's time when none is set (m_length <= 0).
    float Length() const;
    void SetLength(float seconds) { m_length = seconds; }
    WrapMode GetWrapMode() const { return m_wrapMode; }
    void SetWrapMode(WrapMode mode) { m_wrapMode = mode; }
    bool IsLooping() const { return m_wrapMode == WrapMode::Loop || m_wrapMode == WrapMode::PingPong; }

    const std::vector<AnimationCurveBinding>& Curves() const { return m_curves; }
    AnimationCurveBinding& AddCurve(std::string path, std::string property, std::vector<Keyframe> keys);
    const std::vector<AnimationEvent>& Events() const { return m_events; }
    void AddEvent(AnimationEvent event) { m_events.push_back(std::move(event)); }

    // Playback time (seconds from the start, growing) to the time within the clip, by the wrap mode.
    float WrapTime(double time) const;

private:
    friend bool RegisterAnimationClip();

    float m_length = 0.0f;
    WrapMode m_wrapMode = WrapMode::Once;
    std::vector<AnimationCurveBinding> m_curves;
    std::vector<AnimationEvent> m_events;
};

// Writes clips onto one animated object: resolves each curve's target once (by path, type
// and property) and keeps handles, so a destroyed target is skipped. Several clips may be
// added with weights before one Apply (transitions blend this way); a property then gets
// the weighted mean of the values added for it.
class ClipSampler {
public:
    explicit ClipSampler(GameObject& root) : m_root(&root) {}
    ClipSampler(const ClipSampler&) = delete;  // holds pointers into its own tables
    ClipSampler& operator=(const ClipSampler&) = delete;

    // Adds the clip's values at playback time `time` (seconds; the wrap mode applies).
    void Add(const AnimationClip& clip, double time, float weight = 1.0f);
    // Writes each property added since the last Apply.
    void Apply();
    void Sample(const AnimationClip& clip, double time) {
        Add(clip, time);
        Apply();
    }
    // Sends the events that playback passes going from `from` to `to` (playback seconds) to
    // the root's receivers; the event at `from` itself only when `includeFrom`.
    void FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) const;
    // Forgets resolved targets (objects may have been added since).
    void Rebind();

private:
    enum class Target { Missing, Position, Scale, Euler, Active, Float, Bool };
    struct Writer {
        Target target = Target::Missing;
        int axis = 0;
        Handle<Transform> transform;
        Handle<GameObject> object;
        Handle<Component> component;
        void* address = nullptr;  // in `component`, for Float and Bool
        int euler = -1;           // index in m_eulers
        double sum = 0.0;
        float weight = 0.0f;
    };
    struct EulerPose {
        Handle<Transform> transform;
        Vector3 angles;  // what the curves last wrote; axes no curve drives keep their start value
        bool dirty = false;
    };

    Writer& WriterFor(const AnimationClip& clip, const AnimationCurveBinding& curve);
    Writer Resolve(const AnimationClip& clip, const AnimationCurveBinding& curve);

    GameObject* m_root;
    std::unordered_map<std::string, Writer> m_writers;  // by path, type and property; nodes stay put
    std::unordered_map<std::uint64_t, std::vector<Writer*>> m_byClip;  // by clip instance id, per curve
    std::vector<Writer*> m_touched;
    std::vector<EulerPose> m_eulers;
};

}  // namespace Engine
