/*
 * Fills a loading bar for a limited time after it is enabled, and empties it on disable so that
 * the next showing starts afresh.
 */
#include "menu/filled_loading.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

void FilledLoading::start() { platform::Time::setTimeScale(1); }

void FilledLoading::onEnable() {
    platform::Transform* first = transform().child(0);
    image = first ? first->gameObject().getComponent<platform::Image>() : nullptr;
}

void FilledLoading::update() {
    if (stratpoint >= endpoint) return;
    const float dt = platform::Time::deltaTime();
    stratpoint += 60.0f * dt;
    // The counter gains 60 a second but the fill only 0.1, so with endpoint 50 growth ends after
    // about 0.83 seconds, near 0.083.
    if (platform::Image* i = image.get()) i->fillAmount = i->fillAmount + 20.0f * dt / 200.0f;
}

void FilledLoading::onDisable() {
    if (platform::Image* i = image.get()) i->fillAmount = 0.0f;
    stratpoint = 0;
}

void FilledLoading::describe(platform::TypeBuilder<FilledLoading>& t) {
    t.field("stratpoint", &FilledLoading::stratpoint)
        .field("endpoint", &FilledLoading::endpoint)
        .field("image", &FilledLoading::image);
}
