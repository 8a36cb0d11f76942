#pragma once
// Runs an AnimatorController on its object: parameters, one state machine per layer, the
// states' clips sampled through ClipSampler, and the states' behaviours. Main thread only.
//
// When:
//   - Each enabled Animator owns a FrameStep::Animation hook (after LateUpdate), registered in
//     OnEnable and dropped in OnDisable; animators update in the order they were enabled. An
//     animator update advances by Time::DeltaTime() * Speed().
//   - Setters (SetTrigger, SetBool...) and Play only record; the next animator update acts on
//     them. Set in Update or LateUpdate, that is the same frame's Animation step; set later in
//     a frame (tweens, render), the next frame's.
//   - A trigger stays set until a transition that tests it fires (which clears it) or
//     ResetTrigger; a rebind or re-enable clears it too.
//   - Binding (Awake, SetRuntimeAnimatorController, or the first call that needs it) sets the
//     parameters to their defaults, each layer to its default state (reported by the state
//     info at once, entered at the first update) and makes this animator's behaviour copies.
//     OnEnable after an OnDisable resets parameters and states the same way (the behaviour
//     copies are kept). Disabling calls no behaviour.
//
// One animator update, per layer in order, then the clips:
//   1. A pending Play(state) or the first entry: OnStateExit of the playing state(s), then the
//      state is entered at the given normalised time: OnStateEnter.
//   2. Each playing state not entered in this update advances its normalised time by
//      dt * state speed * multiplier / length (length: the clip's, 1 s without a clip; the
//      multiplier: the value of the state's speed parameter now, 1 without one).
//   3. A transition in progress advances; when its duration is over, OnStateExit of the source
//      and the destination becomes current.
//   4. With no transition in progress, the first transition that passes fires (Any State ones
//      first, then the current state's, each in list order): its triggers are cleared, the
//      destination is entered at the transition's offset (OnStateEnter). A transition with no
//      duration completes at once (OnStateExit of the source, after the destination's enter).
//      A transition passes when its conditions all hold and, with an exit time, the source's
//      normalised time reached the exit time in this update. Transitions are not interrupted.
//   5. OnStateUpdate of the current state, then of the destination during a transition; a
//      state entered in this update gets none.
//   6. The layer's clips are written (during a transition the two states' values blend by the
//      transition's progress), then their events are sent. Later layers write over earlier ones.
//
// Each behaviour call is made with the state's info; if a call disables or rebinds the
// animator, the rest of the update is skipped.

#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/animation/StateMachineBehaviour.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Runtime.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;  // whole loops and the fraction of the current one
    float length = 0.0f;          // seconds
    float speed = 1.0f;           // the state's
    bool loop = false;            // its clip loops
    float speedMultiplier = 1.0f; // its speed parameter's value, 1 without one

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Component {
public:
    Animator() = default;

    AnimatorController* RuntimeAnimatorController() const { return m_controller.Get(); }
    // Binds the controller (see the top of the file); null unbinds.
    void SetRuntimeAnimatorController(AnimatorController* controller);

    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

    // Unknown names and parameters of another type are logged as warnings and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);

    // Jumps to the state at the next animator update, cancelling a transition in progress.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);

    int LayerCount();
    // The state playing (the source during a transition); empty info for a layer out of range.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    // The destination during a transition; empty info otherwise.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);

    // This animator's behaviour copies, every state of every layer, in controller order: what a
    // container injects. Valid until the controller is rebound.
    std::vector<StateMachineBehaviour*> Behaviours();
    template <class T>
    std::vector<T*> GetBehaviours();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend bool RegisterAnimator();

    struct Playing {
        int state = -1;
        double normalized = 0.0;
        double previous = 0.0;  // before this update's advance
        bool entered = false;   // OnStateEnter was called
        bool fresh = false;     // entered in this update
    };
    struct Jump {
        int state = -1;
        float normalizedTime = 0.0f;
    };
    struct LayerRun {
        Playing current;
        Playing next;          // the destination while `transition` >= 0
        int transition = -1;   // index in the compiled layer's transitions
        double elapsed = 0.0;  // seconds into the transition
        double duration = 0.0;
        std::optional<Jump> pending;
    };
    struct Parameter {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    using BehaviourList = std::vector<std::shared_ptr<StateMachineBehaviour>>;

    bool EnsureBound();
    void Bind();
    void ResetState();
    void Evaluate(float deltaTime);
    bool EvaluateLayer(int layer, float deltaTime);  // false: the update was cut short
    void SampleLayer(int layer);
    void Advance(int layer, Playing& p, float deltaTime);
    int FindTransition(int layer) const;
    bool Passes(const CompiledAnimator::Transition& t, const Playing& source) const;
    bool Fire(int layer, int transition);
    bool Call(int layer, const Playing& p, void (StateMachineBehaviour::*callback)(Animator&, const AnimatorStateInfo&, int));
    AnimatorStateInfo InfoOf(int layer, const Playing& p) const;
    double StateLength(int layer, int state) const;
    float SpeedMultiplier(const CompiledAnimator::State& state) const;
    Parameter* Find(std::string_view name, AnimatorParameterType type, const char* call);
    bool LayerValid(int layer, const char* call);

    Handle<AnimatorController> m_controller;
    float m_speed = 1.0f;

    Handle<AnimatorController> m_bound;  // what the state below was built from
    bool m_isBound = false;
    CompiledAnimator m_compiled;
    std::vector<Parameter> m_parameters;
    std::vector<LayerRun> m_layers;
    std::vector<std::vector<BehaviourList>> m_behaviours;  // [layer][state]
    std::optional<ClipSampler> m_sampler;
    FrameHook m_hook;
    unsigned m_generation = 0;  // changes on every bind and reset, so a callback's rebind is seen
    bool m_disabledOnce = false;
};

template <class T>
std::vector<T*> Animator::GetBehaviours() {
    std::vector<T*> out;
    for (StateMachineBehaviour* b : Behaviours()) {
        if (T* t = dynamic_cast<T*>(b)) out.push_back(t);
    }
    return out;
}

}  // namespace Engine
