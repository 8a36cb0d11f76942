/*
 * Evaluates keyframed clips and writes the result onto a hierarchy of objects. A ClipSampler
 * resolves a curve's path, type and property to a Writer once and caches it. Add then accumulates
 * weighted curve values in the writers, and Apply writes the averages out, so several clips may
 * blend into one target between two Apply calls. FireEvents works apart from this, on unwrapped
 * playback time. Writers, the per-clip lists, the touched list and the Euler poses refer to one
 * another, so Rebind drops them together.
 */
#include "platform/engine/animation/AnimationClip.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace Engine {

// The strings are the names under which the registry knows these types and fields. Element types
// come before the types that hold them, and the && chain stops at the first registration that
// fails.
bool RegisterAnimationClip() {
    return Reflect::RegisterEnum<WrapMode>("WrapMode", {{"Once", 0}, {"Loop", 1}, {"PingPong", 2}, {"ClampForever", 3}}) &&
           Reflect::RegisterEnum<KeyInterpolation>("KeyInterpolation", {{"Smooth", 0}, {"Linear", 1}, {"Constant", 2}}) &&
           Reflect::Register<Keyframe>("Keyframe")
               .Field("m_time", &Keyframe::m_time)
               .Field("m_value", &Keyframe::m_value)
               .Field("m_inTangent", &Keyframe::m_inTangent)
               .Field("m_outTangent", &Keyframe::m_outTangent)
               .Field("m_interpolation", &Keyframe::m_interpolation) &&
           Reflect::Register<AnimationCurveBinding>("AnimationCurveBinding")
               .Field("m_path", &AnimationCurveBinding::m_path)
               .Field("m_type", &AnimationCurveBinding::m_type)
               .Field("m_property", &AnimationCurveBinding::m_property)
               .Field("m_keys", &AnimationCurveBinding::m_keys) &&
           Reflect::Register<AnimationEvent>("AnimationEvent")
               .Field("m_time", &AnimationEvent::m_time)
               .Field("m_function", &AnimationEvent::m_function)
               .Field("m_stringParameter", &AnimationEvent::m_stringParameter)
               .Field("m_floatParameter", &AnimationEvent::m_floatParameter)
               .Field("m_intParameter", &AnimationEvent::m_intParameter) &&
           Reflect::Register<AnimationClip>("AnimationClip")
               .Field("m_length", &AnimationClip::m_length)
               .Field("m_wrapMode", &AnimationClip::m_wrapMode)
               .Field("m_curves", &AnimationClip::m_curves)
               .Field("m_events", &AnimationClip::m_events);
}

namespace {
const bool registered = RegisterAnimationClip();
}  // namespace

// Keys must be in time order. Outside their range the first or last value holds, and a curve
// without keys gives 0.
float AnimationCurveBinding::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    if (time <= m_keys.front().m_time) return m_keys.front().m_value;
    if (time >= m_keys.back().m_time) return m_keys.back().m_value;
    // The two checks above leave time strictly between the first and last key, so next is neither
    // begin nor end and next - 1 exists. Of two keys at the same time the later one becomes k0,
    // which makes a clean jump there.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.m_time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float span = k1.m_time - k0.m_time;
    if (span <= 0.0f) return k1.m_value;
    const float s = (time - k0.m_time) / span;
    // The earlier key of the pair decides how the whole span is interpolated.
    switch (k0.m_interpolation) {
        case KeyInterpolation::Constant: return k0.m_value;
        case KeyInterpolation::Linear: return k0.m_value + (k1.m_value - k0.m_value) * s;
        case KeyInterpolation::Smooth: break;
    }
    // Cubic Hermite blend. Tangents are slopes per second, hence the factor span. From value 0 at
    // time 0 to 10 at time 2 with flat tangents, time 0.5 gives s = 0.25 and 10 * 0.15625 =
    // 1.5625, where Linear gives 2.5.
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * k0.m_value + (s3 - 2 * s2 + s) * span * k0.m_outTangent +
           (-2 * s3 + 3 * s2) * k1.m_value + (s3 - s2) * span * k1.m_inTangent;
}

// A positive m_length wins; otherwise the latest final key sets the length, which again relies on
// keys in time order. Without keys the result is 0.
float AnimationClip::Length() const {
    if (m_length > 0.0f) return m_length;
    float last = 0.0f;
    for (const auto& c : m_curves) {
        if (!c.m_keys.empty()) last = std::max(last, c.m_keys.back().m_time);
    }
    return last;
}

// The type stays empty, so Resolve accepts a transform property, m_active or the first component
// that has the field.
AnimationCurveBinding& AnimationClip::AddCurve(std::string path, std::string property, std::vector<Keyframe> keys) {
    m_curves.push_back({std::move(path), {}, std::move(property), std::move(keys)});
    return m_curves.back();
}

float AnimationClip::WrapTime(double time) const {
    const double length = Length();
    // Also keeps fmod below from dividing by zero.
    if (length <= 0.0) return 0.0f;
    switch (m_wrapMode) {
        case WrapMode::Loop: {
            // With length 2, time 5 maps to 1 and time -0.5 to 1.5. Time 2 maps to 0, the start of
            // the next round.
            const double t = std::fmod(time, length);
            return static_cast<float>(t < 0.0 ? t + length : t);
        }
        case WrapMode::PingPong: {
            // A period is there and back. With length 2, time 3 is on the way back and maps to 4 -
            // 3 = 1.
            double t = std::fmod(time, 2.0 * length);
            if (t < 0.0) t += 2.0 * length;
            return static_cast<float>(t <= length ? t : 2.0 * length - t);
        }
        case WrapMode::Once:
        case WrapMode::ClampForever: break;
    }
    return static_cast<float>(std::clamp(time, 0.0, length));
}

namespace {

// The float inside a Vector/Color field that a member name picks; null when it has none.
float* MemberOf(const Reflect::ValueType& type, void* address, std::string_view member) {
    using Reflect::Kind;
    // The letter's position in names is the index of the float: z of a Vector3 is index 2. An
    // empty or longer member yields null.
    auto pick = [&](std::string_view names, int count) -> float* {
        if (member.size() != 1) return nullptr;
        const auto index = names.find(member[0]);
        if (index == std::string_view::npos || static_cast<int>(index) >= count) return nullptr;
        return static_cast<float*>(address) + index;  // these types are arrays of floats in order
    };
    switch (type.kind) {
        case Kind::Vector2: return pick("xy", 2);
        case Kind::Vector3: return pick("xyz", 3);
        case Kind::Vector4: return pick("xyzw", 4);
        case Kind::Color: return pick("rgba", 4);
        default: return nullptr;
    }
}

int AxisOf(std::string_view member) {
    if (member == "x") return 0;
    if (member == "y") return 1;
    if (member == "z") return 2;
    return -1;
}

}  // namespace

// Tries the built-in transform properties, then m_active, then registered component fields. A
// failure is logged and its writer cached like the others, so the warning does not repeat until
// Rebind.
ClipSampler::Writer ClipSampler::Resolve(const AnimationClip& clip, const AnimationCurveBinding& curve) {
    Writer w;
    auto fail = [&](std::string_view why) {
        Debug::LogWarning("AnimationClip '{}': property '{}' on '{}' is not animated: {}", clip.Name(), curve.m_property,
                          curve.m_path, why);
        return w;
    };
    GameObject* target = m_root;
    if (!curve.m_path.empty()) {
        Transform* t = m_root->GetTransform().Find(curve.m_path);
        if (t == nullptr) return fail("no object at that path under " + m_root->Path());
        target = &t->GetGameObject();
    }
    const std::string_view property = curve.m_property;
    const auto dot = property.find('.');
    const std::string_view root = property.substr(0, dot);
    const std::string_view member = dot == std::string_view::npos ? std::string_view() : property.substr(dot + 1);

    const bool transformType = curve.m_type.empty() || curve.m_type == "Transform";
    const Target transformTarget = root == "m_localPosition" ? Target::Position
                                   : root == "m_localScale"  ? Target::Scale
                                   : root == "m_localEulerAngles" ? Target::Euler
                                                                  : Target::Missing;
    // A curve whose type names some other component skips this branch, so a field there that
    // shares one of these names can still be reached.
    if (transformType && transformTarget != Target::Missing) {
        w.axis = AxisOf(member);
        if (w.axis < 0) return fail("a transform property needs .x, .y or .z");
        w.target = transformTarget;
        w.transform = &target->GetTransform();
        if (w.target == Target::Euler) {
            // Curves for x, y and z of one transform share a pose, so they are written as one
            // rotation. It starts from the current angles, so with just .y driven, x and z keep
            // what they had at binding. The angles are kept here because reading them back from a
            // rotation may give a different, equivalent triple.
            auto it = std::find_if(m_eulers.begin(), m_eulers.end(),
                                   [&](const EulerPose& p) { return p.transform.Get() == &target->GetTransform(); });
            if (it == m_eulers.end()) {
                m_eulers.push_back({w.transform, target->GetTransform().LocalEulerAngles(), false});
                it = m_eulers.end() - 1;
            }
            // An index, since a later push_back may move the poses.
            w.euler = static_cast<int>(it - m_eulers.begin());
        }
        return w;
    }
    // Needs an empty type; a component's own m_active field is reached by naming its type.
    if (root == "m_active" && member.empty() && curve.m_type.empty()) {
        w.target = Target::Active;
        w.object = target;
        return w;
    }

    const Reflect::Registry& registry = Reflect::Registry::Get();
    const Reflect::TypeInfo* wanted = nullptr;
    if (!curve.m_type.empty()) {
        wanted = registry.Find(curve.m_type);
        if (wanted == nullptr) return fail("no type named " + curve.m_type + " is registered");
    }
    // The first live component of a fitting type that has the field is taken. If that field is of
    // a kind curves cannot drive, the search ends with a warning and later components are not
    // tried.
    for (const auto& c : target->Components()) {
        if (c->IsDestroying()) continue;
        const Reflect::TypeInfo* info = registry.TypeOf(*c);
        if (info == nullptr || (wanted != nullptr && !info->IsA(*wanted))) continue;
        const Reflect::FieldInfo* field = nullptr;
        void* address = nullptr;
        info->ForEachField(info->fromObject(c.get()), [&](const Reflect::FieldInfo& f, void* a) {
            if (field == nullptr && f.name == root) {
                field = &f;
                address = a;
            }
        });
        if (field == nullptr) continue;
        w.component = c.get();
        if (field->type->kind == Reflect::Kind::Float && member.empty()) {
            w.target = Target::Float;
            w.address = address;
        } else if (field->type->kind == Reflect::Kind::Bool && member.empty()) {
            w.target = Target::Bool;
            w.address = address;
        } else if (float* f = MemberOf(*field->type, address, member)) {
            w.target = Target::Float;
            w.address = f;
        } else {
            return fail(info->name + "." + std::string(root) + " is a " + field->type->name +
                        "; curves drive floats, bools and members of vectors and colours");
        }
        return w;
    }
    return fail("no component there has a registered field " + std::string(root));
}

ClipSampler::Writer& ClipSampler::WriterFor(const AnimationClip& clip, const AnimationCurveBinding& curve) {
    // The separator keeps the parts apart: without it, path "a" with type "bc" and path "ab" with
    // type "c" would give the same key. Clips with equal keys share a writer, which is what blends
    // them.
    std::string key = curve.m_path;
    key += '\x1f';
    key += curve.m_type;
    key += '\x1f';
    key += curve.m_property;
    auto it = m_writers.find(key);
    if (it == m_writers.end()) it = m_writers.emplace(std::move(key), Resolve(clip, curve)).first;
    return it->second;
}

// Writes nothing to the objects; Apply does. Weights need not add up to 1, since Apply divides by
// their sum.
void ClipSampler::Add(const AnimationClip& clip, double time, float weight) {
    if (weight <= 0.0f) return;
    const float t = clip.WrapTime(time);
    std::vector<Writer*>& writers = m_byClip[clip.InstanceId()];
    // The list runs parallel to the clip's curves. A changed curve count rebuilds it; a path or
    // property edited in place takes a Rebind. The stored pointers require writers to stay put as
    // m_writers grows.
    if (writers.size() != clip.Curves().size()) {
        writers.clear();
        for (const auto& curve : clip.Curves()) writers.push_back(&WriterFor(clip, curve));
    }
    for (std::size_t i = 0; i < writers.size(); ++i) {
        Writer& w = *writers[i];
        if (w.target == Target::Missing) continue;
        // A zero weight marks the first contribution since the last Apply, so a writer is queued
        // once; this holds because weights added here are positive.
        if (w.weight == 0.0f) m_touched.push_back(&w);
        w.sum += static_cast<double>(clip.Curves()[i].Evaluate(t)) * weight;
        w.weight += weight;
    }
}

void ClipSampler::Apply() {
    // Taken first: a write may deactivate objects and so run callbacks that sample again.
    std::vector<Writer*> touched;
    touched.swap(m_touched);
    for (Writer* w : touched) {
        // Value 2 at weight 1 and value 6 at weight 3 give (2 + 18) / 4 = 5.
        const float value = static_cast<float>(w->sum / w->weight);
        // Cleared before the write, so if the write's callbacks sample again, this writer starts a
        // new sum.
        w->sum = 0.0;
        w->weight = 0.0f;
        switch (w->target) {
            case Target::Position:
                if (Transform* t = w->transform.Get()) {
                    // The vector is read afresh so that the axes no curve drives keep their
                    // present values.
                    Vector3 p = t->LocalPosition();
                    p[w->axis] = value;
                    t->SetLocalPosition(p);
                }
                break;
            case Target::Scale:
                if (Transform* t = w->transform.Get()) {
                    Vector3 s = t->LocalScale();
                    s[w->axis] = value;
                    t->SetLocalScale(s);
                }
                break;
            // Just stored here; the loop at the end sets the rotation once, with all its driven
            // axes in.
            case Target::Euler: {
                EulerPose& pose = m_eulers[static_cast<std::size_t>(w->euler)];
                pose.angles[w->axis] = value;
                pose.dirty = true;
                break;
            }
            case Target::Active:
                // A blend at exactly 0.5 counts as off.
                if (GameObject* g = w->object.Get()) g->SetActive(value > 0.5f);
                break;
            case Target::Float:
                // The address points into the component, so the handle has to be checked before it
                // is used. OnFieldsAnimated runs per writer: three driven members of one colour
                // call it three times.
                if (Component* c = w->component.Get()) {
                    *static_cast<float*>(w->address) = value;
                    c->OnFieldsAnimated();
                }
                break;
            case Target::Bool:
                if (Component* c = w->component.Get()) {
                    *static_cast<bool*>(w->address) = value > 0.5f;
                    c->OnFieldsAnimated();
                }
                break;
            case Target::Missing: break;
        }
    }
    for (EulerPose& pose : m_eulers) {
        if (!pose.dirty) continue;
        pose.dirty = false;
        if (Transform* t = pose.transform.Get()) t->SetLocalEulerAngles(pose.angles);
    }
}

// Covers times after from up to and including to, so consecutive steps neither repeat nor skip an
// event at their shared boundary. includeFrom adds from itself, for the first step of a playback.
void ClipSampler::FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) const {
    if (clip.Events().empty() || to < from) return;
    const double length = clip.Length();
    // Within one period an event happens once (twice going back and forth in ping-pong).
    const bool looping = clip.IsLooping() && length > 0.0;
    const double period = !looping ? std::numeric_limits<double>::infinity()
                          : clip.GetWrapMode() == WrapMode::PingPong ? 2.0 * length
                                                                     : length;
    std::vector<std::pair<double, const AnimationEvent*>> due;
    auto consider = [&](double offset, const AnimationEvent& e) {
        if (!looping) {
            if ((offset > from || (includeFrom && offset == from)) && offset <= to) due.emplace_back(offset, &e);
            return;
        }
        // Starts at the first occurrence not before from. With period 2, an event at 0.5 and a
        // step from 3.9 to 4.6, k = ceil(1.7) = 2 and t = 4.5 is due; 6.5 is past the end. A long
        // step may collect several rounds.
        double k = std::ceil((from - offset) / period);
        for (double t = offset + k * period; t <= to; t += period) {
            if (t > from || (includeFrom && t == from)) due.emplace_back(t, &e);
        }
    };
    for (const auto& e : clip.Events()) {
        // An event placed past the end is moved to the end, so a Once clip still sends it on its
        // last step.
        const double time = std::clamp(static_cast<double>(e.m_time), 0.0, std::max(length, 0.0));
        consider(time, e);
        // The way back: with length 2, an event at 0.5 recurs at 3.5. The turning points are left
        // out, because their mirror images are the same moments and would send the event twice.
        if (looping && clip.GetWrapMode() == WrapMode::PingPong && time > 0.0 && time < length) consider(2.0 * length - time, e);
    }
    if (due.empty()) return;
    // Sends events in playback order across rounds; ties keep the clip's order.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Receivers are sought on the root object, not its children, and gathered before delivery, as
    // a handler may add or destroy components. One destroyed meanwhile is skipped, and one added
    // first hears a later call.
    std::vector<Handle<Component>> receivers;
    for (const auto& c : m_root->Components()) {
        if (dynamic_cast<AnimationEventReceiver*>(c.get()) != nullptr) receivers.emplace_back(c.get());
    }
    for (const auto& [time, event] : due) {
        for (const auto& r : receivers) {
            Component* c = r.Get();
            if (c != nullptr && !c->IsDestroying()) dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(*event);
        }
    }
}

// The per-clip and touched lists point into m_writers, and writers index m_eulers, so they are
// cleared together. Values added but not yet applied are lost, and the next Add resolves its
// curves anew.
void ClipSampler::Rebind() {
    m_writers.clear();
    m_byClip.clear();
    m_touched.clear();
    m_eulers.clear();
}

}  // namespace Engine
