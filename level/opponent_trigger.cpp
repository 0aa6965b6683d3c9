/*
 * Sorts trigger contacts by the tag of the object touched: "Finish" ends the opponent's drive,
 * while "blueNos" and "yellowNos" use up the pickup and light the matching effect. Contacts with
 * other tags do nothing.
 */
#include "level/opponent_trigger.h"

#include "level/counter_up.h"
#include "level/level_manger.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/render/particle_system.h"

namespace {

// The object is switched on before its particle systems are played. An unset effect is skipped,
// but the pickup has already been hidden by then.
void boost(platform::GameObject* effect) {
    if (!effect) return;
    effect->setActive(true);
    for (auto* particles : effect->getComponentsInChildren<platform::ParticleSystem>()) particles->Play();
}

}  // namespace

void OpponentTrigger::onTriggerEnter(platform::Collider& other) {
    platform::GameObject& hit = other.gameObject();
    // IsOnce is cleared at the first finish, so touching the line again neither disables the car
    // nor stops the clock a second time.
    if (hit.compareTag("Finish") && IsOnce) {
        IsOnce = false;
        if (auto* car = gameObject().getComponentInParent<platform::VehicleController>()) car->setEnabled(false);
        LevelManger* level = LevelManger::instance.get();
        // The clock is null when there is no level controller or when its counterUp is unset; both
        // cases end in the same error line.
        if (CounterUp* clock = level ? level->counterUp.get() : nullptr) clock->stopTimer = true;
        else platform::log::error(platform::describeObject(this) + ": no level clock (LevelManger.instance.counterUp) to stop");
    } else if (hit.compareTag("blueNos")) {
        hit.setActive(false);
        boost(blueNos.get());
    } else if (hit.compareTag("yellowNos")) {
        hit.setActive(false);
        boost(yellowNos.get());
    }
}

void OpponentTrigger::describe(platform::TypeBuilder<OpponentTrigger>& t) {
    t.field("blueNos", &OpponentTrigger::blueNos)
        .field("yellowNos", &OpponentTrigger::yellowNos)
        .field("IsOnce", &OpponentTrigger::IsOnce);
}
