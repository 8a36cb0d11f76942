/*
 * Runs an animator controller's state machine on one object: an animation step advances the states
 * of the layers, calls their behaviours and writes the resulting clip poses through one shared
 * sampler. Binding compiles the controller into tables addressed by index; parameter values, layer
 * runs and behaviour copies run parallel to those tables and must be rebuilt with them. Parameter
 * and state calls bind on demand, while a jump requested through Play waits for the next step.
 * Behaviours can call back into the animator, so a generation number, raised by a bind or reset,
 * tells a running update that its references are stale.
 */
#include "platform/engine/animation/Animator.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Time.h"
#include "platform/reflect/TypeRegistry.h"

#include <cmath>

namespace Engine {

bool RegisterAnimator() {
    return Reflect::Register<Animator>("Animator").Field("m_controller", &Animator::m_controller);
}

namespace {
const bool registered = RegisterAnimator();
}  // namespace

void Animator::Awake() {
    m_sampler.emplace(GetGameObject());
    EnsureBound();
}

void Animator::OnEnable() {
    // The first enabling keeps parameters and jumps set beforehand; a later one starts again from
    // the default states.
    if (m_disabledOnce && EnsureBound()) ResetState();
    m_hook = Runtime::Current().AddHook(FrameStep::Animation, [this] { Evaluate(Time::DeltaTime()); });
}

void Animator::OnDisable() {
    // The hook's callback captures this object, so it must not outlive the enabled period.
    m_hook.Reset();
    m_disabledOnce = true;
}

// Binds at once, even for the same controller, so playback restarts and parameters of the new
// controller can be set right after the call.
void Animator::SetRuntimeAnimatorController(AnimatorController* controller) {
    m_controller = controller;
    Bind();
}

bool Animator::EnsureBound() {
    // Two null controllers compare equal, so the flag is what tells "bound to none" from "not
    // bound yet".
    if (!m_isBound || m_bound.Get() != m_controller.Get()) Bind();
    return m_bound.Get() != nullptr;
}

// Replaces everything derived from the controller. States that were playing get no OnStateExit.
void Animator::Bind() {
    ++m_generation;
    m_isBound = true;
    m_bound = m_controller;
    m_compiled = {};
    m_behaviours.clear();
    // Parameter calls can bind before Awake has made the sampler.
    if (m_sampler) m_sampler->Rebind();
    const AnimatorController* controller = m_controller.Get();
    if (controller == nullptr) {
        m_parameters.clear();
        m_layers.clear();
        return;
    }
    std::vector<std::string> problems;
    m_compiled = controller->Compile(problems);
    for (const auto& p : problems) Debug::LogError("Animator on '{}': {}", GetGameObject().Path(), p);
    for (const AnimatorLayer& layer : controller->Layers()) {
        // A list is added even for a state without behaviours, because Call looks copies up by the
        // compiled layer and state indices.
        auto& states = m_behaviours.emplace_back();
        for (const AnimatorState& state : layer.m_states) {
            auto& copies = states.emplace_back();
            for (const auto& b : state.m_behaviours) {
                if (!b) continue;
                // Each animator runs its own copies, so data kept in a behaviour is not shared
                // through the controller.
                if (auto copy = CopyBehaviour(*b)) copies.push_back(std::move(copy));
            }
        }
    }
    ResetState();
}

// Returns parameters and layers to their defaults but keeps the compiled tables and behaviour
// copies. Raising the generation stops an update that is in the middle of a callback.
void Animator::ResetState() {
    ++m_generation;
    m_parameters.assign(m_compiled.parameters.size(), {});
    for (std::size_t p = 0; p < m_parameters.size(); ++p) {
        const AnimatorParameter& def = m_compiled.parameters[p];
        // Triggers start cleared; only a Bool takes the authored default.
        m_parameters[p] = {def.m_defaultFloat, def.m_defaultInt, def.m_type == AnimatorParameterType::Bool && def.m_defaultBool};
    }
    m_layers.assign(m_compiled.layers.size(), {});
    for (std::size_t l = 0; l < m_layers.size(); ++l) {
        const int entry = m_compiled.layers[l].defaultState;
        m_layers[l].current.state = entry;
        // The default state is entered through a jump, so its OnStateEnter comes from the next
        // update. Until then it is not marked as entered, and a Play that replaces this jump
        // causes no OnStateExit for it.
        if (entry >= 0) m_layers[l].pending = Jump{entry, 0.0f};
    }
}

// Finds a value slot by name and type, or logs a warning and returns null. The compiled index also
// addresses m_parameters. The pointer is good only until the next bind or reset.
Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type, const char* call) {
    EnsureBound();
    for (std::size_t p = 0; p < m_compiled.parameters.size(); ++p) {
        const AnimatorParameter& def = m_compiled.parameters[p];
        if (def.m_name != name) continue;
        if (def.m_type == type) return &m_parameters[p];
        Debug::LogWarning("Animator on '{}': {}('{}'): the parameter is of another type", GetGameObject().Path(), call, name);
        return nullptr;
    }
    Debug::LogWarning("Animator on '{}': {}('{}'): no such parameter", GetGameObject().Path(), call, name);
    return nullptr;
}

// The trigger stays set until a transition that tests it fires, or until ResetTrigger or a reset
// clears it.
void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = Find(name, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}

bool Animator::GetBool(std::string_view name) {
    const Parameter* p = Find(name, AnimatorParameterType::Bool, "GetBool");
    return p != nullptr && p->b;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* p = Find(name, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}

int Animator::GetInteger(std::string_view name) {
    const Parameter* p = Find(name, AnimatorParameterType::Int, "GetInteger");
    return p != nullptr ? p->i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = Find(name, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}

float Animator::GetFloat(std::string_view name) {
    const Parameter* p = Find(name, AnimatorParameterType::Float, "GetFloat");
    return p != nullptr ? p->f : 0.0f;
}

bool Animator::LayerValid(int layer, const char* call) {
    EnsureBound();
    if (layer >= 0 && layer < static_cast<int>(m_layers.size())) return true;
    Debug::LogWarning("Animator on '{}': {}: no layer {}", GetGameObject().Path(), call, layer);
    return false;
}

// Only records the jump; the state changes in the layer's next update, and until then the state
// info still describes the old one. A second call before that replaces the first.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!LayerValid(layer, "Play")) return;
    const auto& states = m_compiled.layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t s = 0; s < states.size(); ++s) {
        if (states[s].name == stateName) {
            m_layers[static_cast<std::size_t>(layer)].pending = Jump{static_cast<int>(s), normalizedTime};
            return;
        }
    }
    Debug::LogWarning("Animator on '{}': Play: no state named '{}' in layer {}", GetGameObject().Path(), stateName, layer);
}

int Animator::LayerCount() {
    EnsureBound();
    return static_cast<int>(m_layers.size());
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    if (!LayerValid(layer, "GetCurrentAnimatorStateInfo")) return {};
    return InfoOf(layer, m_layers[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
    if (!LayerValid(layer, "GetNextAnimatorStateInfo")) return {};
    const LayerRun& run = m_layers[static_cast<std::size_t>(layer)];
    // run.next keeps old data after a transition ends, so the transition index decides whether it
    // counts.
    return run.transition >= 0 ? InfoOf(layer, run.next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) {
    return LayerValid(layer, "IsInTransition") && m_layers[static_cast<std::size_t>(layer)].transition >= 0;
}

// The pointers are not owned by the caller and hold only until the next bind.
std::vector<StateMachineBehaviour*> Animator::Behaviours() {
    EnsureBound();
    std::vector<StateMachineBehaviour*> out;
    for (const auto& layer : m_behaviours) {
        for (const auto& state : layer) {
            for (const auto& b : state) out.push_back(b.get());
        }
    }
    return out;
}

double Animator::StateLength(int layer, int state) const {
    const AnimationClip* clip = m_compiled.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].clip.Get();
    const double length = clip != nullptr ? clip->Length() : 0.0;
    // A state without a clip, or with an empty one, counts as one second long. This keeps the
    // division in Advance valid and lets exit times work there.
    return length > 0.0 ? length : 1.0;
}

AnimatorStateInfo Animator::InfoOf(int layer, const Playing& p) const {
    if (p.state < 0) return {};
    const auto& state = m_compiled.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(p.state)];
    const AnimationClip* clip = state.clip.Get();
    return {state.name, static_cast<float>(p.normalized), static_cast<float>(StateLength(layer, p.state)), state.speed,
            clip != nullptr && clip->IsLooping(), SpeedMultiplier(state)};
}

float Animator::SpeedMultiplier(const CompiledAnimator::State& state) const {
    return state.speedParameter >= 0 ? m_parameters[static_cast<std::size_t>(state.speedParameter)].f : 1.0f;
}

void Animator::Evaluate(float deltaTime) {
    if (!EnsureBound() || !m_sampler) return;
    // The animator's speed also scales transition progress; a state's own speed affects only that
    // state's time.
    const float dt = deltaTime * m_speed;
    for (int l = 0; l < static_cast<int>(m_layers.size()); ++l) {
        // False means a callback rebound, reset or disabled the animator, so the layer data may be
        // gone and sampling is skipped too.
        if (!EvaluateLayer(l, dt)) return;
    }
    // Sampling starts after the state machines of all layers have moved. Layers are written in
    // order, so a later layer overwrites properties it shares with an earlier one.
    for (int l = 0; l < static_cast<int>(m_layers.size()); ++l) SampleLayer(l);
}

// Calls one callback on the state's behaviours. After a false result the caller must return
// without touching references into m_layers or m_compiled.
bool Animator::Call(int layer, const Playing& p,
                    void (StateMachineBehaviour::*callback)(Animator&, const AnimatorStateInfo&, int)) {
    const unsigned generation = m_generation;
    // A copy of the list: a callback may rebind and so replace it.
    const BehaviourList behaviours = m_behaviours[static_cast<std::size_t>(layer)][static_cast<std::size_t>(p.state)];
    if (behaviours.empty()) return true;
    const AnimatorStateInfo info = InfoOf(layer, p);
    for (const auto& b : behaviours) {
        ((*b).*callback)(*this, info, layer);
        if (generation != m_generation || !IsActiveAndEnabled() || IsDestroying()) return false;
    }
    return true;
}

// Normalized time counts clip lengths and keeps growing past 1. For example, 0.1 s at speed 2 on a
// 0.5 s clip adds 0.4. A state entered in this update stays at its start, so that its first frame
// is shown.
void Animator::Advance(int layer, Playing& p, float deltaTime) {
    p.previous = p.normalized;
    if (p.fresh) return;
    const auto& state = m_compiled.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(p.state)];
    p.normalized += deltaTime * state.speed * SpeedMultiplier(state) / StateLength(layer, p.state);
}

// The exit time and the conditions must hold in the same update. If a condition fails as the exit
// time is passed, an exit time below 1 gets another chance in the next loop.
bool Animator::Passes(const CompiledAnimator::Transition& t, const Playing& source) const {
    if (t.hasExitTime) {
        // Reached in this update: (previous, normalized], or just the start for a state entered now.
        const double lo = source.previous;
        const double hi = source.normalized;
        double mark = t.exitTime;
        // An exit time below 1 recurs in each loop, so the latest mark not beyond the current time
        // is tested. With exit time 0.75 and time going from 1.6 to 1.8, floor(1.05) gives 1 loop
        // and the mark 1.75, which passes. An exit time of 1 or more is a single mark.
        if (t.exitTime < 1.0f) {
            const double loops = std::floor(hi - t.exitTime);
            if (loops < 0.0) return false;
            mark = t.exitTime + loops;
        }
        // The start of the interval is excluded because the previous update already tested it; a
        // fresh state has had no such test.
        if (mark > hi || mark < lo || (mark == lo && !source.fresh)) return false;
    }
    for (const auto& c : t.conditions) {
        const Parameter& p = m_parameters[static_cast<std::size_t>(c.parameter)];
        const float value = c.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = p.b; break;
            case AnimatorConditionMode::IfNot: holds = !p.b; break;
            case AnimatorConditionMode::Greater: holds = value > c.threshold; break;
            case AnimatorConditionMode::Less: holds = value < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = value == c.threshold; break;
            case AnimatorConditionMode::NotEqual: holds = value != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Any-state transitions come before the state's own, and within each list the first that passes
// wins. The current state must be valid.
int Animator::FindTransition(int layer) const {
    const auto& compiled = m_compiled.layers[static_cast<std::size_t>(layer)];
    const Playing& current = m_layers[static_cast<std::size_t>(layer)].current;
    for (int t : compiled.anyState) {
        const auto& tr = compiled.transitions[static_cast<std::size_t>(t)];
        if (!tr.canTransitionToSelf && tr.to == current.state) continue;
        if (Passes(tr, current)) return t;
    }
    for (int t : compiled.byState[static_cast<std::size_t>(current.state)]) {
        if (Passes(compiled.transitions[static_cast<std::size_t>(t)], current)) return t;
    }
    return -1;
}

// Starts a transition, or completes it at once when its duration is zero. In both cases the target
// enters before the source exits.
bool Animator::Fire(int layer, int transition) {
    const auto& tr = m_compiled.layers[static_cast<std::size_t>(layer)].transitions[static_cast<std::size_t>(transition)];
    for (const auto& c : tr.conditions) {
        // Parameters are shared by the layers, so a trigger used here no longer passes in later
        // layers. Clearing comes before the callbacks, so a trigger set in OnStateEnter survives.
        if (c.type == AnimatorParameterType::Trigger) m_parameters[static_cast<std::size_t>(c.parameter)].b = false;
    }
    LayerRun& run = m_layers[static_cast<std::size_t>(layer)];
    run.transition = transition;
    run.elapsed = 0.0;
    // A duration that is not fixed is a fraction of the source state's length: 0.25 of a 2 s clip
    // gives 0.5 s.
    run.duration = tr.hasFixedDuration ? tr.duration : tr.duration * StateLength(layer, run.current.state);
    run.next = {tr.to, tr.offset, tr.offset, true, true};
    if (!Call(layer, run.next, &StateMachineBehaviour::OnStateEnter)) return false;
    if (run.duration > 0.0) return true;
    const Playing source = run.current;
    run.current = run.next;
    run.transition = -1;
    return Call(layer, source, &StateMachineBehaviour::OnStateExit);
}

bool Animator::EvaluateLayer(int layer, float deltaTime) {
    LayerRun& run = m_layers[static_cast<std::size_t>(layer)];
    // Fresh marks a state entered in this very update, so the marks of the last update go first.
    run.current.fresh = false;
    run.next.fresh = false;

    // 1. A jump: what plays exits, the target enters.
    if (run.pending) {
        const Jump jump = *run.pending;
        run.pending.reset();
        // Copies are taken because the run is switched to the target before the exit callbacks,
        // which therefore already see the new current state.
        const Playing current = run.current;
        const Playing next = run.next;
        const bool wasTransition = run.transition >= 0;
        run.transition = -1;
        run.current = {jump.state, jump.normalizedTime, jump.normalizedTime, true, true};
        // Unlike a transition, a jump exits what was playing, including a half-blended next state,
        // before the target enters.
        if (current.entered && !Call(layer, current, &StateMachineBehaviour::OnStateExit)) return false;
        if (wasTransition && !Call(layer, next, &StateMachineBehaviour::OnStateExit)) return false;
        if (!Call(layer, run.current, &StateMachineBehaviour::OnStateEnter)) return false;
    }
    if (run.current.state < 0) return true;

    // 2. Time.
    Advance(layer, run.current, deltaTime);
    if (run.transition >= 0) Advance(layer, run.next, deltaTime);

    // 3. A transition in progress.
    if (run.transition >= 0) {
        run.elapsed += deltaTime;
        if (run.elapsed >= run.duration) {
            const Playing source = run.current;
            // The target keeps the time it gained during the blend and does not enter again.
            run.current = run.next;
            run.transition = -1;
            if (!Call(layer, source, &StateMachineBehaviour::OnStateExit)) return false;
        }
    }

    // 4. A new transition.
    if (run.transition < 0) {
        const int t = FindTransition(layer);
        if (t >= 0 && !Fire(layer, t)) return false;
    }

    // 5. Updates of states that were playing before this update.
    if (!run.current.fresh && !Call(layer, run.current, &StateMachineBehaviour::OnStateUpdate)) return false;
    if (run.transition >= 0 && !run.next.fresh && !Call(layer, run.next, &StateMachineBehaviour::OnStateUpdate)) {
        return false;
    }
    return true;
}

// Blends the current and next states into one pose, then sends their events. With 0.1 s elapsed of
// 0.4 s, the weights are 0.75 and 0.25.
void Animator::SampleLayer(int layer) {
    const LayerRun& run = m_layers[static_cast<std::size_t>(layer)];
    if (run.current.state < 0) return;
    const auto& states = m_compiled.layers[static_cast<std::size_t>(layer)].states;
    const float blend = run.transition >= 0 && run.duration > 0.0
                            ? static_cast<float>(std::min(run.elapsed / run.duration, 1.0))
                            : 0.0f;
    struct Part {
        const Playing* playing;
        float weight;
    };
    const Part parts[2] = {{&run.current, 1.0f - blend}, {run.transition >= 0 ? &run.next : nullptr, blend}};
    for (const Part& part : parts) {
        if (part.playing == nullptr) continue;
        if (const AnimationClip* clip = states[static_cast<std::size_t>(part.playing->state)].clip.Get()) {
            // Normalized time goes back to playback seconds; the clip's wrap mode is applied by
            // the sampler.
            m_sampler->Add(*clip, part.playing->normalized * StateLength(layer, part.playing->state), part.weight);
        }
    }
    // Apply comes after both parts are added, so shared properties get the weighted mean, and
    // before the events, so receivers see the new pose.
    m_sampler->Apply();
    for (const Part& part : parts) {
        if (part.playing == nullptr) continue;
        if (const AnimationClip* clip = states[static_cast<std::size_t>(part.playing->state)].clip.Get()) {
            const double length = StateLength(layer, part.playing->state);
            // Events fire whatever the blend weight. The start point counts only for a fresh
            // state, so an event at time 0 is sent on entry and not again in the next update.
            m_sampler->FireEvents(*clip, part.playing->previous * length, part.playing->normalized * length,
                                  part.playing->fresh);
        }
    }
}

}  // namespace Engine
