#pragma once
// Animator: plays an AnimatorController on its object and the children its tracks name.
//
// Once per frame, in the after-update phase (after every update(), before routines and
// lateUpdate()), each enabled animator advances its state by the frame's scaled time (unscaled
// with AnimatorUpdateMode::UnscaledTime) times `speed`, fires the animation events it passed,
// takes at most one transition, and writes the sampled pose. A disabled animator (or one whose
// object is inactive) keeps its state and time and goes on from there when enabled again.
//
// Transitions: those from any state are tried first, then those of the current state, each in
// file order; the first whose conditions all hold (and whose exit time, if any, the state has
// reached) is taken, and the triggers it tested are reset. A transition from any state never
// restarts the state it would lead to. A transition with a duration cross-fades: both states
// play and their poses blend (a property only one of them animates follows that one).
//
// Events fire once each time the state's time passes them (an event at 0 s fires in the first
// frame the state plays; a looping state fires its events again on every lap). They call the
// operation of that name on every component of the animator's object whose type has it.

#include <set>
#include <string>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/core/after_update_phase.h"
#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {

CC_ENUM(AnimatorUpdateMode, Normal, UnscaledTime)

class Animator : public Component, public AfterUpdateTicker {
public:
    static void describe(TypeBuilder<Animator>& t);

    Ref<AnimatorController> controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;  // multiplies every state's speed; 0 holds the pose

    // Parameters by name. A name the controller lacks, or of another type, is logged as an error
    // and ignored (getters then return false or 0).
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    bool hasParameter(const std::string& name) const;

    // Jumps to a state at its start, dropping any cross-fade.
    void Play(const std::string& stateName);

    // The state playing (the source while cross-fading); empty without a controller.
    std::string currentStateName() const;
    bool IsInState(const std::string& stateName) const { return currentStateName() == stateName; }
    // Seconds into the current state (times its speed) over its clip's length; it goes past 1
    // as the state plays on or loops. 1 for a state without motion.
    float normalizedTime() const;
    bool isInTransition() const { return next_.state >= 0; }

    // Advances by `seconds` of animator time and writes the pose; the after-update phase calls
    // this with the frame time.
    void evaluate(float seconds);

    void onEnable() override;
    void onDisable() override;
    void tickAfterUpdate() override;

private:
    struct ParamValue {
        bool flag = false;
        int integer = 0;
        float number = 0;
    };
    struct Playing {
        int state = -1;
        double time = 0;    // seconds into the state, times the state's speed, not wrapped
        bool fresh = true;  // has not advanced since it was entered
    };
    struct Target {
        std::string path;
        Ref<Transform> transform;
    };

    // Picks up a new or changed controller: defaults and the default state. False when there is
    // nothing to play.
    bool bind() const;
    const AnimatorParameter* parameter(const std::string& name, AnimatorParameterType type,
                                       const char* action, int* index) const;
    void advance(Playing& p, double dt);
    void fireEvent(const AnimationClip& clip, const AnimationEvent& e);
    bool conditionsHold(const AnimatorTransition& t) const;
    bool tryTransitions();
    void applyPose();
    Transform* target(const std::string& path);
    float clipTime(const Playing& p) const;

    // The bound controller and its run-time state; `mutable` so getters can bind lazily.
    mutable Ref<AnimatorController> bound_;
    mutable std::vector<ParamValue> params_;
    mutable Playing current_;
    mutable Playing next_;
    mutable double fadeElapsed_ = 0;
    mutable double fadeDuration_ = 0;
    mutable std::vector<Target> targets_;
    mutable std::set<std::string> reported_;  // faults logged once
};

}  // namespace platform
