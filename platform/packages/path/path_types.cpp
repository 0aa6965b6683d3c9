#include "platform/packages/path/path_types.h"

#include "platform/core/type_registry.h"
#include "platform/packages/path/path_follower.h"

namespace platform {

void registerPathTypes(TypeRegistry& r) {
    r.component<SplinePath>("SplinePath")
        .field("points", &SplinePath::points)
        .field("closed", &SplinePath::closed)
        .field("samplesPerSegment", &SplinePath::samplesPerSegment)
        .property<float>("length", [](const SplinePath& s) { return s.length(); })
        .property<int>("pointCount", [](const SplinePath& s) { return s.pointCount(); });
    r.record<PathEvent>("PathEvent").field("point", &PathEvent::point).field("onReached", &PathEvent::onReached);
    r.component<PathFollower>("PathFollower")
        .field("path", &PathFollower::path)
        .field("speed", &PathFollower::speed)
        .field("loop", &PathFollower::loop)
        .field("orientToPath", &PathFollower::orientToPath)
        .field("startDistance", &PathFollower::startDistance)
        .field("events", &PathFollower::events)
        .field("onEnd", &PathFollower::onEnd)
        .property<bool>("isPaused", [](const PathFollower& f) { return f.isPaused(); })
        .property<bool>("isAtEnd", [](const PathFollower& f) { return f.isAtEnd(); })
        .property<float>("distance", [](const PathFollower& f) { return f.distance(); })
        .op("Pause", &PathFollower::Pause)
        .op("PauseFor", &PathFollower::PauseFor)
        .op("Resume", &PathFollower::Resume)
        .op("Restart", &PathFollower::Restart);
}

}  // namespace platform
