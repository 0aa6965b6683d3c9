/*
 * Animates a stat bar with two values that advance side by side: a percentage counted up to
 * endpoint, and the image's fill, which grows by a hundredth of the same step.
 */
#include "menu/filled.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"

void filled::onEnable() {
    platform::Transform* first = transform().child(0);
    image = first ? first->gameObject().getComponent<platform::Image>() : nullptr;
    if (!image)
        platform::log::error(platform::describeObject(this) +
                             ": the bar's first child has no Image; the bar stays empty");
}

// Both values restart together; resetting one alone would make the fill stop at the wrong length.
void filled::SetEndpoint(int value) {
    stratpoint = 0;
    endpoint = static_cast<float>(value);
    if (platform::Image* i = image.get()) i->fillAmount = 0.0f;
}

void filled::update() {
    // An endpoint of 30 is reached after about half a second with the fill near 0.3; an endpoint
    // of 0 leaves the bar empty.
    if (stratpoint >= endpoint) return;
    const float dt = platform::Time::deltaTime();
    stratpoint += 60.0f * dt;
    if (platform::Image* i = image.get()) i->fillAmount = i->fillAmount + 60.0f * dt / 100.0f;
}

void filled::onDisable() {
    if (platform::Image* i = image.get()) i->fillAmount = 0.0f;
    stratpoint = 0;
}

void filled::describe(platform::TypeBuilder<filled>& t) {
    t.field("stratpoint", &filled::stratpoint)
        .field("endpoint", &filled::endpoint)
        .field("image", &filled::image)
        .op("SetEndpoint", &filled::SetEndpoint);
}
