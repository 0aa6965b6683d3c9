/*
 * Switches one assigned object on when a collider with the matching tag enters. Nothing here
 * switches it off again, so hiding it is up to other code.
 */
#include "level/activate_on_enter.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"

void ActivateOnEnter::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag(tagName)) return;
    // The tag is tested first, so a missing target is logged only for a matching object.
    platform::GameObject* o = target.get();
    if (!o) {
        platform::log::error("ActivateOnEnter on '" + gameObject().path() + "': target is not set");
        return;
    }
    // Re-activating an active object would not run its enable again; leave it be.
    if (!o->activeSelf()) o->setActive(true);
}

void ActivateOnEnter::describe(platform::TypeBuilder<ActivateOnEnter>& t) {
    t.field("target", &ActivateOnEnter::target).field("tagName", &ActivateOnEnter::tagName);
}
