#pragma once
// A wings object as the vehicle templates carry it: an animator with the "wingsOpen" bool,
// the flame controller with a left and a right flame, and openwings; optionally under a
// vehicle with a WingsController.

#include <memory>

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "vehicle/openwings.h"
#include "vehicle/particil_controller.h"

namespace vehicletest {

class WingsRig {
public:
    // Built inactive, so nothing runs until the test says; openwings starts as `openerEnabled`.
    WingsRig(platform::World& world, bool openerEnabled) {
        platform::AnimatorControllerData data;
        data.parameters.push_back({"wingsOpen", platform::AnimatorParameterType::Bool, false, 0});
        data.states.push_back({"Folded", -1, 1, false});
        controller = std::make_unique<platform::AnimatorController>(data);

        wings = world.createObject("Wings");
        wings->setActive(false);
        animator = wings->addComponent<platform::Animator>();
        animator->controller = controller.get();
        flames = wings->addComponent<ParticilController>();
        left = world.createObject("FlameLeft");
        right = world.createObject("FlameRight");
        left->transform().setParent(&wings->transform());
        right->transform().setParent(&wings->transform());
        left->setActive(false);
        right->setActive(false);
        flames->fireparticleLeft = left;
        flames->fireparticlRight = right;
        opener = wings->addComponent<openwings>();
        opener->setEnabled(openerEnabled);
    }

    bool flamesLit() const { return left->activeSelf() && right->activeSelf(); }
    bool flamesOut() const { return !left->activeSelf() && !right->activeSelf(); }
    bool open() const { return animator->GetBool("wingsOpen"); }

    std::unique_ptr<platform::AnimatorController> controller;
    platform::GameObject* wings = nullptr;
    platform::Animator* animator = nullptr;
    ParticilController* flames = nullptr;
    platform::GameObject* left = nullptr;
    platform::GameObject* right = nullptr;
    openwings* opener = nullptr;
};

}  // namespace vehicletest
