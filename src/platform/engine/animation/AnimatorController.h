#pragma once
// An animator controller (asset): parameters and layers, each layer a state machine of
// states (a clip, a speed, behaviours) and transitions between them. Animator runs it.
// Main thread only.
//
// Content form, through the type registry:
//   { "schema": 1, "kind": "asset", "type": "AnimatorController", "fields": {
//       "m_parameters": [ { "m_name": "Show", "m_type": "Trigger" },
//                         { "m_name": "Level", "m_type": "Int", "m_defaultInt": 1 } ],
//       "m_layers": [ { "m_name": "Base", "m_defaultState": "Hidden",
//           "m_states": [ { "m_name": "Hidden" },
//                         { "m_name": "Shown", "m_clip": { "guid": "<32 hex digits>" }, "m_speed": 1,
//                           "m_speedParameter": "ShowSpeed",
//                           "m_behaviours": [ { "type": "PraiseOut", "fields": { ... } } ] } ],
//           "m_transitions": [
//               { "m_from": "Any State", "m_to": "Shown",
//                 "m_conditions": [ { "m_mode": "If", "m_parameter": "Show" } ] },
//               { "m_from": "Shown", "m_to": "Hidden", "m_hasExitTime": true, "m_exitTime": 1,
//                 "m_duration": 0.1 } ] } ] } }
//
// Names are checked when an Animator binds the controller (and by Validate): a transition
// or condition that names nothing known is dropped with a logged error; the rest runs.

#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/StateMachineBehaviour.h"
#include "platform/object/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// If/IfNot: bools and triggers. Greater/Less/Equals/NotEqual: ints and floats, against m_threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string m_name;
    AnimatorParameterType m_type = AnimatorParameterType::Float;
    float m_defaultFloat = 0.0f;
    int m_defaultInt = 0;
    bool m_defaultBool = false;  // bools only; triggers start unset
};

struct AnimatorCondition {
    AnimatorConditionMode m_mode = AnimatorConditionMode::If;
    std::string m_parameter;
    float m_threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr std::string_view kAnyState = "Any State";

    std::string m_from;  // a state of the layer, or "Any State"
    std::string m_to;
    std::vector<AnimatorCondition> m_conditions;  // all must hold
    bool m_hasExitTime = false;
    // The source state's normalised time from which the transition may fire; below 1 it may
    // fire in any loop of the state, from 1 on only once.
    float m_exitTime = 1.0f;
    float m_duration = 0.0f;
    bool m_hasFixedDuration = true;  // m_duration in seconds, else in lengths of the source state
    float m_offset = 0.0f;           // normalised time at which the destination starts
    bool m_canTransitionToSelf = true;  // Any State transitions into the current state

    // Adds a condition; returns the transition, so conditions chain.
    AnimatorTransition& When(AnimatorConditionMode mode, std::string parameter, float threshold = 0.0f);
};

struct AnimatorState {
    std::string m_name;
    Handle<AnimationClip> m_clip;  // none: the state lasts 1 second and animates nothing
    float m_speed = 1.0f;
    std::vector<std::shared_ptr<StateMachineBehaviour>> m_behaviours;
    // A float parameter whose value multiplies m_speed while the state plays; empty: none.
    std::string m_speedParameter;

    template <class T>
    T& AddBehaviour() {
        auto behaviour = std::make_shared<T>();
        T& raw = *behaviour;
        m_behaviours.push_back(std::move(behaviour));
        return raw;
    }
};

struct AnimatorLayer {
    std::string m_name;
    std::string m_defaultState;  // empty: the first state
    std::vector<AnimatorState> m_states;
    // Any State transitions are tried first, then the current state's, each in list order.
    std::vector<AnimatorTransition> m_transitions;

    // The returned reference is valid until the next state or transition is added.
    AnimatorState& AddState(std::string name, AnimationClip* clip = nullptr);
    AnimatorTransition& AddTransition(std::string from, std::string to);
};

// The controller with names resolved to indices: what an Animator runs. Self-contained, so
// editing the controller later changes nothing until an Animator binds it again.
struct CompiledAnimator {
    struct Condition {
        int parameter = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        int to = 0;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float duration = 0.0f;
        bool hasFixedDuration = true;
        float offset = 0.0f;
        bool canTransitionToSelf = true;
        std::vector<Condition> conditions;
    };
    struct State {
        std::string name;
        Handle<AnimationClip> clip;
        float speed = 1.0f;
        int speedParameter = -1;  // index in `parameters`; -1: no multiplier
    };
    struct Layer {
        int defaultState = -1;  // -1: the layer has no states
        std::vector<State> states;
        std::vector<Transition> transitions;
        std::vector<int> anyState;             // indices in `transitions`
        std::vector<std::vector<int>> byState;  // per state, indices in `transitions`
    };
    std::vector<AnimatorParameter> parameters;
    std::vector<Layer> layers;
};

class AnimatorController : public Object {
public:
    AnimatorController() = default;

    std::vector<AnimatorParameter>& Parameters() { return m_parameters; }
    const std::vector<AnimatorParameter>& Parameters() const { return m_parameters; }
    std::vector<AnimatorLayer>& Layers() { return m_layers; }
    const std::vector<AnimatorLayer>& Layers() const { return m_layers; }

    // The returned references are valid until the next parameter or layer is added.
    AnimatorParameter& AddParameter(std::string name, AnimatorParameterType type);
    AnimatorLayer& AddLayer(std::string name);

    // Resolves names; each problem (naming the controller and the field) is appended, and
    // what it concerns left out.
    CompiledAnimator Compile(std::vector<std::string>& problems) const;
    // Every problem Compile would report; empty when all is well.
    std::vector<std::string> Validate() const;

private:
    friend bool RegisterAnimatorController();

    std::vector<AnimatorParameter> m_parameters;
    std::vector<AnimatorLayer> m_layers;
};

// A new object of the behaviour's registered class with every registered field copied
// (records and pointers deeply, references to engine objects kept). Null, with a logged
// error, when the class is not registered.
std::shared_ptr<StateMachineBehaviour> CopyBehaviour(const StateMachineBehaviour& behaviour);

}  // namespace Engine
