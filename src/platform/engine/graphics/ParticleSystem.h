#pragma once
// A particle system: emits particles from a shape (at a rate and in bursts), moves them with
// their velocity and gravity, and ages them; a renderer draws GetParticles(). Main thread only.
//
// When:
//   - Simulation runs in Update with Time::DeltaTime() (scaled). Each update first moves and
//     ages the particles alive (one whose remaining lifetime reaches 0 is removed), then
//     advances the playback time and emits what the rate and the bursts owe; new particles
//     start at age 0 and first move in the next update. A burst fires in the update whose
//     time span [previous, now) holds its time, so a burst at 0 fires in the first update.
//   - Play starts (or resumes from Pause) at once; the next update is the first to emit.
//     When a non-looping system reaches m_duration it stops emitting, and it counts as playing
//     until its last particle dies. Stop ends emission; the particles alive live out.
//   - IsStopped: not playing (nor paused) and no particle alive. IsAlive: particles alive or
//     still emitting, here or (by default) in a child system.
//   - OnEnable plays when m_playOnAwake; OnDisable stops and clears.
//   - Randomness comes from the system's own generator, seeded in Awake from the global
//     Engine::Random, so one seed reproduces a run.
//   - Play, Stop, Pause and Clear act on the child systems too (withChildren, the default):
//     the active ones among this object's descendants.
//
// Ranges (lifetime, speed, size) are (min, max) pairs drawn uniformly per particle; set both
// to one value for a constant. Particles live in the simulation space: local to the system's
// transform (Local) or in the world (World). Gravity is 9.81 down (world), times m_gravityModifier.
// Emission shapes, in the system's local space:
//   Cone    from a disc of m_shapeRadius in the xy plane, along +z spread by up to m_shapeAngle
//           degrees (more towards the rim)
//   Sphere  from inside a sphere of m_shapeRadius, outwards
//   Box     from inside a box of m_shapeBoxSize centred on the object, along +z
//   Edge    from a segment of length 2 * m_shapeRadius along x, along +y

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Random.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace Engine {

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Cone, Sphere, Box, Edge };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    float m_time = 0.0f;  // seconds into each cycle of m_duration
    int m_count = 30;
};

// What a renderer draws; values are current (over-lifetime changes applied).
struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    Color color;
    float size = 1.0f;
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
    Color startColor;
    float startSize = 1.0f;
};

class ParticleSystem : public Component {
public:
    // The most particles one system may hold, one burst may emit or the rate may ask for in
    // a second; content above it is refused (a few hundred make a full screen of confetti).
    static constexpr int kParticleLimit = 100000;

    ParticleSystem() = default;

    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, whatever the state (up to m_maxParticles alive).
    void Emit(int count);

    bool IsPlaying() const { return m_state == State::Playing; }
    bool IsPaused() const { return m_state == State::Paused; }
    bool IsEmitting() const { return m_emitting; }
    bool IsStopped() const { return m_state == State::Stopped && m_particles.empty(); }
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& GetParticles() const { return m_particles; }
    // Seconds into the current cycle of m_duration.
    float PlaybackTime() const { return m_time; }

    // Main settings
    float Duration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds; }
    bool Looping() const { return m_looping; }
    void SetLooping(bool looping) { m_looping = looping; }
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
    Vector2 StartLifetime() const { return m_startLifetime; }
    void SetStartLifetime(float min, float max) { m_startLifetime = {min, max}; }
    Vector2 StartSpeed() const { return m_startSpeed; }
    void SetStartSpeed(float min, float max) { m_startSpeed = {min, max}; }
    Vector2 StartSize() const { return m_startSize; }
    void SetStartSize(float min, float max) { m_startSize = {min, max}; }
    Color StartColor() const { return m_startColor; }
    void SetStartColor(const Color& color) {
        m_startColor = color;
        m_randomStartColor = false;
    }
    // Each particle gets a colour between the two.
    void SetStartColor(const Color& a, const Color& b) {
        m_startColor = a;
        m_startColorMax = b;
        m_randomStartColor = true;
    }
    float GravityModifier() const { return m_gravityModifier; }
    void SetGravityModifier(float modifier) { m_gravityModifier = modifier; }
    int MaxParticles() const { return m_maxParticles; }
    void SetMaxParticles(int count) { m_maxParticles = count; }
    ParticleSimulationSpace SimulationSpace() const { return m_simulationSpace; }
    void SetSimulationSpace(ParticleSimulationSpace space) { m_simulationSpace = space; }

    // Emission
    float RateOverTime() const { return m_rateOverTime; }
    void SetRateOverTime(float perSecond) { m_rateOverTime = perSecond; }
    const std::vector<ParticleBurst>& Bursts() const { return m_bursts; }
    void SetBursts(std::vector<ParticleBurst> bursts) { m_bursts = std::move(bursts); }

    // Shape
    ParticleShape Shape() const { return m_shape; }
    void SetShape(ParticleShape shape) { m_shape = shape; }
    void SetShapeAngle(float degrees) { m_shapeAngle = degrees; }
    void SetShapeRadius(float radius) { m_shapeRadius = radius; }
    void SetShapeBoxSize(const Vector3& size) { m_shapeBoxSize = size; }

    // Over lifetime: colour multiplied by a blend from start to end, size by a multiplier
    // from start to end, by the particle's age over its lifetime.
    void SetColorOverLifetime(const Color& start, const Color& end) {
        m_colorOverLifetimeStart = start;
        m_colorOverLifetimeEnd = end;
    }
    void SetSizeOverLifetime(float start, float end) {
        m_sizeOverLifetimeStart = start;
        m_sizeOverLifetimeEnd = end;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend bool RegisterParticleSystem();
    enum class State { Stopped, Playing, Paused };

    std::vector<ParticleSystem*> Systems(bool withChildren) const;
    void PlayOne();
    void Simulate(float dt);
    void EmitBursts(float from, float to, std::int64_t& owed) const;
    void EmitOne();

    float m_duration = 5.0f;
    bool m_looping = true;
    bool m_playOnAwake = true;
    Vector2 m_startLifetime{5.0f, 5.0f};
    Vector2 m_startSpeed{5.0f, 5.0f};
    Vector2 m_startSize{1.0f, 1.0f};
    Color m_startColor = Color::White;
    Color m_startColorMax = Color::White;
    bool m_randomStartColor = false;
    float m_gravityModifier = 0.0f;
    int m_maxParticles = 1000;
    ParticleSimulationSpace m_simulationSpace = ParticleSimulationSpace::Local;
    float m_rateOverTime = 10.0f;
    std::vector<ParticleBurst> m_bursts;
    ParticleShape m_shape = ParticleShape::Cone;
    float m_shapeAngle = 25.0f;
    float m_shapeRadius = 1.0f;
    Vector3 m_shapeBoxSize{1.0f, 1.0f, 1.0f};
    Color m_colorOverLifetimeStart = Color::White;
    Color m_colorOverLifetimeEnd = Color::White;
    float m_sizeOverLifetimeStart = 1.0f;
    float m_sizeOverLifetimeEnd = 1.0f;

    std::vector<Particle> m_particles;
    RandomGenerator m_random;
    State m_state = State::Stopped;
    bool m_emitting = false;
    float m_time = 0.0f;
    float m_emitOwed = 0.0f;  // fraction of a particle the rate owes
};

}  // namespace Engine
