#pragma once
// LookAtConstraint: turns its object to look at the weighted average of its sources' positions,
// in late update (after animation and every update have moved things).
//
// The look rotation points the object's forward (+Z) at the target, then turns by
// `rotationOffset` (Euler degrees, in the object's own frame). `weight` blends from
// `rotationAtRest` (local Euler degrees) at 0 to the look rotation at 1. Up is world up, or with
// `useUpObject` the direction from the object to `worldUpObject`.
//
// The constraint leaves the rotation alone (so the object's own rotation is in charge) while it
// is disabled, not `constraintActive`, at weight 0, when no source with a weight above 0 has a
// transform, or when the target is where the object is.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"

namespace platform {

struct ConstraintSource : Record {
    static void describe(RecordBuilder<ConstraintSource>& t);

    Ref<Transform> sourceTransform;
    float weight = 1;
};

class LookAtConstraint : public Component {
public:
    static void describe(TypeBuilder<LookAtConstraint>& t);

    std::vector<ConstraintSource> sources;
    float weight = 1;
    bool constraintActive = true;
    Vec3 rotationOffset{0, 0, 0};
    Vec3 rotationAtRest{0, 0, 0};
    bool useUpObject = false;
    Ref<Transform> worldUpObject;

    int sourceCount() const { return static_cast<int>(sources.size()); }
    // Out-of-range indices are logged as errors; GetSource then returns an empty source.
    ConstraintSource GetSource(int index) const;
    void SetSource(int index, ConstraintSource source);
    // The new source's index.
    int AddSource(ConstraintSource source);
    void RemoveSource(int index);

    // Applies the constraint now (late update does this every frame).
    void apply();
    void lateUpdate() override { apply(); }
};

}  // namespace platform
