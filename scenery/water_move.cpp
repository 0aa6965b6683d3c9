/*
 * Each physics step recomputes both offsets from total time, then writes them to the material:
 * scrollSpeed2 drives u, and scrollSpeed drives v, negated. Without a material only the two fields
 * change.
 */
#include "scenery/water_move.h"

#include "platform/core/time.h"
#include "platform/core/type_builder.h"

void WaterMove::fixedUpdate() {
    offset = platform::Time::time() * scrollSpeed;
    offset2 = platform::Time::time() * scrollSpeed2;
    if (platform::Material* m = material.get()) m->setMainTextureOffset({offset2, -offset});
}

void WaterMove::describe(platform::TypeBuilder<WaterMove>& t) {
    t.field("scrollSpeed", &WaterMove::scrollSpeed)
        .field("scrollSpeed2", &WaterMove::scrollSpeed2)
        .field("offset", &WaterMove::offset)
        .field("offset2", &WaterMove::offset2)
        .field("material", &WaterMove::material);
}
