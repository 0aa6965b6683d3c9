/*
 * Slides a material's texture along one axis by setting its offset from the clock on each update.
 */
#include "level/arrow_movement.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/core/time.h"
#include "platform/render/material.h"

void ArrowMovement::update() {
    // The offset comes from total time, not a running sum: 3 s at speed 0.5 gives 1.5.
    if (platform::Material* material = rend.get())
        material->setTextureOffset("_MainTex", {platform::Time::time() * scrollSpeed, 0});
}

void ArrowMovement::describe(platform::TypeBuilder<ArrowMovement>& t) {
    t.field("scrollSpeed", &ArrowMovement::scrollSpeed).field("rend", &ArrowMovement::rend);
}
