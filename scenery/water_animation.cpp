#include "scenery/water_animation.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

void WaterAnimation::start() { rend = getComponent<platform::Renderer>(); }

void WaterAnimation::update() {
    platform::Renderer* r = rend.get();
    if (!r) return;
    if (platform::Material* m = r->material())
        m->setTextureOffset("_MainTex", {0, -(platform::Time::time() * scrollSpeed)});
}
