#pragma once
// The after-update phase: components that must run after every update() of the frame and
// before routines and lateUpdate() (animators, particle systems) join it while they are enabled.
// Each world gets one phase runner (a subsystem the world owns), made when the first component
// joins and gone with the world.

namespace platform {

class Component;
class World;

// What the phase calls, once per frame, in the order of its group and then of joining.
class AfterUpdateTicker {
public:
    virtual ~AfterUpdateTicker() = default;
    virtual void tickAfterUpdate() = 0;
};

enum class AfterUpdateGroup { Animation = 0, Effects = 1 };

// `owner` is the component the ticker belongs to (failures are logged against it, and a
// destroyed owner is skipped). Joining twice is harmless.
void joinAfterUpdate(Component& owner, AfterUpdateTicker& ticker, AfterUpdateGroup group);
void leaveAfterUpdate(Component& owner, AfterUpdateTicker& ticker);

}  // namespace platform
