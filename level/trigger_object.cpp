/*
 * Turns the vehicle's contacts into game events by the tag of the object it meets. Entering a
 * volume acts at once: finish, coin, checkpoint or fall. Staying in a hold zone fills a shared
 * indicator, and a full one raises that zone's channel and removes the zone; leaving early empties
 * it. Several actions come in two halves, an immediate one and a delayed Off call that clears up
 * after it. The level controller and the panel manager are looked up at each use, so a missing one
 * costs only its own step.
 */
#include "level/trigger_object.h"

#include <string>

#include "hud/ui_manager_object.h"
#include "level/counter_up.h"
#include "level/level_manger.h"
#include "menu/sound_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/packages/drive/chase_camera.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/packages/tween/rotation_tween.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/ui/graphic.h"
#include "progress/prefs_manager.h"
#include "vehicle/enable_effect.h"
#include "vehicle/particil_controller.h"

platform::EventChannel<> TriggerObject::OnCarAttach;
platform::EventChannel<> TriggerObject::OnParkRefinery;
platform::EventChannel<> TriggerObject::OnOilRefinery;

namespace {

// The chase camera that the closer no-trailer view and the finish freeze act on.
constexpr float kNoTrailerDistance = 8.06f;
constexpr float kNoTrailerHeight = 4.5f;
constexpr float kNoTrailerPitch = 30.2f;

// The steps are added per stay callback and are not scaled by time. A park zone needs five
// callbacks to fill and a sixth to complete, while "Attach" takes about four times as many.
constexpr float kParkStep = 0.2f;
constexpr float kFuelParkStep = 0.2f;
constexpr float kAttachStep = 0.05f;

void playEffect(platform::GameObject& effect) {
    if (auto* particles = effect.getComponentInChildren<platform::ParticleSystem>(true)) particles->Play();
}

void playBubble() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayBubbleSound();
}

// Gives null if the level controller, its camera rig or the chase camera in it is missing. The
// caller decides what that means: ChangeCamera logs it, OffCamera passes over it.
platform::ChaseCamera* driveChaseCamera() {
    LevelManger* level = LevelManger::instance.get();
    platform::GameObject* rig = level ? level->driveCamera.get() : nullptr;
    return rig ? rig->getComponentInChildren<platform::ChaseCamera>(true) : nullptr;
}

}  // namespace

void TriggerObject::complain(const std::string& what) const {
    platform::log::error(platform::describeObject(this) + ": " + what);
}

UIManagerObject* TriggerObject::panels(const char* request) const {
    UIManagerObject* ui = UIManagerObject::instance.get();
    if (!ui) complain(std::string("no panel manager (UIManagerObject.instance) for ") + request);
    return ui;
}

void TriggerObject::start() {
    // The level controller's indicator replaces the one set in the scene; without a controller the
    // scene's own reference stays.
    if (LevelManger* level = LevelManger::instance.get()) attachFiller = level->attachFiller;
    if (platform::Image* filler = attachFiller.get()) filler->fillAmount = 0.0f;

    if (isTrailer) {
        setActive(trailerBody, true);
    } else {
        setActive(trailerBody, false);
        invoke("ChangeCamera", 0.1f);  // a truck without trailer gets the closer camera
    }
    // Depends on the trailer object being set, not on isTrailer, so a truck whose trailer is
    // switched off still gets the position.
    if (platform::GameObject* trailer = trailerBody.get()) positionOfTrailer = &trailer->transform();
}

// Obstacle hits are counted from the latest enabling, so switching the component off and on gives
// the driver a fresh count.
void TriggerObject::onEnable() { counter = 0; }

void TriggerObject::onTriggerEnter(platform::Collider& other) {
    platform::GameObject& o = other.gameObject();
    // One flag guards both finish tags, so a vehicle that touches a second finish volume, or the
    // same one with another collider, does not complete the level twice.
    if (o.compareTag("Finish") && IsOnce) finish(o, false);
    if (o.compareTag("Finish1") && IsOnce) finish(o, true);
    if (o.compareTag("coin")) pickCoin(o);
    if (o.compareTag("CheckPoint")) passCheckpoint(o);
    if (o.compareTag("Water") || o.compareTag("Fail")) {
        if (UIManagerObject* ui = panels("the fall")) ui->ShowLevelFailAfter(1.5f, "Fall From Height.");
    }
}

// Runs once per vehicle because it clears IsOnce before anything else. The vehicle loses its
// controls and the level clock stops at once, the camera follows for one more second, and the
// complete panel is asked for with a delay of 2, after the view has frozen.
void TriggerObject::finish(platform::GameObject& finishObject, bool brake) {
    IsOnce = false;
    playBubble();
    if (brake) {
        // "Finish1" slows the vehicle through high drag. "Finish" leaves the drag alone and hides
        // the finish object's second child, which needs at least two children, hence the count
        // test.
        if (auto* body = gameObject().getComponentInChildren<platform::Rigidbody>(true)) body->drag = 10;
    } else if (finishObject.transform().childCount() > 1) {
        finishObject.transform().child(1)->gameObject().setActive(false);
    }
    stopDriving();
    if (LevelManger* level = LevelManger::instance.get()) {
        if (CounterUp* clock = level->counterUp.get()) clock->stopTimer = true;
    }
    invoke("OffCamera", 1.0f);
    if (UIManagerObject* ui = panels("the finish")) ui->ShowLevelCompleteAfter(2);
    if (auto* effect = finishObject.getComponent<EnableEffect>()) effect->EnableFinsihEffect();
}

void TriggerObject::stopDriving() {
    auto* car = gameObject().getComponentInChildren<platform::VehicleController>(true);
    if (!car) return;
    car->engineAudioOff = true;
    car->setEnabled(false);
}

void TriggerObject::pickCoin(platform::GameObject& coin) {
    // The coin is hidden before anything is credited, so it cannot be picked up again while the
    // effect plays. The effect is a single object reused for each coin; it is switched on before
    // its particles and sound are played.
    coin.setActive(false);
    if (platform::GameObject* effect = coinEffect.get()) {
        effect->setActive(true);
        playEffect(*effect);
        if (auto* sound = effect->getComponent<platform::AudioSource>()) sound->Play();
    }
    if (LevelManger* level = LevelManger::instance.get())
        level->AddCoins(50);
    else
        complain("no level controller (LevelManger.instance) to count the coin");
    invoke("OffCoinEffect", 1.0f);
}

// Hiding the checkpoint limits the bonus to one pass. A missing panel manager costs only the
// dialog: the effects and the bonus still follow.
void TriggerObject::passCheckpoint(platform::GameObject& checkpoint) {
    if (UIManagerObject* ui = panels("the checkpoint dialog")) ui->ShowCheckpointDialog();
    checkpoint.setActive(false);
    setActive(flyCoinEffect, true);
    setActive(CheckpointEffect, true);
    // The checkpoint bonus goes straight into the balance, not into the level's counter.
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + 50);
    if (platform::GameObject* effect = flyCoinEffect.get()) playEffect(*effect);
    invoke("OffFlyCoinEffect", 1.0f);
}

void TriggerObject::onTriggerStay(platform::Collider& other) {
    platform::GameObject& zone = other.gameObject();
    // After completion the indicator is hidden and back at zero. Another contact with the same
    // zone in that frame would show it again and start a new fill for a zone that is about to go.
    if (zone.isDestroyed()) return;  // completed earlier in this frame
    if (zone.compareTag("Park")) hold(zone, kParkStep, OnParkRefinery);
    if (zone.compareTag("FuelPark")) hold(zone, kFuelParkStep, OnOilRefinery);
    if (zone.compareTag("Attach")) hold(zone, kAttachStep, OnCarAttach);
}

// The indicator's fill is itself the progress, so there is no separate counter and all hold zones
// share it. With a step of 0.2 it goes 0.2, 0.4, 0.6, 0.8, 1.0 over five calls; the sixth finds it
// full and completes the zone.
void TriggerObject::hold(platform::GameObject& zone, float step, const platform::EventChannel<>& done) {
    platform::Image* filler = attachFiller.get();
    if (!filler) {
        // Stay callbacks keep coming while the vehicle is in the zone, so the flag holds this
        // message to a single log line.
        if (!reportedNoFiller_) complain("no hold indicator (attachFiller); the zone cannot complete");
        reportedNoFiller_ = true;
        return;
    }
    const float f = filler->fillAmount;
    if (f < 1.0f) {
        // An earlier zone's completion hid it; a second hold in the level must be seen too.
        if (!filler->gameObject().activeSelf()) filler->gameObject().setActive(true);
        filler->fillAmount = f + step;
        return;
    }
    // The subscribers run before the zone goes, so they still see it.
    done.raise();
    filler->gameObject().setActive(false);
    world().destroy(&zone);
    // The next zone reads its starting progress from this value; left at 1 it would complete on
    // first contact.
    filler->fillAmount = 0.0f;
}

void TriggerObject::onTriggerExit(platform::Collider& other) {
    const platform::GameObject& zone = other.gameObject();
    // Only the hold zones may empty the indicator. Leaving some other volume, such as a
    // checkpoint, in the middle of a hold must not cost the progress.
    if (!zone.compareTag("Attach") && !zone.compareTag("FuelPark") && !zone.compareTag("Park")) return;
    if (platform::Image* filler = attachFiller.get()) filler->fillAmount = 0.0f;  // a hold must be unbroken
}

void TriggerObject::onCollisionEnter(const platform::Collision& collision) {
    // The collision may carry no object, so that is tested before the tag is read.
    if (!collision.gameObject || !collision.gameObject->compareTag("parkenemy")) return;
    counter += 1;
    failcheck();
}

void TriggerObject::ChangeCamera() {
    platform::ChaseCamera* camera = driveChaseCamera();
    if (!camera) {
        complain("no chase camera on the level controller's driveCamera for the no-trailer view");
        return;
    }
    camera->distance = kNoTrailerDistance;
    camera->height = kNoTrailerHeight;
    camera->pitchAngle = kNoTrailerPitch;
}

// Swaps the road parts for the flying ones. The wings object is switched on first, so the
// animator, flames and tweens found on it are driven on an active object. With gravity off the
// body no longer falls by itself.
void TriggerObject::ChangeToFly() {
    setActive(wings, true);
    setActive(flycarBody, true);
    setActive(lightbody, true);
    setActive(chassieBody, false);
    setActive(trailerBody, false);
    if (platform::GameObject* w = wings.get()) {
        if (auto* animator = w->getComponent<platform::Animator>()) animator->SetBool("wingsOpen", true);
        if (auto* flames = w->getComponent<ParticilController>()) flames->ActiveAfter(2);
    }
    if (auto* body = gameObject().getComponentInChildren<platform::Rigidbody>(true)) body->useGravity = false;
    setActive(chassieJoint, false);
    if (platform::GameObject* w = wings.get()) {
        for (auto* tween : w->getComponentsInChildren<platform::RotationTween>(true)) {
            tween->setEnabled(true);
            tween->PlayForward();
        }
    }
}

// Brings the road parts back and starts closing the wings. They stay visible for two more seconds
// so that the closing animation can be seen, and OffWings then hides them. The rotation tweens are
// only stopped where they are, not played backward.
void TriggerObject::ChangeToGround() {
    setActive(chassieBody, true);
    setActive(trailerBody, true);
    if (platform::GameObject* w = wings.get()) {
        for (auto* tween : w->getComponentsInChildren<platform::RotationTween>(true)) tween->setEnabled(false);
    }
    setActive(chassieJoint, true);
    if (platform::GameObject* w = wings.get()) {
        if (auto* animator = w->getComponent<platform::Animator>()) animator->SetBool("wingsOpen", false);
        if (auto* flames = w->getComponent<ParticilController>()) flames->UnActiveAfter(0.1f);
    }
    setActive(flycarBody, false);
    setActive(lightbody, false);
    invoke("OffWings", 2.0f);
    // Gravity stays off: landing hands the body back to whoever turns it on.
}

void TriggerObject::OffWings() {
    // The flying body and the lights are already off when this follows ChangeToGround; the two
    // calls count when the operation is run on its own.
    setActive(flycarBody, false);
    setActive(lightbody, false);
    setActive(wings, false);
}

void TriggerObject::OffCamera() {
    if (!LevelManger::instance) return;
    if (platform::ChaseCamera* camera = driveChaseCamera()) camera->setEnabled(false);  // the view freezes
}

void TriggerObject::OffCoinEffect() { setActive(coinEffect, false); }

void TriggerObject::OffFlyCoinEffect() {
    setActive(flyCoinEffect, false);
    setActive(CheckpointEffect, false);
}

void TriggerObject::OffLapObject() { setActive(lapobject, false); }

// Switches off the whole object this component sits on, not just its sounds.
void TriggerObject::OffAllSoubnds() { gameObject().setActive(false); }

void TriggerObject::failcheck() {
    // Tests for exactly 2: the first hit passes, the second asks for the fail panel, and a third
    // finds 3 and does nothing.
    if (counter != 2) return;  // only the second obstacle hit fails; later hits ask nothing
    if (UIManagerObject* ui = panels("the obstacle fail")) ui->LevelFail();
}

// The names given to the operations are the same strings the delayed calls above use, such as
// "OffWings" and "OffCoinEffect". Rename both together.
void TriggerObject::describe(platform::TypeBuilder<TriggerObject>& t) {
    t.field("coinEffect", &TriggerObject::coinEffect)
        .field("flycarBody", &TriggerObject::flycarBody)
        .field("chassieBody", &TriggerObject::chassieBody)
        .field("trailerBody", &TriggerObject::trailerBody)
        .field("wings", &TriggerObject::wings)
        .field("arrow", &TriggerObject::arrow)
        .field("lightbody", &TriggerObject::lightbody)
        .field("flyCoinEffect", &TriggerObject::flyCoinEffect)
        .field("ObjectToFly", &TriggerObject::ObjectToFly)
        .field("chassieJoint", &TriggerObject::chassieJoint)
        .field("truckKnob", &TriggerObject::truckKnob)
        .field("secondTrailer", &TriggerObject::secondTrailer)
        .field("water", &TriggerObject::water)
        .field("CheckpointEffect", &TriggerObject::CheckpointEffect)
        .field("positionOfTrailer", &TriggerObject::positionOfTrailer)
        .field("isTrailer", &TriggerObject::isTrailer)
        .field("counter", &TriggerObject::counter)
        .field("attachFiller", &TriggerObject::attachFiller)
        .field("lapobject", &TriggerObject::lapobject)
        .field("IsOnce", &TriggerObject::IsOnce)
        .op("ChangeCamera", &TriggerObject::ChangeCamera)
        .op("ChangeToFly", &TriggerObject::ChangeToFly)
        .op("ChangeToGround", &TriggerObject::ChangeToGround)
        .op("OffWings", &TriggerObject::OffWings)
        .op("OffCamera", &TriggerObject::OffCamera)
        .op("OffCoinEffect", &TriggerObject::OffCoinEffect)
        .op("OffFlyCoinEffect", &TriggerObject::OffFlyCoinEffect)
        .op("OffLapObject", &TriggerObject::OffLapObject)
        .op("OffAllSoubnds", &TriggerObject::OffAllSoubnds)
        .op("failcheck", &TriggerObject::failcheck);
}
