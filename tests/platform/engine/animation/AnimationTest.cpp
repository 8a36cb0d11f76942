// Animation clips (curves, wrap modes, property writes through the registry, events, the
// content form) and the legacy Animation player.
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationClip.h"

#include "platform/data/Debug.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Animation;
using Engine::AnimationClip;
using Engine::Color;
using Engine::GameObject;
using Engine::KeyInterpolation;
using Engine::Keyframe;
using Engine::Runtime;
using Engine::WrapMode;

// A UI-text-like component: the clip reaches its colour through the registry.
class Label : public Engine::Component {
public:
    Color m_color = Color::White;
};
// Curves name the member as "m_color.a", which resolves through this field entry. The content test
// uses the type name as the curve's m_type.
const bool labelRegistered = Reflect::Register<Label>("AnimationTestLabel").Field("m_color", &Label::m_color);

// Sits on the same GameObject as the Animation and records function names in the order they
// arrive, so a missing, repeated or misplaced event shows up in one comparison.
class EventLog : public Engine::Component, public Engine::AnimationEventReceiver {
public:
    std::vector<std::string> m_events;
    void OnAnimationEvent(const Engine::AnimationEvent& e) override { m_events.push_back(e.m_function); }
};

// The mode governs the segment that starts at this key. Tangents keep their defaults; the curve
// test sets them itself where they matter.
Keyframe Key(float time, float value, KeyInterpolation mode = KeyInterpolation::Linear) {
    Keyframe k;
    k.m_time = time;
    k.m_value = value;
    k.m_interpolation = mode;
    return k;
}

TEST(AnimationCurve, InterpolatesEachSegmentByItsStartKey) {
    struct Case {
        KeyInterpolation mode;
        float outTangent;  // of the first key
        float inTangent;   // of the second
        float time;
        float expected;
    };
    // The smooth values follow the cubic Hermite form on a segment from 0 to 1 that lasts one
    // second. At 0.25 the end value contributes 3*0.0625 - 2*0.015625 = 0.15625 and a start
    // tangent of 3 adds 3*0.140625 = 0.421875, which gives 0.578125. With both tangents at 1 the
    // sum is 0.15625 + 0.140625 - 0.046875 = 0.25, the straight line.
    const Case cases[] = {
        {KeyInterpolation::Smooth, 0, 0, 0.25f, 0.15625f},  // flat tangents ease in and out
        {KeyInterpolation::Smooth, 0, 0, 0.5f, 0.5f},
        {KeyInterpolation::Smooth, 1, 1, 0.25f, 0.25f},     // tangents on the slope: a line
        {KeyInterpolation::Smooth, 3, 0, 0.25f, 0.578125f},  // a steep start overshoots the line
        {KeyInterpolation::Linear, 9, 9, 0.25f, 0.25f},     // tangents ignored
        {KeyInterpolation::Constant, 0, 0, 0.99f, 0.0f},
        {KeyInterpolation::Constant, 0, 0, 1.0f, 1.0f},
        {KeyInterpolation::Smooth, 1, 1, -1.0f, 0.0f},      // held before the first key
        {KeyInterpolation::Smooth, 1, 1, 2.0f, 1.0f},       // and after the last
    };
    for (const Case& c : cases) {
        Engine::AnimationCurveBinding curve;
        // The second key stays Linear in every case, so a smooth or constant result proves that
        // the segment takes its mode from the first key.
        curve.m_keys = {Key(0, 0, c.mode), Key(1, 1)};
        curve.m_keys[0].m_outTangent = c.outTangent;
        curve.m_keys[1].m_inTangent = c.inTangent;
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " at " << c.time;
    }
}

TEST(AnimationClip, WrapModesMapPlaybackTimeIntoTheClip) {
    struct Case {
        WrapMode mode;
        double time;
        float expected;
    };
    // Loop drops whole lengths, so 2.5 becomes 0.5. PingPong repeats every two lengths and runs
    // the second one backwards: 1.25 becomes 2 - 1.25 = 0.75, and 2.25 is 0.25 into the next
    // round. Once and ClampForever both hold the end; they differ in whether the player goes on
    // playing.
    const Case cases[] = {
        {WrapMode::Once, 0.5, 0.5f},      {WrapMode::Once, 1.5, 1.0f},       {WrapMode::ClampForever, 3.0, 1.0f},
        {WrapMode::Loop, 1.25, 0.25f},    {WrapMode::Loop, 2.5, 0.5f},       {WrapMode::PingPong, 0.25, 0.25f},
        {WrapMode::PingPong, 1.25, 0.75f}, {WrapMode::PingPong, 2.25, 0.25f},
    };
    AnimationClip clip;
    clip.SetLength(1.0f);
    for (const Case& c : cases) {
        clip.SetWrapMode(c.mode);
        EXPECT_NEAR(clip.WrapTime(c.time), c.expected, 1e-5f) << "mode " << static_cast<int>(c.mode) << " at " << c.time;
    }
}

// "Praise" grows to full size in 0.5 s, then its child label fades out by 1 s.
struct PraiseFixture {
    // Declared first so that it is constructed before the GameObjects the next two initialisers
    // create. The label in turn needs praise, so the order of these members matters.
    Runtime runtime;
    GameObject* praise = GameObject::Create("Praise");
    Label* label = GameObject::Create("Label", &praise->GetTransform())->AddComponent<Label>();
    AnimationClip clip;

    PraiseFixture() {
        clip.SetName("PraiseIn");
        clip.SetLength(1.0f);
        clip.AddCurve("", "m_localScale.x", {Key(0, 0), Key(0.5f, 1)});
        // The first key lies at 0.5, and a curve holds its first value before that, so the label
        // stays opaque while the parent grows. The path is relative to the object the sampler is
        // built on; an empty path means that object itself.
        clip.AddCurve("Label", "m_color.a", {Key(0.5f, 1), Key(1, 0)});
    }
};

TEST(ClipSampler, WritesTheTransformDirectlyAndOtherFieldsThroughTheRegistry) {
    PraiseFixture f;
    Engine::ClipSampler sampler(*f.praise);
    struct Row {
        double time;
        float scaleX;
        float alpha;
    };
    // At 0.25 the scale is half way to its key at 0.5. At 0.75 it holds at 1 past its last key,
    // and alpha has covered (0.75 - 0.5) / 0.5 = half of its fade.
    const Row rows[] = {{0, 0, 1}, {0.25, 0.5f, 1}, {0.5, 1, 1}, {0.75, 1, 0.5f}, {1, 1, 0}};
    for (const Row& row : rows) {
        sampler.Sample(f.clip, row.time);
        EXPECT_NEAR(f.praise->GetTransform().LocalScale().x, row.scaleX, 1e-5f) << "at " << row.time;
        EXPECT_NEAR(f.label->m_color.a, row.alpha, 1e-5f) << "at " << row.time;
    }
    // Only the animated members change.
    EXPECT_FLOAT_EQ(f.praise->GetTransform().LocalScale().y, 1.0f);
    EXPECT_FLOAT_EQ(f.label->m_color.r, 1.0f);
}

TEST(ClipSampler, DrivesEulerAxesAndActivityAndSkipsWhatDoesNotResolve) {
    PraiseFixture f;
    // A non-zero x gives the test something to lose: a curve on z alone must leave the other axes
    // as they were.
    f.praise->GetTransform().SetLocalEulerAngles({30.0f, 0.0f, 0.0f});
    AnimationClip clip;
    clip.SetName("Spin");
    clip.AddCurve("", "m_localEulerAngles.z", {Key(0, 0), Key(1, 90)});
    // Constant holds 1 until the key at time 1, so the label goes inactive only in the second
    // sample, where the curve yields 0.
    clip.AddCurve("Label", "m_active", {Key(0, 1, KeyInterpolation::Constant), Key(1, 0)});
    // This curve finds its object but not the member; the next one does not even find its object.
    // Each costs one warning and must not stop the two curves that do resolve.
    clip.AddCurve("Label", "m_nope", {Key(0, 1)});
    clip.AddCurve("Missing/Child", "m_localPosition.x", {Key(0, 1)});

    // Created before the sampler, so warnings count whether they come from building the sampler or
    // from sampling.
    Engine::LogCapture log;
    Engine::ClipSampler sampler(*f.praise);
    sampler.Sample(clip, 0.5);
    sampler.Sample(clip, 1.0);
    const Engine::Vector3 euler = f.praise->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(euler.x, 30.0f, 1e-3f);  // the axis no curve drives keeps its value
    EXPECT_NEAR(euler.z, 90.0f, 1e-3f);
    EXPECT_FALSE(f.label->GetGameObject().ActiveSelf());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2);  // once per unresolved curve, not per sample
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "m_nope"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Missing/Child"));
}

// Add gathers weighted values and Apply writes the result, so neither clip's value reaches the
// transform alone. Here 0.75 * 1 + 0.25 * 3 = 1.5.
TEST(ClipSampler, BlendsClipsByWeight) {
    PraiseFixture f;
    AnimationClip big;
    // A single key holds its value at every time, which makes 3 independent of the clip's length.
    big.AddCurve("", "m_localScale.x", {Key(0, 3)});
    Engine::ClipSampler sampler(*f.praise);
    sampler.Add(f.clip, 0.5, 0.75f);  // scale 1
    sampler.Add(big, 0.0, 0.25f);      // scale 3
    sampler.Apply();
    EXPECT_NEAR(f.praise->GetTransform().LocalScale().x, 1.5f, 1e-5f);
}

// The player shows time 0 at the first animation step after it starts, then advances 1/60 s a frame.
TEST(Animation, EnablingPlaysTheClipByItsWrapMode) {
    struct Case {
        WrapMode mode;
        int frames;
        float scaleX;
        bool playing;
    };
    // Frame n shows (n - 1) / 60 s. Frame 16 is at 0.25 s, half of the 0.5 s clip, so the scale is
    // 0.5. Frame 49 is at 0.8 s: Loop wraps it to 0.3 s and scale 0.6, PingPong mirrors it to 0.2
    // s and scale 0.4. By frame 75 a Once clip has stopped with its last value in place, while
    // ClampForever holds that value and still counts as playing.
    const Case cases[] = {
        {WrapMode::Once, 1, 0.0f, true},         {WrapMode::Once, 16, 0.5f, true},
        {WrapMode::Once, 75, 1.0f, false},       {WrapMode::Loop, 16, 0.5f, true},
        {WrapMode::Loop, 49, 0.6f, true},        {WrapMode::PingPong, 49, 0.4f, true},
        {WrapMode::ClampForever, 100, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", frame " << c.frames);
        Runtime runtime;
        AnimationClip clip;
        clip.SetLength(0.5f);
        clip.SetWrapMode(c.mode);
        clip.AddCurve("", "m_localScale.x", {Key(0, 0), Key(0.5f, 1)});
        GameObject* go = GameObject::Create("Pop");
        // Kept inactive during setup so that activating it enables the component with its clip
        // already assigned. On an active object the component would be enabled before it had a
        // clip and would not start by itself.
        go->SetActive(false);
        auto* animation = go->AddComponent<Animation>();
        animation->SetClip(&clip);
        go->SetActive(true);
        EXPECT_TRUE(animation->IsPlaying());
        runtime.RunFrames(c.frames);
        EXPECT_NEAR(go->GetTransform().LocalScale().x, c.scaleX, 1e-3f);
        EXPECT_EQ(animation->IsPlaying(), c.playing);
    }
}

TEST(Animation, ReEnablingRestartsAndPlayAutomaticallyOffWaits) {
    Runtime runtime;
    AnimationClip clip;
    clip.SetName("Pop");
    clip.AddCurve("", "m_localScale.x", {Key(0, 0), Key(0.5f, 1)});
    auto* animation = GameObject::Create("Pop")->AddComponent<Animation>();
    animation->SetClip(&clip);
    EXPECT_FALSE(animation->IsPlaying());  // it was enabled before it had a clip
    // Assigning a clip does not start playback, so this first run needs an explicit call.
    animation->Play();
    runtime.RunFrames(60);
    EXPECT_FALSE(animation->IsPlaying());

    animation->SetEnabled(false);
    animation->SetEnabled(true);
    EXPECT_TRUE(animation->IsPlaying("Pop"));
    // The finished run left the scale at 1. One step after re-enabling it must be back at 0, which
    // shows that playback restarted instead of resuming at the end.
    runtime.RunFrames(1);
    EXPECT_FLOAT_EQ(animation->GetTransform().LocalScale().x, 0.0f);

    // The setting is changed while the component is disabled, because it is enabling that consults
    // it.
    animation->SetEnabled(false);
    animation->SetPlayAutomatically(false);
    animation->SetEnabled(true);
    EXPECT_FALSE(animation->IsPlaying());
}

TEST(Animation, PlayByNameChoosesAmongItsClips) {
    Runtime runtime;
    AnimationClip in;
    in.SetName("In");
    AnimationClip out;
    out.SetName("Out");
    auto* animation = GameObject::Create("Praise")->AddComponent<Animation>();
    // The main clip can be chosen by name just like those from AddClip, which Play("In") relies on
    // below.
    animation->SetClip(&in);
    animation->AddClip(&out);
    EXPECT_TRUE(animation->Play("Out"));
    EXPECT_EQ(animation->CurrentClip(), &out);
    EXPECT_TRUE(animation->Play("In"));
    Engine::LogCapture log;
    // An unknown name returns false with a warning and leaves the current clip playing.
    EXPECT_FALSE(animation->Play("Sideways"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Sideways"));
    EXPECT_TRUE(animation->IsPlaying("In"));
}

TEST(Animation, EventsFireEachTimePlaybackPassesThem) {
    struct Case {
        WrapMode mode;
        std::vector<std::string> expected;
    };
    // 95 frames reach 94/60 = 1.57 s. Loop passes 0 and 0.5, then the same points again at 1.0 and
    // 1.5. PingPong turns at 1.0, meets "Half" again at 1.5 on the way back and would need 2.0 to
    // reach "Begin". An event at time 0 fires with the first step.
    const Case cases[] = {
        {WrapMode::Once, {"Begin", "Half"}},
        {WrapMode::Loop, {"Begin", "Half", "Begin", "Half"}},
        {WrapMode::PingPong, {"Begin", "Half", "Half"}},  // out and back over 0.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode));
        Runtime runtime;
        AnimationClip clip;
        clip.SetLength(1.0f);
        clip.SetWrapMode(c.mode);
        clip.AddEvent({0.0f, "Begin"});
        clip.AddEvent({0.5f, "Half"});
        GameObject* go = GameObject::Create("Confetti");
        auto* events = go->AddComponent<EventLog>();
        auto* animation = go->AddComponent<Animation>();
        animation->SetClip(&clip);
        animation->Play();
        runtime.RunFrames(95);  // 1.57 s of playback
        EXPECT_EQ(events->m_events, c.expected);
    }
}

TEST(AnimationClip, LoadsFromContent) {
    // The second key gives no interpolation, which does not affect this clip because the only
    // segment takes its mode from the first key. The clip's name is not in the text; it comes from
    // the file name passed to ReadAsset, without the extension.
    const char* json = R"({"schema": 1, "kind": "asset", "type": "AnimationClip", "fields": {
        "m_length": 1, "m_wrapMode": "Loop",
        "m_curves": [
            {"m_path": "Label", "m_type": "AnimationTestLabel", "m_property": "m_color.a",
             "m_keys": [{"m_time": 0, "m_value": 0, "m_interpolation": "Linear"}, {"m_time": 1, "m_value": 1}]}],
        "m_events": [{"m_time": 0.5, "m_function": "OnShown", "m_intParameter": 3}]}})";
    Engine::Loaded<Engine::Object> loaded = Engine::ContentLoader().ReadAsset(json, "PraiseFade.json");
    ASSERT_TRUE(loaded.ok) << loaded.Joined();
    // The cast pointer does not own the clip. loaded does, so it has to stay alive until sampling
    // is done.
    auto* clip = dynamic_cast<AnimationClip*>(loaded.value.get());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "PraiseFade");
    EXPECT_EQ(clip->GetWrapMode(), WrapMode::Loop);
    ASSERT_EQ(clip->Events().size(), 1u);
    EXPECT_EQ(clip->Events()[0].m_intParameter, 3);

    PraiseFixture f;
    // Loop wraps 1.25 to 0.25, and the curve rises linearly from 0 to 1, so alpha is 0.25. Only
    // the fixture's objects are used here; its own clip is not sampled.
    Engine::ClipSampler(*f.praise).Sample(*clip, 1.25);
    EXPECT_NEAR(f.label->m_color.a, 0.25f, 1e-5f);
}

}  // namespace
