/*
 * Answers time queries from the current world's clock, which is looked up again on each call, so
 * nothing is cached here.
 */
#include "platform/core/time.h"

#include "platform/core/world.h"

namespace platform {

namespace {
const Clock& clock() { return World::current().clock(); }
}  // namespace

float Time::deltaTime() {
    const Clock& c = clock();
    // Movement multiplied by deltaTime() thus advances by the right amount in frame updates and
    // physics steps alike.
    return static_cast<float>(c.inPhysicsStep ? Clock::kPhysicsStep : c.deltaTime);
}
float Time::unscaledDeltaTime() { return static_cast<float>(clock().unscaledDeltaTime); }
float Time::fixedDeltaTime() { return static_cast<float>(Clock::kPhysicsStep); }
float Time::timeScale() { return clock().timeScale; }
void Time::setTimeScale(float scale) { World::current().setTimeScale(scale); }
// A float loses precision as time grows: past 131072 seconds its steps are 1/64 s.
float Time::time() { return static_cast<float>(clock().time); }
double Time::timeAsDouble() { return clock().time; }
float Time::realtimeSinceStartup() { return static_cast<float>(clock().realtime); }
double Time::realtimeAsDouble() { return clock().realtime; }
double Time::unscaledTimeAsDouble() { return clock().unscaledTime; }
int64_t Time::frameCount() { return clock().frameCount; }

}  // namespace platform
