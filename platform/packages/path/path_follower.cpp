#include "platform/packages/path/path_follower.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/quat.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace platform {

namespace {
// Laps whose events one frame may fire (a tiny path at a high speed).
constexpr long kMaxLapsPerFrame = 64;
// Distances closer than this count as the same spot: the events of one point fire together.
constexpr double kSameSpot = 1e-6;
}  // namespace

void PathFollower::Pause() {
    paused_ = true;
    pausedFor_ = 0;
}

void PathFollower::PauseFor(float seconds) {
    paused_ = true;
    pausedFor_ = seconds > 0 ? seconds : 0;
    if (pausedFor_ == 0) paused_ = false;
}

void PathFollower::Resume() {
    paused_ = false;
    pausedFor_ = 0;
}

void PathFollower::Restart() {
    started_ = false;
    firstStep_ = true;
    atEnd_ = false;
    travelled_ = 0;
}

float PathFollower::distance() const {
    const SplinePath* p = path.get();
    const double length = p ? p->length() : 0;
    if (length <= 0) return 0;
    if (loop) {
        const double d = std::fmod(travelled_, length);
        // The end of an open path is where a lap ends; the next lap starts over from there.
        if (d == 0 && travelled_ > 0 && !p->closed) return static_cast<float>(length);
        return static_cast<float>(d);
    }
    return static_cast<float>(std::min(travelled_, length));
}

void PathFollower::place() {
    const SplinePath* p = path.get();
    if (!p || p->pointCount() == 0) return;
    const float d = distance();
    transform().setPosition(p->positionAtDistance(d));
    if (orientToPath) {
        const Vec3 t = p->tangentAtDistance(d);
        if (t.sqrMagnitude() > 0) transform().setRotation(Quat::lookRotation(t));
    }
}

void PathFollower::update() {
    const float dt = static_cast<float>(world().clock().deltaTime);
    if (paused_ && pausedFor_ > 0) {
        pausedFor_ -= dt;
        if (pausedFor_ > 0) return;
        // The rest of the frame goes to travel.
        const float rest = -pausedFor_;
        Resume();
        advance(rest);
        return;
    }
    advance(dt);
}

void PathFollower::advance(float seconds) {
    SplinePath* p = path.get();
    if (!p || p->pointCount() == 0) return;
    const double length = p->length();
    if (!started_) {
        started_ = true;
        travelled_ = std::max(0.0f, startDistance);
        if (!loop) travelled_ = std::min(travelled_, length);
        place();
    }
    if (paused_ || atEnd_ || !(seconds > 0) || !(speed > 0)) return;

    const double from = travelled_;
    double to = from + static_cast<double>(speed) * seconds;
    const double end = length;
    if (!loop) to = std::min(to, end);
    const bool inclusive = firstStep_;
    firstStep_ = false;

    // Every event position in (from, to], or [from, to] on the first step, in travel order.
    struct Hit {
        double at;
        size_t event;
    };
    std::vector<Hit> hits;
    const int points = p->pointCount();
    for (size_t e = 0; e < events.size(); ++e) {
        const int point = events[e].point;
        if (point < 0 || point >= points) continue;
        const double d = p->distanceOfPoint(point);
        // Laps repeat positions round a loop; a closed path also comes back to its first point
        // at the end of its one lap.
        long kFirst = 0, kLast = 0;
        if (length > 0 && (loop || p->closed)) {
            kFirst = std::max(0L, static_cast<long>(std::floor((from - d) / length)));
            kLast = static_cast<long>(std::floor((to - d) / length));
            kLast = std::min(kLast, kFirst + kMaxLapsPerFrame);
        }
        for (long k = kFirst; k <= kLast; ++k) {
            const double at = d + static_cast<double>(k) * length;
            if (!loop && at > end + kSameSpot) continue;
            if ((inclusive ? at >= from - kSameSpot : at > from + kSameSpot) && at <= to + kSameSpot)
                hits.push_back({at, e});
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at < b.at - kSameSpot; });

    const Ref<SplinePath> pathBefore = path;
    for (size_t h = 0; h < hits.size();) {
        const double at = hits[h].at;
        travelled_ = std::clamp(at, from, to);
        place();
        // All the events of this spot run, whatever the first of them does.
        for (; h < hits.size() && hits[h].at <= at + kSameSpot; ++h)
            if (hits[h].event < events.size()) events[hits[h].event].onReached.invoke();
        if (paused_ || !isActiveAndEnabled() || path != pathBefore || !started_) return;
    }
    travelled_ = to;
    if (!loop && to >= end) {
        atEnd_ = true;
        place();
        onEnd.invoke();
        return;
    }
    place();
}

void PathEvent::describe(RecordBuilder<PathEvent>& t) {
    t.field("point", &PathEvent::point).field("onReached", &PathEvent::onReached);
}

void PathFollower::describe(TypeBuilder<PathFollower>& t) {
    t.field("path", &PathFollower::path)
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
