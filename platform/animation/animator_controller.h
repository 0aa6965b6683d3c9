#pragma once
// AnimatorController: the data an Animator plays: parameters with defaults, clips of keyframed
// tracks and events, states and the transitions between them. Loaded from content files as the
// "animator" asset kind ("animator:animations/gate.json"); see controller_file.h for the format.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/value.h"
#include "platform/core/vec3.h"

namespace platform {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    // The default: bools and triggers use `flag`, ints and floats `number`.
    bool flag = false;
    float number = 0;
};

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale, Active };

struct Keyframe {
    float time = 0;
    Vec3 value;  // Euler degrees for rotations; x is 0 or 1 for the active flag
};

// One property of the animator's object ("" as path) or of a child ("Arm/Bar").
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Keyframe> keys;  // time order

    // Linear between keys (the active flag steps), held before the first and after the last.
    Vec3 sample(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string op;
    Value arg;  // None, an int, a float or a string
};

struct AnimationClip {
    std::string name;
    float length = 0;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // time order
};

struct AnimatorState {
    std::string name;
    int clip = -1;  // index into clips; -1 for a state without motion
    float speed = 1;
    bool loop = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEquals, Trigger };

struct AnimatorCondition {
    int parameter = 0;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;  // normalized time of the source state
    float duration = 0;  // seconds of cross-fade
};

// Plain data, so a loader thread can parse and check it without making objects.
struct AnimatorControllerData {
    std::string file;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int findParameter(std::string_view name) const;
    int findState(std::string_view name) const;
    int findClip(std::string_view name) const;
};

class AnimatorController : public Object {
public:
    static void describe(TypeBuilder<AnimatorController>& t);

    AnimatorController() = default;
    explicit AnimatorController(AnimatorControllerData data) : data_(std::move(data)) {}

    const AnimatorControllerData& data() const { return data_; }
    const std::string& file() const { return data_.file; }

private:
    AnimatorControllerData data_;
};

}  // namespace platform
