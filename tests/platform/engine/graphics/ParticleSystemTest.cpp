// Particle systems: the play/stop lifecycle frame by frame at 1/60 s, bursts and lifetimes,
// child systems, emission in the simulation space, and seeded determinism.
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/graphics/ParticleSystem.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include <vector>

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::ParticleBurst;
using Engine::ParticleShape;
using Engine::ParticleSystem;
using Engine::Runtime;
using Engine::Vector3;

// A system that waits for Play; its particles are born at the object and stand still.
ParticleSystem* MakeSystem(const char* name, Engine::Transform* parent = nullptr) {
    // Adding the component to an active object starts it playing at once, so Stop has to come
    // before a test chooses its own bursts and calls Play. Callers build a Runtime first, because
    // the object is created inside it.
    auto* ps = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
    ps->Stop(false);
    // With no steady emission, the counts in a test come from its own bursts, rate or Emit calls.
    ps->SetRateOverTime(0.0f);
    ps->SetStartSpeed(0.0f, 0.0f);
    ps->SetShape(ParticleShape::Box);
    // A box of zero size leaves one possible birth point, the object's own position, so positions
    // can be checked exactly.
    ps->SetShapeBoxSize(Vector3::Zero);
    return ps;
}

TEST(ParticleSystem, NonLoopingBurstsLiveOutThenStop) {
    Runtime runtime;
    ParticleSystem* ps = MakeSystem("Confetti");
    ps->SetLooping(false);
    ps->SetDuration(1.0f);
    ps->SetStartLifetime(0.25f, 0.25f);
    // At 60 frames a second 0.51 s is 30.6 frames, which lies well inside frame 31. A burst at 0.5
    // s would sit on a frame edge, where rounding could move it by one.
    ps->SetBursts({{0.0f, 10}, {0.51f, 5}});
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);  // the next update emits

    // Born in frame 1, a 0.25 s particle ages from frame 2 and dies in frame 16; the
    // second burst (0.51 s) falls in frame 31 and dies in frame 46; emission ends at 1 s.
    struct Row {
        int frame;
        int count;
        bool playing;
        // Stopped means that emission has ended and no particle is left. Alive stays true while
        // the system plays, even with a count of 0, as the rows for frames 18 and 30 show.
        bool stopped;
        bool alive;
    };
    // The rows keep a distance from the deaths, 14 and 18 around frame 16 and 44 and 50 around
    // frame 46, so a rounding error of one frame in an age does not fail the test.
    const Row rows[] = {
        {1, 10, true, false, true}, {14, 10, true, false, true}, {18, 0, true, false, true},
        {30, 0, true, false, true}, {31, 5, true, false, true},  {44, 5, true, false, true},
        {50, 0, true, false, true}, {65, 0, false, true, false},
    };
    int frame = 0;
    for (const Row& row : rows) {
        // RunFrames takes a number of further frames while the rows hold totals since Play, so the
        // difference is run: from row 1 to row 14 that is 13. The rows must therefore stay in
        // rising order.
        runtime.RunFrames(row.frame - frame);
        frame = row.frame;
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        EXPECT_EQ(ps->ParticleCount(), row.count);
        EXPECT_EQ(ps->IsPlaying(), row.playing);
        EXPECT_EQ(ps->IsStopped(), row.stopped);
        EXPECT_EQ(ps->IsAlive(), row.alive);
    }
}

TEST(ParticleSystem, StopLetsParticlesLiveOutAndPlayRestarts) {
    Runtime runtime;
    ParticleSystem* ps = MakeSystem("Stream");
    ps->SetRateOverTime(60.0f);  // one a frame
    ps->SetStartLifetime(0.5f, 0.5f);
    ps->Play();
    runtime.RunFrames(20);
    const int before = ps->ParticleCount();
    // Twenty frames give about 20 births, and a 0.5 s life is 30 frames, so none has died yet. The
    // bound of 19 leaves room for one birth lost to rounding.
    EXPECT_GE(before, 19);

    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_FALSE(ps->IsStopped());  // particles still alive
    EXPECT_TRUE(ps->IsAlive());
    // This reaches frame 35. The particles born in frames 1 to 5 have used up their 30 frames by
    // then, which leaves about 15 of the 20.
    runtime.RunFrames(15);  // the first ones reach their 0.5 s; none are born
    EXPECT_LT(ps->ParticleCount(), before);
    EXPECT_GT(ps->ParticleCount(), 0);
    // Frame 65 is well past the death of the last particle, born in frame 20 and gone around frame
    // 50. Only now does the system change from stopping to stopped.
    runtime.RunFrames(30);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    runtime.RunFrames(3);
    EXPECT_TRUE(ps->IsPlaying());
    // The count is exact: a restart begins with no old particles and no births owed from the first
    // run.
    EXPECT_EQ(ps->ParticleCount(), 3);
}

TEST(ParticleSystem, PauseFreezesParticlesAndPlayResumes) {
    Runtime runtime;
    ParticleSystem* ps = MakeSystem("Sand");
    // The particles need a speed here, or the position would stay the same with or without the
    // pause.
    ps->SetStartSpeed(1.0f, 1.0f);
    ps->SetStartLifetime(1.0f, 1.0f);
    ps->SetBursts({{0.0f, 3}});
    ps->Play();
    runtime.RunFrames(10);
    ps->Pause();
    // The position is copied, not referenced, so later frames cannot change the value it is
    // compared with.
    const Vector3 frozen = ps->GetParticles().at(0).position;
    runtime.RunFrames(10);
    EXPECT_TRUE(ps->IsPaused());
    EXPECT_EQ(ps->GetParticles().at(0).position, frozen);
    ps->Play();
    runtime.RunFrames(1);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_NE(ps->GetParticles().at(0).position, frozen);
}

TEST(ParticleSystem, ChildSystemsFollowTheParentByDefault) {
    Runtime runtime;
    ParticleSystem* parent = MakeSystem("Effect");
    ParticleSystem* child = MakeSystem("Sparkles", &parent->GetTransform());
    child->SetStartLifetime(1.0f, 1.0f);
    child->SetBursts({{0.0f, 4}});

    // Passing false limits the call to this one system. The Stop(false) below puts the parent back
    // to stopped, so that the next Play begins from the same state with children included.
    parent->Play(false);
    EXPECT_FALSE(child->IsPlaying());
    parent->Stop(false);

    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    runtime.RunFrames(2);
    // The parent has neither a rate nor bursts, so the four particles can only be the child's.
    EXPECT_EQ(parent->ParticleCount(), 0);
    EXPECT_EQ(child->ParticleCount(), 4);

    parent->Stop();
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_TRUE(parent->IsAlive());        // the child's particles count
    EXPECT_FALSE(parent->IsAlive(false));  // its own do not
    // Clear reaches the children too. The child had stopped emitting and was waiting for its
    // particles to die, so removing them makes it stopped at once, without another frame.
    parent->Clear();
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_TRUE(child->IsStopped());
}

TEST(ParticleSystem, PlayOnAwakeStartsWhenEnabledAndDisablingClears) {
    Runtime runtime;
    GameObject* go = GameObject::Create("Burst");
    // The object is made inactive before the component is added, so the bursts and the rate are in
    // place when activation starts the system.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetBursts({{0.0f, 7}});
    ps->SetRateOverTime(0.0f);
    go->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    runtime.RunFrames(1);
    EXPECT_EQ(ps->ParticleCount(), 7);
    // No frame runs between this call and the checks, so disabling must remove the particles
    // itself and not leave that to the next update.
    go->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
}

TEST(ParticleSystem, WorldSpaceParticlesStartAtTheObjectAlongItsAxesAndFall) {
    Runtime runtime;
    ParticleSystem* ps = MakeSystem("Pour");
    ps->SetSimulationSpace(Engine::ParticleSimulationSpace::World);
    ps->SetStartSpeed(2.0f, 2.0f);
    ps->SetGravityModifier(1.0f);
    ps->GetTransform().SetPosition({5.0f, 1.0f, 0.0f});
    ps->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // +z turns to +x
    // Emit creates the particle at once, without Play or an update, so the checks below see it as
    // it was born, before gravity has acted.
    ps->Emit(1);

    const Engine::Particle& p = ps->GetParticles().at(0);
    EXPECT_TRUE(Vector3::Approximately(p.position, {5.0f, 1.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(Vector3::Approximately(p.velocity, {2.0f, 0.0f, 0.0f}, 1e-5f));

    // Moving the system leaves world-space particles where they are.
    ps->GetTransform().SetPosition({-5.0f, 0.0f, 0.0f});
    // The system was never played, yet its emitted particle is still simulated.
    runtime.RunFrames(1);
    const float dt = 1.0f / 60.0f;
    // The particle is fetched again after the frame, so the checks do not rely on p still
    // referring to it.
    const Engine::Particle& moved = ps->GetParticles().at(0);
    EXPECT_NEAR(moved.velocity.y, -9.81f * dt, 1e-4f);
    // One step of 2 units/s takes x from 5 to about 5.033. A particle that followed its object
    // would be near -5 instead.
    EXPECT_NEAR(moved.position.x, 5.0f + 2.0f * dt, 1e-4f);
}

TEST(ParticleSystem, ColourAndSizeFollowTheParticlesAge) {
    Runtime runtime;
    ParticleSystem* ps = MakeSystem("Fade");
    ps->SetStartLifetime(1.0f, 1.0f);
    ps->SetStartSize(2.0f, 2.0f);
    ps->SetStartColor(Color::Red);
    // The colour over lifetime multiplies the start colour: white leaves the red as it is, and
    // only alpha runs from 1 to 0.
    ps->SetColorOverLifetime(Color::White, Color(1.0f, 1.0f, 1.0f, 0.0f));
    ps->SetSizeOverLifetime(1.0f, 0.0f);
    ps->Emit(1);
    EXPECT_FLOAT_EQ(ps->GetParticles().at(0).color.a, 1.0f);
    // An emitted particle exists before the first of these frames, so it ages in all 30 of them
    // and reaches 0.5 s of its 1 s life. Alpha is then 0.5, and the size 2 * 0.5 = 1.
    runtime.RunFrames(30);  // half its life
    const Engine::Particle& p = ps->GetParticles().at(0);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(p.color.r, 1.0f);
    EXPECT_FLOAT_EQ(p.color.g, 0.0f);
    EXPECT_NEAR(p.size, 1.0f, 1e-3f);
}

TEST(ParticleSystem, MaxParticlesCapsEmission) {
    Runtime runtime;
    ParticleSystem* ps = MakeSystem("Capped");
    ps->SetMaxParticles(5);
    // The cap holds for direct emission as well: of the 8 asked for, 5 are made and the other 3
    // are dropped.
    ps->Emit(8);
    EXPECT_EQ(ps->ParticleCount(), 5);
}

// Runs a fresh runtime under the given seed and returns the particle positions after 20 frames.
// MakeSystem is not used, because its zero box and zero speed would leave nothing to chance; this
// system starts by itself with its default emission. The positions are copied out before the
// runtime is destroyed on return.
std::vector<Vector3> RunWithSeed(std::uint32_t seed) {
    Engine::RuntimeOptions options;
    options.seed = seed;
    Runtime runtime(options);
    auto* ps = GameObject::Create("Confetti")->AddComponent<ParticleSystem>();
    ps->SetShape(ParticleShape::Sphere);
    ps->SetStartSpeed(1.0f, 4.0f);
    ps->SetStartLifetime(1.0f, 2.0f);
    ps->SetGravityModifier(0.5f);
    runtime.RunFrames(20);
    std::vector<Vector3> positions;
    for (const auto& p : ps->GetParticles()) positions.push_back(p.position);
    return positions;
}

TEST(ParticleSystem, TheGlobalSeedReproducesARun) {
    const auto first = RunWithSeed(7);
    // Two empty lists would compare equal, so the comparison below proves something only if
    // particles were born.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(RunWithSeed(7), first);
    EXPECT_NE(RunWithSeed(8), first);
}

// Counts a system holds or emits are bounded, so content can't make one that eats the memory.
TEST(ParticleLimits, CountsAboveTheLimitAreRefusedAndTheLimitItselfIsFine) {
    // Wraps the given members in a prefab with a single ParticleSystem and returns just the load
    // errors. The text lands between the braces of "fields", so it must be a comma-separated list
    // of JSON members.
    const auto load = [](const std::string& fields) {
        return Engine::ContentLoader()
            .ReadPrefab(R"({"schema": 1, "kind": "prefab", "root": {"name": "Confetti", "components": [
                {"type": "ParticleSystem", "fields": {)" + fields + "}}]}}",
                        "prefabs/Confetti.json")
            .errors;
    };
    // The accepted values come from the constant, but the messages below spell out 100000, so
    // changing the limit means changing those texts too.
    const std::string limit = std::to_string(Engine::ParticleSystem::kParticleLimit);
    EXPECT_THAT(load(R"("m_maxParticles": )" + limit + R"(, "m_rateOverTime": )" + limit +
                     R"(, "m_bursts": [{"m_count": )" + limit + "}]"),
                testing::IsEmpty());
    // Loading goes on after a bad field, so one pass reports all three errors, and their order is
    // checked. The first burst is valid, which shows that the index in m_bursts[1] names the
    // faulty entry.
    EXPECT_THAT(load(R"("m_maxParticles": 100000000, "m_rateOverTime": -1,
                       "m_bursts": [{"m_count": 30}, {"m_count": 100001}])"),
                testing::ElementsAreArray({
                    "prefabs/Confetti.json: object \"Confetti\", component ParticleSystem, field \"m_maxParticles\": "
                    "the most particles alive must be from 0 to 100000, not 100000000",
                    "prefabs/Confetti.json: object \"Confetti\", component ParticleSystem, field \"m_rateOverTime\": "
                    "the particles emitted per second must be from 0 to 100000, not -1",
                    "prefabs/Confetti.json: object \"Confetti\", component ParticleSystem, field "
                    "\"m_bursts[1].m_count\": the particles of a burst must be from 0 to 100000, not 100001",
                }));
}

}  // namespace
