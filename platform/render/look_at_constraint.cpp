/*
 * Turns an object towards the weighted mean of its sources' positions. The source methods edit the
 * list by index, with one shared range check in front of reading, setting and removing. apply()
 * reads the list afresh each time, averages it, builds a look rotation and writes it to the
 * transform, blended with the rest rotation when the weight is below 1.
 */
#include "platform/render/look_at_constraint.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/quat.h"
#include "platform/core/type_builder.h"

namespace platform {

namespace {
// Gives false after logging, so callers simply skip their work. With no sources, every index is
// refused.
bool inRange(const LookAtConstraint& c, int index, const char* action) {
    if (index >= 0 && index < c.sourceCount()) return true;
    log::error("LookAtConstraint on '" + c.gameObject().path() + "': cannot " + action + " source " +
               std::to_string(index) + ": it has " + std::to_string(c.sourceCount()));
    return false;
}
}  // namespace

ConstraintSource LookAtConstraint::GetSource(int index) const {
    if (!inRange(*this, index, "read")) return {};
    return sources[index];
}

void LookAtConstraint::SetSource(int index, ConstraintSource source) {
    if (inRange(*this, index, "set")) sources[index] = std::move(source);
}

int LookAtConstraint::AddSource(ConstraintSource source) {
    sources.push_back(std::move(source));
    return sourceCount() - 1;
}

// Later sources move down by one, so indices held from AddSource beyond this one no longer match.
void LookAtConstraint::RemoveSource(int index) {
    if (inRange(*this, index, "remove")) sources.erase(sources.begin() + index);
}

void LookAtConstraint::apply() {
    // Written as a negated test so that a NaN weight also stops here instead of reaching the
    // rotation.
    if (!constraintActive || !(weight > 0)) return;
    Vec3 sum{0, 0, 0};
    float total = 0;
    for (const ConstraintSource& s : sources) {
        const Transform* t = s.sourceTransform.get();
        // Skipped sources add nothing to the total either, so the others keep their full pull.
        if (!t || !(s.weight > 0)) continue;
        sum += t->position() * s.weight;
        total += s.weight;
    }
    if (total <= 0) return;
    Transform& self = transform();
    const Vec3 position = self.position();
    // Dividing by the total means source weights need not add up to 1: x = 0 with weight 1 and x =
    // 4 with weight 3 aim at 12 / 4 = 3.
    const Vec3 direction = sum / total - position;
    // Closer than about 1e-6 units there is no usable direction to look along.
    if (direction.sqrMagnitude() < 1e-12f) return;
    Vec3 up = Vec3::up();
    if (useUpObject)
        if (const Transform* u = worldUpObject.get()) {
            // An up object at the same place as this one gives no direction, so world up stays.
            const Vec3 toUp = u->position() - position;
            if (toUp.sqrMagnitude() > 1e-12f) up = toUp;
        }
    // The offset stands on the right, so it turns about the axes of the look rotation, not those
    // of the world.
    const Quat look = Quat::lookRotation(direction, up) * Quat::euler(rotationOffset);
    if (weight >= 1) {
        self.setRotation(look);
        return;
    }
    // The rest rotation is local while the look rotation is in world space, so the parent's
    // rotation is applied before blending. The blend starts from rest, not from the current
    // rotation, so repeated calls with the same inputs give the same result rather than creeping
    // towards the target.
    const Quat parent = self.parent() ? self.parent()->rotation() : Quat::identity();
    const Quat rest = parent * Quat::euler(rotationAtRest);
    self.setRotation(Quat::slerp(rest, look, weight));
}

void ConstraintSource::describe(RecordBuilder<ConstraintSource>& t) {
    t.field("sourceTransform", &ConstraintSource::sourceTransform)
        .field("weight", &ConstraintSource::weight);
}

void LookAtConstraint::describe(TypeBuilder<LookAtConstraint>& t) {
    t.field("sources", &LookAtConstraint::sources)
        .field("weight", &LookAtConstraint::weight)
        .field("constraintActive", &LookAtConstraint::constraintActive)
        .field("rotationOffset", &LookAtConstraint::rotationOffset)
        .field("rotationAtRest", &LookAtConstraint::rotationAtRest)
        .field("useUpObject", &LookAtConstraint::useUpObject)
        .field("worldUpObject", &LookAtConstraint::worldUpObject)
        .property<int>("sourceCount", [](const LookAtConstraint& c) { return c.sourceCount(); })
        .op("GetSource", &LookAtConstraint::GetSource)
        .op("SetSource", &LookAtConstraint::SetSource)
        .op("AddSource", &LookAtConstraint::AddSource)
        .op("RemoveSource", &LookAtConstraint::RemoveSource);
}

}  // namespace platform
