/*
 * Runs a state machine and writes sampled clip values to transforms. Each tick goes through
 * evaluate, which binds the controller, advances the playing state or both sides of a cross-fade,
 * fires events, tries transitions when no fade is running, and ends in applyPose. The controller's
 * data is only read; run-time values sit in params_, current_ and next_, with params_ indexed like
 * the controller's parameter list. Event handlers can call back into the animator during a tick,
 * so state and controller are checked again after they run.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"

namespace platform {

namespace {

const char* typeWord(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool: return "a bool";
        case AnimatorParameterType::Int: return "an int";
        case AnimatorParameterType::Float: return "a float";
        case AnimatorParameterType::Trigger: return "a trigger";
    }
    return "?";
}

// Laps of a looping clip whose events one frame may fire; a tiny clip in a long frame would
// otherwise loop for ever.
constexpr long kMaxLapsPerFrame = 64;

}  // namespace

// ---------------------------------------------------------------- binding and parameters

bool Animator::bind() const {
    // Compares the assigned controller with the one last bound, so a swap takes effect at the next
    // call that binds. The second test covers a bound controller that has gone: both references
    // then read null and look equal, but a state index of 0 or more shows that old run-time data
    // still has to be cleared.
    AnimatorController* c = controller.get();
    if (bound_.get() != c || (!c && current_.state >= 0)) {
        bound_ = c;
        params_.clear();
        current_ = {};
        next_ = {};
        targets_.clear();
        reported_.clear();
        if (c) {
            const AnimatorControllerData& d = c->data();
            for (const AnimatorParameter& p : d.parameters) {
                // Each parameter gets all three forms, and its type decides which one is used. The
                // int form drops the fraction, so a default of 2.7 becomes 2.
                ParamValue v;
                v.flag = p.flag;
                v.integer = static_cast<int>(p.number);
                v.number = p.number;
                params_.push_back(v);
            }
            // An out-of-range default is pulled to the nearest state: with 3 states, 7 becomes 2
            // and -1 becomes 0. With no states the index stays -1 and bind returns false.
            if (!d.states.empty()) current_.state = std::clamp(d.defaultState, 0, static_cast<int>(d.states.size()) - 1);
        }
    }
    return c && current_.state >= 0;
}

// Shared lookup of the setters and getters. It binds first, so params_ has an entry for the index
// it gives, and it writes `*index` only on success; a caller may use the index only when the
// result is not null.
const AnimatorParameter* Animator::parameter(const std::string& name, AnimatorParameterType type,
                                             const char* action, int* index) const {
    bind();
    AnimatorController* c = bound_.get();
    const int k = c ? c->data().findParameter(name) : -1;
    if (k < 0) {
        log::error("Animator on '" + gameObject().path() + "': cannot " + action + " '" + name +
                   "': the controller has no such parameter");
        return nullptr;
    }
    const AnimatorParameter& p = c->data().parameters[k];
    if (p.type != type) {
        log::error("Animator on '" + gameObject().path() + "': cannot " + action + " '" + name + "': it is " +
                   typeWord(p.type) + " parameter");
        return nullptr;
    }
    *index = k;
    return &p;
}

void Animator::SetBool(const std::string& name, bool value) {
    int k = 0;
    if (parameter(name, AnimatorParameterType::Bool, "set the bool", &k)) params_[k].flag = value;
}

void Animator::SetInteger(const std::string& name, int value) {
    int k = 0;
    if (parameter(name, AnimatorParameterType::Int, "set the int", &k)) params_[k].integer = value;
}

void Animator::SetFloat(const std::string& name, float value) {
    int k = 0;
    if (parameter(name, AnimatorParameterType::Float, "set the float", &k)) params_[k].number = value;
}

// A trigger uses the same flag as a bool. It stays set until it is reset, a transition that tests
// it as a trigger is taken, or another controller is bound.
void Animator::SetTrigger(const std::string& name) {
    int k = 0;
    if (parameter(name, AnimatorParameterType::Trigger, "set the trigger", &k)) params_[k].flag = true;
}

void Animator::ResetTrigger(const std::string& name) {
    int k = 0;
    if (parameter(name, AnimatorParameterType::Trigger, "reset the trigger", &k)) params_[k].flag = false;
}

bool Animator::GetBool(const std::string& name) const {
    int k = 0;
    return parameter(name, AnimatorParameterType::Bool, "read the bool", &k) ? params_[k].flag : false;
}

int Animator::GetInteger(const std::string& name) const {
    int k = 0;
    return parameter(name, AnimatorParameterType::Int, "read the int", &k) ? params_[k].integer : 0;
}

float Animator::GetFloat(const std::string& name) const {
    int k = 0;
    return parameter(name, AnimatorParameterType::Float, "read the float", &k) ? params_[k].number : 0.0f;
}

bool Animator::hasParameter(const std::string& name) const {
    bind();
    AnimatorController* c = bound_.get();
    return c && c->data().findParameter(name) >= 0;
}

// ---------------------------------------------------------------- states

void Animator::Play(const std::string& stateName) {
    // Binding first matters: a bind after the jump would put the default state back in place of
    // the requested one.
    bind();
    AnimatorController* c = bound_.get();
    const int k = c ? c->data().findState(stateName) : -1;
    if (k < 0) {
        log::error("Animator on '" + gameObject().path() + "': cannot play '" + stateName +
                   "': the controller has no such state");
        return;
    }
    current_ = {k, 0, true};
    next_ = {};
}

std::string Animator::currentStateName() const {
    if (!bind()) return {};
    return bound_->data().states[current_.state].name;
}

float Animator::normalizedTime() const {
    if (!bind()) return 0;
    const AnimatorControllerData& d = bound_->data();
    const AnimatorState& s = d.states[current_.state];
    const float length = s.clip >= 0 ? d.clips[s.clip].length : 0;
    if (length <= 0) return 1;
    return static_cast<float>(current_.time / length);
}

// Turns the unwrapped state time into a time within the clip. For a 2 s clip, 5 s gives 1 when the
// state loops and 2, the end of the clip, when it does not.
float Animator::clipTime(const Playing& p) const {
    const AnimatorControllerData& d = bound_->data();
    const AnimatorState& s = d.states[p.state];
    if (s.clip < 0) return 0;
    const double length = d.clips[s.clip].length;
    if (length <= 0) return 0;
    if (s.loop) return static_cast<float>(std::fmod(p.time, length));
    return static_cast<float>(std::min(p.time, length));
}

// ---------------------------------------------------------------- the frame

void Animator::onEnable() { joinAfterUpdate(*this, *this, AfterUpdateGroup::Animation); }

void Animator::onDisable() { leaveAfterUpdate(*this, *this); }

void Animator::tickAfterUpdate() {
    const Clock& clock = world().clock();
    const double dt = updateMode == AnimatorUpdateMode::UnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
    evaluate(static_cast<float>(dt));
}

void Animator::evaluate(float seconds) {
    if (!bind()) return;
    AnimatorController* c = bound_.get();
    double dt = static_cast<double>(seconds) * speed;
    if (!(dt > 0)) dt = 0;  // negative or NaN: hold
    // No transitions are tried while a fade runs, so a trigger set meanwhile waits until the fade
    // is over.
    if (next_.state >= 0) {
        advance(current_, dt);
        // Tested again because an event fired by the source state may have called Play, which
        // empties next_.
        if (next_.state >= 0) advance(next_, dt);
        if (controller.get() != c) return;  // an event swapped the controller
        // The fade counts animator time, so `speed` stretches it too: at speed 0.5 a fade of 0.2 s
        // takes 0.4 s of frame time.
        fadeElapsed_ += dt;
        if (next_.state >= 0 && fadeElapsed_ >= fadeDuration_) {
            // The copy keeps the target's time and `fresh` flag, so the state plays on from where
            // the fade brought it instead of starting over.
            current_ = next_;
            next_ = {};
        }
    } else {
        advance(current_, dt);
        if (controller.get() != c) return;
        // Comes after advance so that exit times see this frame's time, and before applyPose so
        // that a jump without a fade shows the new state in the same frame.
        tryTransitions();
    }
    applyPose();
}

void Animator::advance(Playing& p, double dt) {
    const AnimatorControllerData& d = bound_->data();
    const AnimatorState& s = d.states[p.state];
    // Nothing moves while time stands still, and events at 0 wait for the first real step.
    if (dt <= 0 || s.speed <= 0) return;
    const int state = p.state;
    const double t0 = p.time;
    const double t1 = t0 + dt * s.speed;
    const bool fresh = p.fresh;
    // The new time is stored before events fire; storing it afterwards would overwrite the start
    // time that Play sets when an event calls it.
    p.time = t1;
    p.fresh = false;
    if (s.clip < 0) return;
    const AnimationClip& clip = d.clips[s.clip];
    if (clip.events.empty()) return;

    // Fire in time order; an event may change the state, so collect first.
    std::vector<const AnimationEvent*> due;
    // The span leaves out its start and includes its end, so an event on a frame boundary fires
    // once: with steps 0.4 to 0.5 and 0.5 to 0.6, an event at 0.5 belongs to the first. A fresh
    // state includes its start as well, or an event at 0 would be missed.
    auto passes = [&](double at, double from, double to) { return (fresh ? at >= from : at > from) && at <= to; };
    const double length = clip.length;
    if (s.loop && length > 0) {
        // Each lap shifts the events by one clip length. For a 1 s clip going from 0.9 to 2.1,
        // laps 0 to 2 are checked, and an event at 0.2 is due only at 1.2, since 0.2 has passed
        // and 2.2 is still to come.
        const long k0 = static_cast<long>(std::floor(t0 / length));
        const long k1 = std::min(static_cast<long>(std::floor(t1 / length)), k0 + kMaxLapsPerFrame);
        for (long k = k0; k <= k1; ++k)
            for (const AnimationEvent& e : clip.events)
                if (passes(static_cast<double>(k) * length + e.time, t0, t1)) due.push_back(&e);
    } else {
        // Both ends are held at the clip's length. Once the clip has ended they are equal, so an
        // event at the very end does not fire again. A looping clip of zero length also comes
        // here, which avoids dividing by its length.
        const double c0 = std::min(t0, length), c1 = std::min(t1, length);
        for (const AnimationEvent& e : clip.events)
            if (passes(e.time, c0, c1)) due.push_back(&e);
    }
    AnimatorController* c = bound_.get();
    for (const AnimationEvent* e : due) {
        fireEvent(clip, *e);
        // An event that changed the controller or jumped to another state ends this pass.
        if (bound_.get() != c || controller.get() != c) return;
        // The address of `p` tells which slot is being advanced. Play called during a fade empties
        // next_, which ends the target's pass too.
        if (&p == &current_ ? current_.state != state : next_.state != state) return;
    }
}

void Animator::fireEvent(const AnimationClip& clip, const AnimationEvent& e) {
    const size_t arity = e.arg.isNone() ? 0 : 1;
    // Receivers are gathered before the first call because a handler may add or destroy components
    // and so change the list being walked. Each one is tested again just before its own call.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject().components())
        if (c && !c->isDestroyed()) receivers.emplace_back(c.get());
    int called = 0;
    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        if (!c || c->isDestroyed() || !c->typeInfo()) continue;
        const OpInfo* op = c->typeInfo()->findOp(e.op, arity);
        if (!op) continue;
        ++called;
        try {
            if (arity == 0)
                op->call(c, {});
            else
                op->call(c, std::span<const Value>(&e.arg, 1));
        } catch (const std::exception& ex) {
            log::error("animation event " + c->typeName() + "." + e.op + " on '" + gameObject().path() +
                       "' failed: " + ex.what());
        }
    }
    // The insert succeeds only the first time for this clip and operation, so a looping clip does
    // not log the same fault on every lap. bind clears the set when the controller changes.
    if (called == 0 && reported_.insert("event:" + clip.name + ":" + e.op).second)
        log::error("animation event '" + e.op + "' of clip '" + clip.name + "' has no receiver on '" +
                   gameObject().path() + "' (no component there has " + e.op + " with " +
                   std::to_string(arity) + " argument" + (arity == 1 ? "" : "s") + ")");
}

// The conditions must all hold, so a transition without any passes this test at once.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& cond : t.conditions) {
        const ParamValue& v = params_[cond.parameter];
        const bool isInt = bound_->data().parameters[cond.parameter].type == AnimatorParameterType::Int;
        const float number = isInt ? static_cast<float>(v.integer) : v.number;
        bool holds = false;
        switch (cond.mode) {
            case ConditionMode::If: holds = v.flag; break;
            case ConditionMode::IfNot: holds = !v.flag; break;
            case ConditionMode::Trigger: holds = v.flag; break;
            case ConditionMode::Greater: holds = number > cond.threshold; break;
            case ConditionMode::Less: holds = number < cond.threshold; break;
            case ConditionMode::Equals:
                // An int is compared with the threshold's fraction dropped, so 2 equals a
                // threshold of 2.7; a float must match exactly.
                holds = isInt ? v.integer == static_cast<int>(cond.threshold) : number == cond.threshold;
                break;
            case ConditionMode::NotEquals:
                holds = isInt ? v.integer != static_cast<int>(cond.threshold) : number != cond.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::tryTransitions() {
    const AnimatorControllerData& d = bound_->data();
    const AnimatorTransition* taken = nullptr;
    for (const AnimatorTransition& t : d.transitions)
        if (t.from == AnimatorTransition::kAnyState && t.to != current_.state && conditionsHold(t)) {
            taken = &t;
            break;
        }
    if (!taken) {
        // This value keeps growing past 1, so an exit time of 0.9 stays reached in later laps. A
        // state with no clip length reports 1, which meets exit times up to 1 at once.
        const float normalized = normalizedTime();
        for (const AnimatorTransition& t : d.transitions)
            if (t.from == current_.state && (!t.hasExitTime || normalized >= t.exitTime) && conditionsHold(t)) {
                taken = &t;
                break;
            }
    }
    if (!taken) return false;
    // Only the triggers tested by the chosen transition are used up; others stay set for later
    // ticks.
    for (const AnimatorCondition& cond : taken->conditions)
        if (cond.mode == ConditionMode::Trigger) params_[cond.parameter].flag = false;
    if (taken->duration > 0) {
        next_ = {taken->to, 0, true};
        fadeElapsed_ = 0;
        fadeDuration_ = taken->duration;
    } else {
        current_ = {taken->to, 0, true};
    }
    return true;
}

// ---------------------------------------------------------------- the pose

Transform* Animator::target(const std::string& path) {
    for (Target& t : targets_)
        if (t.path == path) {
            // A remembered child that now reads null is looked up again, so one created later is
            // picked up. This retry logs nothing.
            if (Transform* found = t.transform.get()) return found;
            t.transform = path.empty() ? &transform() : transform().find(path);
            return t.transform.get();
        }
    Transform* found = path.empty() ? &transform() : transform().find(path);
    targets_.push_back({path, found});
    if (!found && reported_.insert("path:" + path).second)
        log::error("Animator on '" + gameObject().path() + "': the controller " + bound_->file() +
                   " animates '" + path + "', which is not a child of it");
    return found;
}

void Animator::applyPose() {
    if (!bound_ || current_.state < 0) return;
    const AnimatorControllerData& d = bound_->data();
    const AnimationClip* a = d.states[current_.state].clip >= 0 ? &d.clips[d.states[current_.state].clip] : nullptr;
    const AnimationClip* b = nullptr;
    float w = 0;
    if (next_.state >= 0) {
        b = d.states[next_.state].clip >= 0 ? &d.clips[d.states[next_.state].clip] : nullptr;
        // At 0.1 s into a 0.4 s fade the weight is 0.25. On the tick that starts a fade it is 0,
        // so the source pose still shows in full.
        w = fadeDuration_ > 0 ? static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0)) : 1.0f;
    }
    const float ta = clipTime(current_);
    const float tb = next_.state >= 0 ? clipTime(next_) : 0;

    // `other` is the target state's value for the same property, or null when only one side
    // animates it, and `value` is then written unblended. A setter is called only when the result
    // differs from what is there.
    auto write = [&](const AnimationTrack& track, Vec3 value, const Vec3* other, float weight) {
        Transform* t = target(track.path);
        if (!t) return;
        switch (track.property) {
            case AnimatedProperty::LocalPosition: {
                const Vec3 v = other ? Vec3::lerp(value, *other, weight) : value;
                if (!(t->localPosition() == v)) t->setLocalPosition(v);
                break;
            }
            case AnimatedProperty::LocalScale: {
                const Vec3 v = other ? Vec3::lerp(value, *other, weight) : value;
                if (!(t->localScale() == v)) t->setLocalScale(v);
                break;
            }
            case AnimatedProperty::LocalRotation: {
                Quat q = Quat::euler(value);
                if (other) q = Quat::slerp(q, Quat::euler(*other), weight);
                q = q.normalized();
                if (t->localRotation() != q) t->setLocalRotation(q);
                break;
            }
            case AnimatedProperty::Active: {
                // A flag cannot be blended, so it switches halfway: at weight 0.49 the source
                // decides, at 0.5 the target does. A sampled x above 0.5 means active.
                const bool on = (other && weight >= 0.5f ? other->x : value.x) > 0.5f;
                if (t->gameObject().activeSelf() != on) t->gameObject().setActive(on);
                break;
            }
        }
    };
    auto findIn = [](const AnimationClip* clip, const AnimationTrack& like) -> const AnimationTrack* {
        if (!clip) return nullptr;
        for (const AnimationTrack& t : clip->tracks)
            if (t.property == like.property && t.path == like.path) return &t;
        return nullptr;
    };

    // Writing the active flag may run other components' hooks; the clips are controller data
    // and stay where they are.
    if (a)
        for (const AnimationTrack& track : a->tracks) {
            const AnimationTrack* pair = findIn(b, track);
            if (pair) {
                const Vec3 other = pair->sample(tb);
                write(track, track.sample(ta), &other, w);
            } else {
                write(track, track.sample(ta), nullptr, 0);
            }
        }
    // Tracks the source shares were already written above as a blend, so only the target's
    // remaining ones are written here.
    if (b)
        for (const AnimationTrack& track : b->tracks)
            if (!findIn(a, track)) write(track, track.sample(tb), nullptr, 0);
}

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("updateMode", &Animator::updateMode)
        .field("speed", &Animator::speed)
        .property<std::string>("currentState", [](const Animator& a) { return a.currentStateName(); })
        .property<float>("normalizedTime", [](const Animator& a) { return a.normalizedTime(); })
        .property<bool>("isInTransition", [](const Animator& a) { return a.isInTransition(); })
        .op("SetBool", &Animator::SetBool)
        .op("SetInteger", &Animator::SetInteger)
        .op("SetFloat", &Animator::SetFloat)
        .op("SetTrigger", &Animator::SetTrigger)
        .op("ResetTrigger", &Animator::ResetTrigger)
        .op("GetBool", &Animator::GetBool)
        .op("GetInteger", &Animator::GetInteger)
        .op("GetFloat", &Animator::GetFloat)
        .op("Play", &Animator::Play)
        .op("IsInState", &Animator::IsInState);
}

}  // namespace platform
