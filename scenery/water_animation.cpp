/*
 * Looks the renderer up once at start, then sets the offset from total time instead of adding to
 * it each frame: at speed 0.5, three seconds give v = -1.5. Without a renderer or material, update
 * does nothing.
 */
#include "scenery/water_animation.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

void WaterAnimation::start() { rend = getComponent<platform::Renderer>(); }

void WaterAnimation::update() {
    platform::Renderer* r = rend.get();
    if (!r) return;
    if (platform::Material* m = r->material())
        m->setTextureOffset("_MainTex", {0, -(platform::Time::time() * scrollSpeed)});
}

void WaterAnimation::describe(platform::TypeBuilder<WaterAnimation>& t) {
    t.field("scrollSpeed", &WaterAnimation::scrollSpeed)
        .field("rend", &WaterAnimation::rend);
}
