/*
 * Spawns, ages and moves the particles of one component, and registers its settings for
 * reflection. Each Update runs Simulate, which first ages the living particles and then works out
 * from the emission rate and the bursts how many new ones are due. Play, Pause and Stop change a
 * state and an emitting flag that Simulate obeys, optionally across the systems on child objects.
 * Random choices come from the component's own generator, which is seeded in Awake.
 */
#include "platform/engine/graphics/ParticleSystem.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Time.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Counts are bounded so that content can't make a system that eats the memory.
void CheckCounts(const ParticleSystem& system, Reflect::ContentProblems& problems) {
    const auto check = [&problems](std::string field, std::string_view what, auto count) {
        if (count >= 0 && count <= ParticleSystem::kParticleLimit) return;  // NaN fails both
        problems.push_back({std::move(field),
                            fmt::format("{} must be from 0 to {}, not {}", what, ParticleSystem::kParticleLimit, count)});
    };
    check("m_maxParticles", "the most particles alive", system.MaxParticles());
    check("m_rateOverTime", "the particles emitted per second", system.RateOverTime());
    const std::vector<ParticleBurst>& bursts = system.Bursts();
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        check(fmt::format("m_bursts[{}].m_count", i), "the particles of a burst", bursts[i].m_count);
    }
}

}  // namespace

bool RegisterParticleSystem() {
    using P = ParticleSystem;
    // The && chain registers the enums and ParticleBurst before ParticleSystem, whose fields use
    // them, and stops at the first step that yields false.
    return Reflect::RegisterEnum<ParticleSimulationSpace>("ParticleSimulationSpace", {{"Local", 0}, {"World", 1}}) &&
           Reflect::RegisterEnum<ParticleShape>("ParticleShape", {{"Cone", 0}, {"Sphere", 1}, {"Box", 2}, {"Edge", 3}}) &&
           Reflect::Register<ParticleBurst>("ParticleBurst")
               .Field("m_time", &ParticleBurst::m_time)
               .Field("m_count", &ParticleBurst::m_count) &&
           Reflect::Register<P>("ParticleSystem")
               .Field("m_duration", &P::m_duration)
               .Field("m_looping", &P::m_looping)
               .Field("m_playOnAwake", &P::m_playOnAwake)
               .Field("m_startLifetime", &P::m_startLifetime)
               .Field("m_startSpeed", &P::m_startSpeed)
               .Field("m_startSize", &P::m_startSize)
               .Field("m_startColor", &P::m_startColor)
               .Field("m_startColorMax", &P::m_startColorMax)
               .Field("m_randomStartColor", &P::m_randomStartColor)
               .Field("m_gravityModifier", &P::m_gravityModifier)
               .Field("m_maxParticles", &P::m_maxParticles)
               .Field("m_simulationSpace", &P::m_simulationSpace)
               .Field("m_rateOverTime", &P::m_rateOverTime)
               .Field("m_bursts", &P::m_bursts)
               .Field("m_shape", &P::m_shape)
               .Field("m_shapeAngle", &P::m_shapeAngle)
               .Field("m_shapeRadius", &P::m_shapeRadius)
               .Field("m_shapeBoxSize", &P::m_shapeBoxSize)
               .Field("m_colorOverLifetimeStart", &P::m_colorOverLifetimeStart)
               .Field("m_colorOverLifetimeEnd", &P::m_colorOverLifetimeEnd)
               .Field("m_sizeOverLifetimeStart", &P::m_sizeOverLifetimeStart)
               .Field("m_sizeOverLifetimeEnd", &P::m_sizeOverLifetimeEnd)
               .Check(CheckCounts);
}

namespace {
const bool registered = RegisterParticleSystem();

constexpr float kGravity = 9.81f;
// A shorter cycle would make a looping system spin through cycles within one update.
constexpr float kMinDuration = 0.001f;
}  // namespace

// One number drawn from the runtime's generator seeds this system's own, so its later draws don't
// disturb the shared sequence.
void ParticleSystem::Awake() { m_random.InitState(Runtime::Current().GetRandom().NextUInt()); }

void ParticleSystem::OnEnable() {
    if (m_playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, ParticleStopBehavior::StopEmittingAndClear); }

// This system comes first and is skipped in the search results, so that no call reaches it twice.
// The list holds non-const pointers for Play and Stop, hence the const_cast for const callers such
// as IsAlive.
std::vector<ParticleSystem*> ParticleSystem::Systems(bool withChildren) const {
    std::vector<ParticleSystem*> out{const_cast<ParticleSystem*>(this)};
    if (!withChildren) return out;
    for (ParticleSystem* s : GetGameObject().GetComponentsInChildren<ParticleSystem>()) {
        if (s != this) out.push_back(s);
    }
    return out;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Systems(withChildren)) s->PlayOne();
}

// A paused system resumes where it was, clock and owed particles included. A playing one is left
// alone, even when it has finished emitting and waits for its last particles. Only a stopped one
// starts a new cycle from time 0, and particles still in flight are kept.
void ParticleSystem::PlayOne() {
    if (m_state == State::Paused) {
        m_state = State::Playing;
        return;
    }
    if (m_state == State::Playing) return;
    m_state = State::Playing;
    m_emitting = true;
    m_time = 0.0f;
    m_emitOwed = 0.0f;
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* s : Systems(withChildren)) {
        if (s->m_state == State::Playing) s->m_state = State::Paused;
    }
}

// Without clearing, living particles run out their lives, because Simulate holds them still only
// in the paused state.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* s : Systems(withChildren)) {
        s->m_state = State::Stopped;
        s->m_emitting = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) s->m_particles.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Systems(withChildren)) s->m_particles.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (const ParticleSystem* s : Systems(withChildren)) {
        if (!s->m_particles.empty() || s->m_emitting) return true;
    }
    return false;
}

void ParticleSystem::Emit(int count) {
    // The room is negative if the limit was lowered below the number alive, and the loop then
    // doesn't run.
    const int room = m_maxParticles - static_cast<int>(m_particles.size());
    for (int i = 0, n = std::min(count, room); i < n; ++i) EmitOne();
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

// The interval includes `from` but not `to`, so adjoining steps don't fire a burst twice: one at
// 0.5 belongs to 0.5..1.0, not to 0..0.5. The sum is 64-bit because large bursts over several
// cycles can add up past an int.
void ParticleSystem::EmitBursts(float from, float to, std::int64_t& owed) const {
    for (const ParticleBurst& b : m_bursts) {
        if (b.m_time >= from && b.m_time < to) owed += b.m_count;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (m_state == State::Paused || dt <= 0.0f) return;

    Vector3 gravity = Vector3(0.0f, -kGravity, 0.0f) * m_gravityModifier;
    // Local particles are stored in the object's space, so world down has to be turned into it, or
    // gravity would tilt with the object.
    if (m_simulationSpace == ParticleSimulationSpace::Local) gravity = GetTransform().InverseTransformDirection(gravity);
    // One pass ages, drops and moves, keeping the survivors in order. The settings are copied
    // out: written particles could alias them, which would reload them per particle.
    const Vector3 fall = gravity * dt;
    const Color colourStart = m_colorOverLifetimeStart, colourEnd = m_colorOverLifetimeEnd;
    const float sizeStart = m_sizeOverLifetimeStart, sizeEnd = m_sizeOverLifetimeEnd;
    Particle* const particles = m_particles.data();
    const std::size_t count = m_particles.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Particle& p = particles[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) continue;
        p.velocity += fall;
        p.position += p.velocity * dt;
        // Runs from 0 at birth towards 1 at death: 1.5 left of 2 seconds gives 0.25.
        const float age = p.startLifetime > 0.0f ? 1.0f - p.remainingLifetime / p.startLifetime : 1.0f;
        p.color = p.startColor * Color::Lerp(colourStart, colourEnd, age);
        p.size = p.startSize * Mathf::Lerp(sizeStart, sizeEnd, age);
        // `kept` never passes i, so a survivor moves only into a slot already read.
        if (kept != i) particles[kept] = p;
        ++kept;
    }
    m_particles.resize(kept);

    if (m_state == State::Playing && m_emitting) {
        const float duration = std::max(m_duration, kMinDuration);
        // The fraction carries over to later updates, or low rates would emit nothing. At 10 per
        // second and steps of 0.25 seconds, 2.5 are owed: 2 come now, and the 0.5 left makes the
        // next step 3.
        m_emitOwed += m_rateOverTime * dt;
        const float whole = std::floor(m_emitOwed);
        m_emitOwed -= whole;
        std::int64_t owed = static_cast<std::int64_t>(whole);
        float to = m_time + dt;
        if (to < duration) {
            EmitBursts(m_time, to, owed);
            m_time = to;
        } else {
            EmitBursts(m_time, duration, owed);
            if (m_looping) {
                // A long step can span several cycles. With a duration of 1, m_time at 0.75 and dt
                // 2.5, `to` starts at 3.25: bursts run over 0.75..1, two full cycles and 0..0.25,
                // where the clock is left.
                for (to -= duration; to >= duration; to -= duration) EmitBursts(0.0f, duration, owed);
                EmitBursts(0.0f, to, owed);
                m_time = to;
            } else {
                m_time = duration;
                m_emitting = false;
            }
        }
        // Capped before narrowing to int; Emit then cuts it to the room left. New particles come
        // after the ageing pass, so they keep their full lifetime until the next step.
        Emit(static_cast<int>(std::min<std::int64_t>(owed, kParticleLimit)));
    }
    if (m_state == State::Playing && !m_emitting && m_particles.empty()) m_state = State::Stopped;
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(m_particles.size()) >= m_maxParticles) return;
    auto between = [this](Vector2 range) { return Mathf::LerpUnclamped(range.x, range.y, m_random.Value()); };
    Particle p;
    p.startLifetime = between(m_startLifetime);
    p.remainingLifetime = p.startLifetime;
    const float speed = between(m_startSpeed);
    p.startSize = between(m_startSize);
    p.startColor = m_randomStartColor ? Color::Lerp(m_startColor, m_startColorMax, m_random.Value()) : m_startColor;

    Vector3 position;
    Vector3 direction = Vector3::Forward;
    switch (m_shape) {
        case ParticleShape::Cone: {
            // A draw of 0.25 gives 0.5, since a quarter of a disc's area lies within half its
            // radius.
            const float spread = std::sqrt(m_random.Value());  // uniform over the disc
            const float around = m_random.Value() * 2.0f * Mathf::PI;
            // With a radius, the tilt grows from the axis to the rim, so at 30 degrees a spread of
            // 0.5 gives 15. With none, all start at one point and the tilt gets its own draw.
            const float tilt = m_shapeAngle * Mathf::Deg2Rad * (m_shapeRadius > 0.0f ? spread : m_random.Value());
            position = Vector3(std::cos(around), std::sin(around), 0.0f) * (spread * m_shapeRadius);
            direction = Vector3(std::cos(around) * std::sin(tilt), std::sin(around) * std::sin(tilt), std::cos(tilt));
            break;
        }
        case ParticleShape::Sphere:
            position = m_random.InsideUnitSphere() * m_shapeRadius;
            // A position at or next to the centre, as with a radius of 0, gives no usable
            // direction to normalize, so a random one is drawn.
            direction = position.SqrMagnitude() > 1e-12f ? position.Normalized() : m_random.OnUnitSphere();
            break;
        case ParticleShape::Box:
            position = Vector3((m_random.Value() - 0.5f) * m_shapeBoxSize.x, (m_random.Value() - 0.5f) * m_shapeBoxSize.y,
                               (m_random.Value() - 0.5f) * m_shapeBoxSize.z);
            break;
        case ParticleShape::Edge:
            position = Vector3((m_random.Value() * 2.0f - 1.0f) * m_shapeRadius, 0.0f, 0.0f);
            direction = Vector3::Up;
            break;
    }
    // Converted once at birth, so world particles stay behind when the object moves, while local
    // ones remain in its space.
    if (m_simulationSpace == ParticleSimulationSpace::World) {
        position = GetTransform().TransformPoint(position);
        direction = GetTransform().TransformDirection(direction);
    }
    p.position = position;
    p.velocity = direction * speed;
    // These are the values for age 0, so a new particle looks right before its first ageing pass.
    p.color = p.startColor * m_colorOverLifetimeStart;
    p.size = p.startSize * m_sizeOverLifetimeStart;
    m_particles.push_back(p);
}

}  // namespace Engine
