/*
 * Ties the wings' animation and flames to this component's enabled state. Each change sets the
 * animator bool at once and asks the ParticilController on the same object for a delayed flame
 * switch. A missing Animator or ParticilController is logged and does not stop the other step.
 */
#include "vehicle/openwings.h"

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "vehicle/particil_controller.h"

namespace {

constexpr float kFlameDelay = 2;

}  // namespace

void openwings::setWingsOpen(bool open) {
    if (platform::Animator* animator = getComponent<platform::Animator>()) {
        animator->SetBool("wingsOpen", open);
    } else {
        platform::log::error("openwings on '" + gameObject().path() + "': no Animator on the wings");
    }
}

void openwings::onEnable() {
    setWingsOpen(true);
    if (ParticilController* flames = getComponent<ParticilController>()) {
        flames->ActiveAfter(kFlameDelay);
    } else {
        platform::log::error("openwings on '" + gameObject().path() + "': no ParticilController on the wings");
    }
}

void openwings::onDisable() {
    setWingsOpen(false);
    if (ParticilController* flames = getComponent<ParticilController>()) {
        flames->UnActiveAfter(kFlameDelay);
    } else {
        platform::log::error("openwings on '" + gameObject().path() + "': no ParticilController on the wings");
    }
    // Disabling the component alone would leave the object active, so unfolding again needs both
    // the object active and the component enabled.
    gameObject().setActive(false);
}

void openwings::describe(platform::TypeBuilder<openwings>&) {}
