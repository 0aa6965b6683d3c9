/*
 * Answers position, direction and distance queries on a curve from one cached Table, which table()
 * checks on every query and refills when its inputs have changed. The parameter u counts segments,
 * so 1.5 is halfway through the second in u. Distance queries first turn the distance into u by
 * searching the running lengths, then evaluate the curve there.
 */
#include "platform/packages/path/spline_path.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/mathf.h"
#include "platform/core/type_builder.h"

namespace platform {

// The returned reference is to the shared cache, which a later call may refill.
const SplinePath::Table& SplinePath::table() const {
    Table& t = table_;
    // At least one sample per segment, since the count is a divisor below.
    const int samples = std::clamp(samplesPerSegment, 1, 1024);
    bool stale = t.samples != samples || t.closed != closed;
    size_t live = 0;
    for (const Ref<Transform>& r : points) {
        const Transform* p = r.get();
        if (!p) continue;
        if (live >= t.transforms.size() || t.transforms[live] != p || t.versions[live] != p->poseVersion())
            stale = true;
        // Counts live points only, so in {A, null, B} point B has index 1 here and in every query.
        ++live;
    }
    // The loop can't notice points dropped from the end; the count does.
    if (live != t.transforms.size()) stale = true;
    if (!stale) return t;

    t.transforms.clear();
    t.versions.clear();
    t.positions.clear();
    for (const Ref<Transform>& r : points)
        if (const Transform* p = r.get()) {
            t.transforms.push_back(p);
            t.versions.push_back(p->poseVersion());
            t.positions.push_back(p->position());
        }
    t.samples = samples;
    t.closed = closed;
    // The leading 0 keeps back() valid without any segments, so length() is then 0.
    t.cumulative.assign(1, 0.0f);
    const int segments = segmentsOf(t);
    Vec3 previous = segments > 0 ? evaluateIn(t, 0) : Vec3{};
    for (int k = 1; k <= segments * samples; ++k) {
        const Vec3 at = evaluateIn(t, static_cast<float>(k) / static_cast<float>(samples));
        // Adds straight chords between samples, so more samples bring the length closer to the
        // curve's own.
        t.cumulative.push_back(t.cumulative.back() + Vec3::distance(previous, at));
        previous = at;
    }
    return t;
}

int SplinePath::pointCount() const { return static_cast<int>(table().positions.size()); }

Vec3 SplinePath::pointPosition(int index) const {
    const Table& t = table();
    if (index < 0 || index >= static_cast<int>(t.positions.size())) return {};
    return t.positions[index];
}

int SplinePath::segmentsOf(const Table& t) {
    const int n = static_cast<int>(t.positions.size());
    if (n < 2) return 0;
    return t.closed ? n : n - 1;
}

int SplinePath::segmentCount() const { return segmentsOf(table()); }

Vec3 SplinePath::control(const Table& t, int index) {
    const int n = static_cast<int>(t.positions.size());
    // The remainder of a negative index is negative, hence the second step: with n = 4, -1 becomes
    // 3.
    if (t.closed) return t.positions[((index % n) + n) % n];
    // Open ends continue in a straight line, so the curve leaves and meets them squarely.
    if (index < 0) return t.positions[0] * 2.0f - t.positions[1];
    // Mirrors the neighbour through the end point: 4 then 6 continues to 8. This needs two points,
    // which callers ensure by returning early when there are no segments.
    if (index >= n) return t.positions[n - 1] * 2.0f - t.positions[n - 2];
    return t.positions[index];
}

namespace {
// Uniform Catmull-Rom through p1 (u = 0) and p2 (u = 1).
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}
// The derivative by u, whose length varies with the point spacing, so tangent() normalizes it.
Vec3 catmullRomDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    const float u2 = u * u;
    return ((p2 - p0) + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (2.0f * u) +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (3.0f * u2)) *
           0.5f;
}
}  // namespace

Vec3 SplinePath::evaluate(float u) const { return evaluateIn(table(), u); }

Vec3 SplinePath::evaluateIn(const Table& t, float u) {
    const int segments = segmentsOf(t);
    if (t.positions.empty()) return {};
    if (segments == 0) return t.positions[0];
    u = clamp(u, 0.0f, static_cast<float>(segments));
    // At the very end, u = 3 with 3 segments gives i = 2 and local = 1, the end of the last
    // segment rather than the start of a missing one.
    const int i = std::min(static_cast<int>(std::floor(u)), segments - 1);
    const float local = u - static_cast<float>(i);
    return catmullRom(control(t, i - 1), control(t, i), control(t, i + 1), control(t, i + 2), local);
}

Vec3 SplinePath::tangent(float u) const {
    const Table& t = table();
    const int segments = segmentsOf(t);
    if (segments == 0) return {};
    u = clamp(u, 0.0f, static_cast<float>(segments));
    const int i = std::min(static_cast<int>(std::floor(u)), segments - 1);
    const float local = u - static_cast<float>(i);
    return catmullRomDerivative(control(t, i - 1), control(t, i), control(t, i + 1), control(t, i + 2), local)
        .normalized();
}

float SplinePath::length() const { return table().cumulative.back(); }

float SplinePath::parameterAtDistance(float distance) const {
    const Table& t = table();
    const float total = t.cumulative.back();
    if (segmentsOf(t) == 0 || total <= 0) return 0;
    distance = t.closed ? repeat(distance, total) : clamp(distance, 0.0f, total);
    // The sample interval holding the distance; within it, distance is close to linear in u.
    auto it = std::upper_bound(t.cumulative.begin(), t.cumulative.end(), distance);
    // upper_bound finds the first entry beyond the distance, so the interval starts one earlier.
    // For {0, 2, 5}, distance 3 gives k = 1 and f = 1/3. Distance 5 finds no entry, and the clamp
    // keeps k at 1, with f = 1.
    const int k = std::clamp(static_cast<int>(it - t.cumulative.begin()) - 1, 0, static_cast<int>(t.cumulative.size()) - 2);
    const float a = t.cumulative[k], b = t.cumulative[k + 1];
    const float f = b > a ? (distance - a) / (b - a) : 0.0f;
    return (static_cast<float>(k) + f) / static_cast<float>(t.samples);
}

Vec3 SplinePath::positionAtDistance(float distance) const { return evaluate(parameterAtDistance(distance)); }

Vec3 SplinePath::tangentAtDistance(float distance) const { return tangent(parameterAtDistance(distance)); }

float SplinePath::distanceOfPoint(int index) const {
    const Table& t = table();
    const int n = static_cast<int>(t.positions.size());
    if (index <= 0 || n < 2) return 0;
    if (index >= n) index = n - 1;
    // Uses the clamped count the table was built with, as samplesPerSegment may be out of range.
    // With 16 samples, point 2 is at entry 32.
    return t.cumulative[static_cast<size_t>(index) * t.samples];
}

void SplinePath::describe(TypeBuilder<SplinePath>& t) {
    t.field("points", &SplinePath::points)
        .field("closed", &SplinePath::closed)
        .field("samplesPerSegment", &SplinePath::samplesPerSegment)
        .property<float>("length", [](const SplinePath& s) { return s.length(); })
        .property<int>("pointCount", [](const SplinePath& s) { return s.pointCount(); });
}

}  // namespace platform
