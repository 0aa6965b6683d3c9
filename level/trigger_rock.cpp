/*
 * A collider tagged Player switches the rock group on, lets the physics take over its rocks and
 * removes the zone's box; a delayed call then clears the rocks.
 */
#include "level/trigger_rock.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void TriggerRock::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (!stones) {
        platform::log::error(platform::describeObject(this) + ": no stones to drop");
        return;
    }
    stones->setActive(true);
    // A child without a Rigidbody is passed over.
    for (platform::Transform* rock : stones->transform().children())
        if (auto* body = rock->gameObject().getComponent<platform::Rigidbody>()) body->isKinematic = false;
    // There is no "done" flag: losing this box is what keeps a second entry from repeating the
    // drop.
    if (auto* box = getComponent<platform::BoxCollider>()) world().destroy(box);
    invoke("DestroyStones", 10.0f);
}

void TriggerRock::DestroyStones() {
    if (!stones) return;
    // This delay adds to the 10 s of the invoke, which gives 15 s.
    for (platform::Transform* rock : stones->transform().children()) world().destroy(&rock->gameObject(), 5.0f);
}

void TriggerRock::describe(platform::TypeBuilder<TriggerRock>& t) {
    t.field("stones", &TriggerRock::stones).op("DestroyStones", &TriggerRock::DestroyStones);
}
