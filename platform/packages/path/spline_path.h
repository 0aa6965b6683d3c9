#pragma once
// SplinePath: a Catmull-Rom curve through the positions of its points (transforms, usually
// children of the path), open or closed. Distances along it are measured by sampling each
// segment; the table is rebuilt when a point moves. Null entries in `points` are left out.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"

namespace platform {

class SplinePath : public Component {
public:
    static void describe(TypeBuilder<SplinePath>& t);

    std::vector<Ref<Transform>> points;
    bool closed = false;
    int samplesPerSegment = 16;

    int pointCount() const;
    // World position of a point; the origin for an index out of range.
    Vec3 pointPosition(int index) const;
    int segmentCount() const;
    // The curve at parameter u: segment floor(u), from point floor(u) towards the next.
    Vec3 evaluate(float u) const;
    // Direction of travel (unit length; zero where the curve does not move).
    Vec3 tangent(float u) const;

    float length() const;
    // Distances are clamped to 0..length (wrapped round for closed paths).
    Vec3 positionAtDistance(float distance) const;
    Vec3 tangentAtDistance(float distance) const;
    // Where along the path a point sits: 0 for the first, length() for the last of an open
    // path (and 0 again, at the end of a lap, for the first of a closed one).
    float distanceOfPoint(int index) const;

private:
    struct Table {
        std::vector<const Transform*> transforms;
        std::vector<uint64_t> versions;
        std::vector<Vec3> positions;
        std::vector<float> cumulative;  // distance at each sample, samplesPerSegment per segment
        int samples = 0;
        bool closed = false;
    };
    const Table& table() const;
    static int segmentsOf(const Table& t);
    static Vec3 control(const Table& t, int index);
    static Vec3 evaluateIn(const Table& t, float u);
    float parameterAtDistance(float distance) const;

    mutable Table table_;
};

}  // namespace platform
