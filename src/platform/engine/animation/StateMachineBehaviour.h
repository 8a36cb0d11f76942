#pragma once
// Code attached to an animator state. A behaviour class is a registered record type, so a
// state's behaviour list is polymorphic in content:
//
//   static const bool registered = Reflect::Register<PraiseOut>("PraiseOut")
//       .Base<Engine::StateMachineBehaviour>()
//       .Field("m_hideDelay", &PraiseOut::m_hideDelay)
//       .Inject("m_signals", &PraiseOut::m_signals);
//
//   "m_behaviours": [ { "type": "PraiseOut", "fields": { "m_hideDelay": 0.2 } } ]
//
// The controller holds the authored ones; each Animator works with its own copies (a new
// object of the registered class with the registered fields copied), made when it binds
// the controller, and lists them in Animator::Behaviours() so a container can inject them.
// The calls (main thread, in the Animation frame step) and their order are in Animator.h.

namespace Engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    StateMachineBehaviour() = default;
    virtual ~StateMachineBehaviour() = default;

    // The animator update that makes the state current (or the destination of a transition).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
    // Each later animator update while the state is current or the destination of a transition.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
    // The animator update in which the state stops playing.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
};

}  // namespace Engine
