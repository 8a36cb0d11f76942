/*
 * Builds animator controllers from code or content and compiles them into the index form that an
 * Animator runs. The Add methods and When only append to the authored lists and check nothing.
 * Compile then reads those lists in dependency order, parameters first, then each layer's states,
 * then its transitions, so a name is looked up once everything it may refer to is in place. What
 * can't be resolved is added to the problem list and left out or replaced by a default, and
 * compiling goes on. Behaviours are not part of the compiled form; CopyBehaviour clones them one
 * at a time through the type registry.
 */
#include "platform/engine/animation/AnimatorController.h"

#include "platform/engine/content/ObjectCopier.h"

#include "platform/data/Debug.h"
#include "platform/reflect/TypeRegistry.h"

#include <typeindex>
#include <utility>

namespace Engine {

// The registrations are joined by &&, so the first that yields false ends the chain and the types
// after it stay unregistered. The numbers must equal the enumerators' values (NotEqual is the
// sixth enumerator, hence 5), so reordering an enum means editing its table too.
// StateMachineBehaviour is registered without fields so that derived classes can name it as their
// base.
bool RegisterAnimatorController() {
    return Reflect::RegisterEnum<AnimatorParameterType>("AnimatorParameterType",
                                                        {{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}}) &&
           Reflect::RegisterEnum<AnimatorConditionMode>(
               "AnimatorConditionMode",
               {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}}) &&
           Reflect::Register<StateMachineBehaviour>("StateMachineBehaviour") &&
           Reflect::Register<AnimatorParameter>("AnimatorParameter")
               .Field("m_name", &AnimatorParameter::m_name)
               .Field("m_type", &AnimatorParameter::m_type)
               .Field("m_defaultFloat", &AnimatorParameter::m_defaultFloat)
               .Field("m_defaultInt", &AnimatorParameter::m_defaultInt)
               .Field("m_defaultBool", &AnimatorParameter::m_defaultBool) &&
           Reflect::Register<AnimatorCondition>("AnimatorCondition")
               .Field("m_mode", &AnimatorCondition::m_mode)
               .Field("m_parameter", &AnimatorCondition::m_parameter)
               .Field("m_threshold", &AnimatorCondition::m_threshold) &&
           Reflect::Register<AnimatorTransition>("AnimatorTransition")
               .Field("m_from", &AnimatorTransition::m_from)
               .Field("m_to", &AnimatorTransition::m_to)
               .Field("m_conditions", &AnimatorTransition::m_conditions)
               .Field("m_hasExitTime", &AnimatorTransition::m_hasExitTime)
               .Field("m_exitTime", &AnimatorTransition::m_exitTime)
               .Field("m_duration", &AnimatorTransition::m_duration)
               .Field("m_hasFixedDuration", &AnimatorTransition::m_hasFixedDuration)
               .Field("m_offset", &AnimatorTransition::m_offset)
               .Field("m_canTransitionToSelf", &AnimatorTransition::m_canTransitionToSelf) &&
           Reflect::Register<AnimatorState>("AnimatorState")
               .Field("m_name", &AnimatorState::m_name)
               .Field("m_clip", &AnimatorState::m_clip)
               .Field("m_speed", &AnimatorState::m_speed)
               .Field("m_speedParameter", &AnimatorState::m_speedParameter)
               .Field("m_behaviours", &AnimatorState::m_behaviours) &&
           Reflect::Register<AnimatorLayer>("AnimatorLayer")
               .Field("m_name", &AnimatorLayer::m_name)
               .Field("m_defaultState", &AnimatorLayer::m_defaultState)
               .Field("m_states", &AnimatorLayer::m_states)
               .Field("m_transitions", &AnimatorLayer::m_transitions) &&
           Reflect::Register<AnimatorController>("AnimatorController")
               .Field("m_parameters", &AnimatorController::m_parameters)
               .Field("m_layers", &AnimatorController::m_layers);
}

namespace {
// Exists for its initialiser, which registers the types during static initialisation. The order
// against initialisers in other source files is not defined, so those must not rely on these types
// being registered.
const bool registered = RegisterAnimatorController();
}  // namespace

AnimatorTransition& AnimatorTransition::When(AnimatorConditionMode mode, std::string parameter, float threshold) {
    m_conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
}

AnimatorState& AnimatorLayer::AddState(std::string name, AnimationClip* clip) {
    // The values go to the members by position: name, clip, speed 1, no behaviours.
    // m_speedParameter follows them in the struct and keeps its empty default; a member inserted
    // among the first four would shift these values.
    m_states.push_back({std::move(name), clip, 1.0f, {}});
    return m_states.back();
}

// The names are stored as text, so a transition may be added before the states it names. The
// caller must then set an exit time or add a condition, or Compile drops the transition.
AnimatorTransition& AnimatorLayer::AddTransition(std::string from, std::string to) {
    AnimatorTransition t;
    t.m_from = std::move(from);
    t.m_to = std::move(to);
    m_transitions.push_back(std::move(t));
    return m_transitions.back();
}

// A repeated name is accepted here; Compile reports it and keeps the first. The default value is
// set by the caller through the returned reference.
AnimatorParameter& AnimatorController::AddParameter(std::string name, AnimatorParameterType type) {
    AnimatorParameter p;
    p.m_name = std::move(name);
    p.m_type = type;
    m_parameters.push_back(std::move(p));
    return m_parameters.back();
}

AnimatorLayer& AnimatorController::AddLayer(std::string name) {
    // The default state starts empty, which makes Compile choose the layer's first state.
    m_layers.push_back({std::move(name), {}, {}, {}});
    return m_layers.back();
}

namespace {

// Both sides say whether they deal in flags, and the pair fits when they agree. If with Bool
// compares true with true and Greater with Int compares false with false, so both fit; If with Int
// compares true with false and does not.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    return (mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot) == flag;
}

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "a float";
        case AnimatorParameterType::Int: return "an int";
        case AnimatorParameterType::Bool: return "a bool";
        case AnimatorParameterType::Trigger: return "a trigger";
    }
    // Reached only by a value outside the enumerators. With no default label in the switch, a
    // compiler can warn when a new enumerator has no case.
    return "?";
}

}  // namespace

CompiledAnimator AnimatorController::Compile(std::vector<std::string>& problems) const {
    const std::string owner = "AnimatorController '" + Name() + "': ";
    // A finished message reads like "AnimatorController 'Door': m_layers[0].m_transitions[2].m_to:
    // no state named 'Open'". The indices are those of the authored lists, so they can be found in
    // the content.
    auto problem = [&](const std::string& field, const std::string& what) { problems.push_back(owner + field + ": " + what); };

    CompiledAnimator out;
    for (std::size_t p = 0; p < m_parameters.size(); ++p) {
        const std::string field = "m_parameters[" + std::to_string(p) + "]";
        bool duplicate = false;
        for (const auto& earlier : out.parameters) duplicate = duplicate || earlier.m_name == m_parameters[p].m_name;
        if (duplicate) {
            problem(field, "a second parameter named '" + m_parameters[p].m_name + "' (the first is used)");
            // Skipping a duplicate shifts the later indices: authored A, A, B becomes A, B, so B
            // has compiled index 1 but is reported as m_parameters[2]. Compiled indices must
            // therefore come from findParameter, not from the authored position.
            continue;
        }
        out.parameters.push_back(m_parameters[p]);
    }
    auto findParameter = [&](const std::string& name) {
        for (std::size_t p = 0; p < out.parameters.size(); ++p) {
            if (out.parameters[p].m_name == name) return static_cast<int>(p);
        }
        return -1;
    };

    if (m_layers.empty()) problems.push_back(owner + "has no layers");
    for (std::size_t l = 0; l < m_layers.size(); ++l) {
        const AnimatorLayer& layer = m_layers[l];
        const std::string at = "m_layers[" + std::to_string(l) + "]";
        // This reference and the lambda that captures it hold for one pass of the loop only, since
        // the next emplace_back may move the layers.
        CompiledAnimator::Layer& compiled = out.layers.emplace_back();
        // Searches the states compiled so far. Inside the state loop that means the earlier ones,
        // which is how a duplicate is noticed; after the loop it means the whole layer.
        auto findState = [&](const std::string& name) {
            for (std::size_t s = 0; s < compiled.states.size(); ++s) {
                if (compiled.states[s].name == name) return static_cast<int>(s);
            }
            return -1;
        };
        for (std::size_t s = 0; s < layer.m_states.size(); ++s) {
            const AnimatorState& state = layer.m_states[s];
            // Unlike a duplicate parameter, a duplicate state is still compiled, so a state's
            // compiled index stays equal to its authored one. findState returns the first match,
            // so the second can't be reached by name.
            if (findState(state.m_name) >= 0) {
                problem(at + ".m_states[" + std::to_string(s) + "]",
                        "a second state named '" + state.m_name + "' (transitions name the first)");
            }
            for (std::size_t b = 0; b < state.m_behaviours.size(); ++b) {
                if (!state.m_behaviours[b]) {
                    problem(at + ".m_states[" + std::to_string(s) + "].m_behaviours[" + std::to_string(b) + "]",
                            "null (no behaviour)");
                }
            }
            int speedParameter = -1;
            if (!state.m_speedParameter.empty()) {
                speedParameter = findParameter(state.m_speedParameter);
                if (speedParameter < 0 || out.parameters[static_cast<std::size_t>(speedParameter)].m_type !=
                                              AnimatorParameterType::Float) {
                    // A missing parameter and one of another type end the same way: the state is
                    // kept with index -1 and plays at its own speed.
                    problem(at + ".m_states[" + std::to_string(s) + "].m_speedParameter",
                            "no float parameter named '" + state.m_speedParameter + "' (the state keeps its speed)");
                    speedParameter = -1;
                }
            }
            compiled.states.push_back({state.m_name, state.m_clip, state.m_speed, speedParameter});
        }
        // Without states defaultState stays -1, and no transition of the layer survives below
        // because no destination can be found.
        if (compiled.states.empty()) {
            problem(at, "has no states");
        } else if (layer.m_defaultState.empty()) {
            compiled.defaultState = 0;
        } else {
            compiled.defaultState = findState(layer.m_defaultState);
            if (compiled.defaultState < 0) {
                problem(at + ".m_defaultState", "no state named '" + layer.m_defaultState + "' (the first state is used)");
                compiled.defaultState = 0;
            }
        }
        // Sized once the states are final, so each source index found below has its list.
        compiled.byState.resize(compiled.states.size());

        for (std::size_t t = 0; t < layer.m_transitions.size(); ++t) {
            const AnimatorTransition& tr = layer.m_transitions[t];
            const std::string field = at + ".m_transitions[" + std::to_string(t) + "]";
            const bool fromAny = tr.m_from == AnimatorTransition::kAnyState;
            // -1 stands for both Any State and an unknown name; fromAny tells them apart. The
            // keyword is tested before the lookup, so a state that is itself named "Any State"
            // can't be the source of a transition.
            const int from = fromAny ? -1 : findState(tr.m_from);
            const int to = findState(tr.m_to);
            // Problems clear this flag instead of leaving the loop at once, so one pass reports
            // everything wrong with the transition before it is dropped.
            bool ok = true;
            if (!fromAny && from < 0) {
                problem(field + ".m_from", "no state named '" + tr.m_from + "'");
                ok = false;
            }
            if (to < 0) {
                problem(field + ".m_to", "no state named '" + tr.m_to + "'");
                ok = false;
            }
            if (!tr.m_hasExitTime && tr.m_conditions.empty()) {
                problem(field, "has neither conditions nor an exit time, so it would fire at every update");
                ok = false;
            }
            CompiledAnimator::Transition compiledTransition{to, tr.m_hasExitTime, tr.m_exitTime, tr.m_duration,
                                                            tr.m_hasFixedDuration, tr.m_offset, tr.m_canTransitionToSelf, {}};
            // One unusable condition drops the whole transition. Leaving out just that condition
            // would let the transition fire with fewer tests than were authored.
            for (std::size_t c = 0; c < tr.m_conditions.size(); ++c) {
                const AnimatorCondition& cond = tr.m_conditions[c];
                const std::string condField = field + ".m_conditions[" + std::to_string(c) + "]";
                const int parameter = findParameter(cond.m_parameter);
                if (parameter < 0) {
                    problem(condField + ".m_parameter", "no parameter named '" + cond.m_parameter + "'");
                    ok = false;
                    continue;
                }
                const AnimatorParameterType type = out.parameters[static_cast<std::size_t>(parameter)].m_type;
                if (!ModeFits(cond.m_mode, type)) {
                    problem(condField + ".m_mode", "'" + cond.m_parameter + "' is " + TypeName(type) +
                                                       ", which this mode does not test");
                    ok = false;
                    continue;
                }
                compiledTransition.conditions.push_back({parameter, type, cond.m_mode, cond.m_threshold});
            }
            if (!ok) continue;
            // Counts kept transitions only: if authored transition 0 is dropped, authored
            // transition 1 gets index 0. Both index lists below are filled in authored order,
            // which sets the order in which transitions are tried.
            const int index = static_cast<int>(compiled.transitions.size());
            compiled.transitions.push_back(std::move(compiledTransition));
            if (fromAny) {
                compiled.anyState.push_back(index);
            } else {
                compiled.byState[static_cast<std::size_t>(from)].push_back(index);
            }
        }
    }
    return out;
}

std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    // Runs the full compile and discards its result, so the report can't differ from what binding
    // would find.
    Compile(problems);
    return problems;
}

std::shared_ptr<StateMachineBehaviour> CopyBehaviour(const StateMachineBehaviour& behaviour) {
    // typeid on a reference to a polymorphic class gives the object's real class, so a derived
    // behaviour is looked up under its own registration.
    const Reflect::TypeInfo* info = Reflect::Registry::Get().Find(std::type_index(typeid(behaviour)));
    // dynamic_cast to void yields the start of the complete object, which is what the derived
    // class's record describes; the base part may lie at another address under multiple
    // inheritance. A null info gives a null copy, and info is not touched again.
    std::shared_ptr<void> copy = info != nullptr ? ObjectCopier::CopyRecord(*info, dynamic_cast<const void*>(&behaviour)) : nullptr;
    // Goes back from the complete object to its base part. Null here also covers a class
    // registered without StateMachineBehaviour as its base.
    void* base = copy ? info->UpcastTo(copy.get(), typeid(StateMachineBehaviour)) : nullptr;
    if (base == nullptr) {
        Debug::LogError("Animator: a state behaviour of class {} is not registered (or not as a StateMachineBehaviour); "
                        "register it with Reflect::Register<T>(name).Base<StateMachineBehaviour>()",
                        typeid(behaviour).name());
        return nullptr;
    }
    // Shares ownership with the untyped copy but points at its base part, so the last release
    // destroys the object with the deleter it was made with.
    return std::shared_ptr<StateMachineBehaviour>(copy, static_cast<StateMachineBehaviour*>(base));
}

}  // namespace Engine
