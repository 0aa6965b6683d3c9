/*
 * Moves a camera along a list of points while turning it through a parallel list of orientations.
 * onEnable aims at DummyTarget and starts a timer; SetNewTarget then swaps in currentObject and
 * points the look-at constraint at constraintObject, and MakeRotation switches that constraint off
 * shortly after. Meanwhile fixedUpdate eases towards targetPos and targetOr, which the timed calls
 * and the arrivals both write.
 */
#include "vehicle/move.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/mathf.h"
#include "platform/core/quat.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"

using platform::GameObject;
using platform::Ref;
using platform::Vec3;

namespace {
Vec3 positionOf(const Ref<GameObject>& o) { return o ? o->transform().position() : Vec3::zero(); }
Vec3 eulerOf(const Ref<GameObject>& o) { return o ? o->transform().eulerAngles() : Vec3::zero(); }
}  // namespace

// Element 0 of both paths becomes `object`, and the camera aims at it.
void Move::aimAtFirst(const Ref<GameObject>& object) {
    // Both lists need an element 0 to overwrite; if either is empty, neither list nor the current
    // target changes.
    if (points.empty() || orients.empty()) {
        platform::log::error("Move on " + gameObject().name() + ": points or orients is empty");
        return;
    }
    // A null object is logged but still stored, and positionOf and eulerOf then give zero, so the
    // camera heads for the world origin.
    if (!object) platform::log::error("Move on " + gameObject().name() + ": no aim object for the path start");
    points[0] = object;
    orients[0] = object;
    targetPos = positionOf(points[0]);
    targetOr = eulerOf(orients[0]);
}

platform::LookAtConstraint* Move::lookAt() const {
    GameObject* look = cameraLook.get();
    return look ? look->getComponent<platform::LookAtConstraint>() : nullptr;
}

void Move::onEnable() {
    aimAtFirst(DummyTarget);
    invoke("SetNewTarget", startTragetChange);
    indexp = 0;
    indexo = 0;
}

void Move::SetNewTarget() {
    aimAtFirst(currentObject);
    constraintSource.sourceTransform = constraintObject ? &constraintObject->transform() : nullptr;
    constraintSource.weight = 1;
    if (platform::LookAtConstraint* c = lookAt()) {
        // Reuses source 0 when there is one, so enabling the camera again replaces the source
        // instead of adding another.
        if (c->sourceCount() > 0)
            c->SetSource(0, constraintSource);
        else
            c->AddSource(constraintSource);
    } else {
        platform::log::error("Move on " + gameObject().name() + ": cameraLook has no look-at constraint");
    }
    invoke("MakeRotation", 0.2f);
}

void Move::MakeRotation() {
    if (platform::LookAtConstraint* c = lookAt()) c->setEnabled(false);
}

void Move::fixedUpdate() {
    platform::Transform& self = transform();
    currentPosiition = self.position();
    const int count = static_cast<int>(points.size());
    // accuracy is compared with a squared distance: 0.25 means within 0.5 units. The test is
    // strict, so 0 never counts as arrived.
    if (count > 0 && (targetPos - currentPosiition).sqrMagnitude() < accuracy) {
        int next = indexp + 1;
        // With three points the aims run 1, 2, then 0. indexp stays at 2 from there on, so each
        // later arrival picks element 0 again and reads its position afresh.
        int aim = next == count ? 0 : next;
        if (next != count) indexp = next;
        targetPos = positionOf(points[static_cast<size_t>(aim)]);

        const int orientCount = static_cast<int>(orients.size());
        // Orientations advance on arrival at a point, not on their own angle, and a shorter list
        // falls back to element 0 sooner.
        next = indexo + 1;
        aim = next >= orientCount ? 0 : next;
        if (next < orientCount) indexo = next;
        if (orientCount > 0) targetOr = eulerOf(orients[static_cast<size_t>(aim)]);
    }
    // speed is a share of the remaining gap per physics step, not per second: 0.01 leaves about 37
    // % after 100 steps, so changing the physics rate changes the pace.
    self.setPosition(currentPosiition + (targetPos - currentPosiition) * platform::clamp01(speed));
    self.setRotation(platform::Quat::lerp(self.rotation(), platform::Quat::euler(targetOr), speed));
}

void Move::describe(platform::TypeBuilder<Move>& t) {
    t.field("points", &Move::points)
        .field("orients", &Move::orients)
        .field("accuracy", &Move::accuracy)
        .field("speed", &Move::speed)
        .field("startTragetChange", &Move::startTragetChange)
        .field("currentPosiition", &Move::currentPosiition)
        .field("targetPos", &Move::targetPos)
        .field("targetOr", &Move::targetOr)
        .field("indexp", &Move::indexp)
        .field("indexo", &Move::indexo)
        .field("DummyTarget", &Move::DummyTarget)
        .field("currentObject", &Move::currentObject)
        .field("cameraLook", &Move::cameraLook)
        .field("constraintObject", &Move::constraintObject)
        .field("constraintSource", &Move::constraintSource)
        .op("SetNewTarget", &Move::SetNewTarget)
        .op("MakeRotation", &Move::MakeRotation);
}
