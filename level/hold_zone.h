#pragma once
// What the pick-up and drop-off zones share: the fill bar and the zone's marker (child 0).

#include "platform/core/ref.h"

namespace platform {
class Image;
class GameObject;
}

namespace hold_zone {

constexpr float kFillRate = 0.3f;  // per second held: full after about 3.3 s

void setFill(platform::Image* image, float value);
float fill(const platform::Image* image);
void show(platform::Object* image, bool active);
void showMarker(platform::GameObject& zone, bool active);

}  // namespace hold_zone
