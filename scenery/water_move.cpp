#include "scenery/water_move.h"

#include "platform/core/time.h"

void WaterMove::fixedUpdate() {
    offset = platform::Time::time() * scrollSpeed;
    offset2 = platform::Time::time() * scrollSpeed2;
    if (platform::Material* m = material.get()) m->setMainTextureOffset({offset2, -offset});
}
