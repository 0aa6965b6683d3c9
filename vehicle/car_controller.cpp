/*
 * Flies the vehicle by turning its transform from the stick in update and pushing its body along
 * the resulting forward axis in fixedUpdate. The throttle slider links the two: update copies it
 * to gasThrottle, which the physics step reads. Once GameController has set isEndFly, update also
 * casts a ray each frame until the ground is near, then calls GameController back to restore the
 * truck. Crashes and water pass the failure to UIManagerObject with a delay.
 */
#include "vehicle/car_controller.h"

#include <string>

#include "hud/ui_manager_object.h"
#include "level/level_manger.h"
#include "menu/sound_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/mathf.h"
#include "platform/core/quat.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/packages/tween/rotation_tween.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/slider.h"
#include "vehicle/game_controller.h"
#include "vehicle/pan_wm.h"
#include "vehicle/particil_controller.h"

namespace {

constexpr float kFlameDelay = 2;
constexpr float kFlameOutDelay = 0.1f;
constexpr float kWingsOffDelay = 2;
constexpr float kFailDelay = 2;
// Drag set when left shift goes down, which slows the body; kDragUp replaces it when the key is
// released.
constexpr float kDragDown = 3;
constexpr float kDragUp = 0.5f;

}  // namespace

static std::string who(const CarController& c) { return "CarController on '" + c.gameObject().path() + "'"; }

// Starts the tweens forwards when play is true. When it is false they are just disabled, with no
// run backwards.
void CarController::playWingTweens(bool play) {
    platform::GameObject* wings = flyWings.get();
    if (!wings) return;
    for (platform::RotationTween* tween : wings->getComponentsInChildren<platform::RotationTween>(true)) {
        if (&tween->gameObject() == wings) continue;  // the tweens are on the wings' children
        tween->setEnabled(play);
        if (play) {
            tween->PlayForward();
            platform::log::info("ya chala ha ");
        }
    }
}

void CarController::onEnable() {
    // While StartForce is set, update ignores the vertical stick; ChangeBool clears it after
    // kStartForceTime. Both lines come before the wings check, so a vehicle without wings still
    // gets its climb.
    StartForce = true;
    invoke("ChangeBool", kStartForceTime);
    platform::GameObject* wings = flyWings.get();
    if (!wings) {
        faults_.error("flyWings", who(*this), "flyWings is not set; the flying vehicle has no wings");
        return;
    }
    if (platform::Animator* animator = wings->getComponent<platform::Animator>())
        animator->SetBool("wingsOpen", true);
    if (ParticilController* flames = wings->getComponent<ParticilController>()) flames->ActiveAfter(kFlameDelay);
    playWingTweens(true);
}

void CarController::start() {
    _rig = getComponent<platform::Rigidbody>();
    if (!_rig) faults_.error("_rig", who(*this), "no Rigidbody; no thrust");
    // A slider set on the component wins; the level controller's is the fallback.
    if (!slider) {
        if (LevelManger* level = LevelManger::instance.get()) slider = level->slider;
    }
    if (!slider) faults_.error("slider", who(*this), "no throttle slider (own or the level controller's)");
    // The starting 0.35 lies below kCrashThrottle, so a bump before the player has raised the
    // throttle does not count as a crash.
    setSlider(kStartThrottle);
}

// A missing slider reads as 0, which means no thrust and also no crash, since onCollisionEnter
// ignores low throttle.
float CarController::sliderValue() const {
    const platform::Slider* s = slider.get();
    return s ? s->value : 0.0f;
}

void CarController::setSlider(float value) {
    if (platform::Slider* s = slider.get()) s->setValue(value);
}

// Turns the vehicle about its own axes, then eases the whole rotation towards a target with the
// same yaw and a chosen bank. With the default speeds, horizontal 1 over 0.02 s yaws by 1 degree
// and then moves the rotation 1% of the way to the 25 degree bank.
void CarController::steer(float horizontal, float vertical, float dt) {
    hAxis = horizontal;
    vAxis = vertical;
    platform::Transform& t = transform();
    t.rotate(platform::Vec3::up(), hAxis * xRotSpeed * dt, platform::Space::Self);
    t.rotate(platform::Vec3::right(), vAxis * yRotSpeed * dt, platform::Space::Self);
    // Read after both turns so that the target holds this frame's yaw and pitch; older angles
    // would make the easing pull against the input.
    const platform::Vec3 e = t.rotation().eulerAngles();
    // With vertical input the target pitch is the current one, so nothing works against the stick;
    // at exactly 0 the nose eases back to level.
    const float pitch = vAxis == 0 ? 0.0f : e.x;
    float roll = 0;
    // Inputs from -0.1 to 0.1 aim for a roll of 0, so a nearly centred stick levels the wings.
    if (hAxis > kBankDeadZone)
        roll = -kBankAngle;
    else if (hAxis < -kBankDeadZone)
        roll = kBankAngle;
    const platform::Quat target = platform::Quat::euler(pitch, e.y, roll);
    t.setRotation(platform::Quat::lerp(t.rotation(), target, dt * 0.5f));
}

void CarController::update() {
    const platform::VirtualInput& stick = platform::VirtualInput::current();
    const float horizontal = stick.axis("Horizontal");
    // Just the vertical axis is overridden during the forced climb; the player can already turn.
    const float vertical = StartForce ? kStartClimb : stick.axis("Vertical");
    gasThrottle = sliderValue();

    const platform::Input& keys = platform::Input::current();
    if (platform::Rigidbody* body = _rig.get()) {
        if (keys.keyDown(platform::Key::LeftShift))
            body->drag = kDragDown;
        else if (keys.keyUp(platform::Key::LeftShift))
            body->drag = kDragUp;
    }

    steer(horizontal, vertical, platform::Time::deltaTime());

    if (!isEndFly) return;
    platform::log::debug("Called endfly");
    const platform::PhysicsWorld* physics = platform::PhysicsWorld::of(world());
    if (!physics) return;
    const platform::Transform& t = transform();
    // The ray follows the vehicle's own down axis, so a bank lengthens it: 9.5 above flat ground,
    // a 25 degree bank reads about 10.5, which is still too far to hand over. The default layer of
    // -1 converts to a mask with all 32 bits set.
    hit = physics->raycast(t.position(), -t.up(), std::numeric_limits<float>::infinity(),
                           static_cast<uint32_t>(layer), &gameObject());
    if (!hit) return;
    platform::log::debug("Did Hit " + (hit->collider ? hit->collider->gameObject().name() : std::string()));
    // The throttle is cut as soon as the ray hits, at whatever distance, and again each frame
    // until the hand-over, so the player cannot power out of the descent. It also keeps the
    // touch-down below the crash threshold.
    setSlider(0);
    if (hit->distance < kHandOverDistance) {
        platform::log::info("Distance is less then 5");
        // Cleared before the call, because DrivingModeAgain destroys the flying vehicle and the
        // hand-over must not run twice.
        isEndFly = false;
        if (GameController* flight = GameController::instance.get())
            flight->DrivingModeAgain();
        else
            faults_.error("GameController", who(*this), "no GameController; the truck is not put back");
    }
}

void CarController::fixedUpdate() {
    platform::Rigidbody* body = _rig.get();
    if (!body) return;
    // The step length scales the force, so power is tuned to it: 0.02 s, power 500 and throttle
    // 0.35 give a force of 3.5. Changing the physics step changes the acceleration.
    const float thrust = platform::Time::fixedDeltaTime() * power * gasThrottle;
    body->addForce(transform().forward() * thrust, platform::ForceMode::Force);
}

void CarController::onCollisionEnter(const platform::Collision&) {
    // The slider decides what counts as a crash, not the speed of the impact. Since a crash sets
    // the slider to 0, further contacts of the same crash stop here as long as it stays down.
    if (sliderValue() <= kCrashThrottle) return;
    platform::log::info("Crashed");
    if (platform::GameObject* blast = explesionPartical.get()) blast->setActive(true);
    PanWM::shake_value = 1;
    setSlider(0);
    GameController* flight = GameController::instance.get();
    // A missing link at any point of this chain, from controller to camera to first child to
    // PanWM, ends in the same logged fault, and the rest of the crash still runs.
    platform::GameObject* cam = flight ? flight->fly_camera.get() : nullptr;
    platform::Transform* pan = cam && cam->transform().childCount() > 0 ? cam->transform().child(0) : nullptr;
    if (PanWM* shake = pan ? pan->gameObject().getComponent<PanWM>() : nullptr)
        shake->setEnabled(true);
    else
        faults_.error("PanWM", who(*this), "no PanWM on the first child of GameController.fly_camera; no shake");
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayExplesionSound();
    if (platform::GameObject* wings = flyWings.get()) wings->setActive(false);
    if (UIManagerObject* panels = UIManagerObject::instance.get())
        panels->ShowLevelFailAfter(kFailDelay, "Crashed");
    else
        faults_.error("UIManagerObject", who(*this), "no UIManagerObject; a crash ends nothing");
}

void CarController::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Water")) return;
    if (UIManagerObject* panels = UIManagerObject::instance.get())
        panels->ShowLevelFailAfter(kFailDelay, "Try not to fall in water");
    else
        faults_.error("UIManagerObject", who(*this), "no UIManagerObject; water ends nothing");
}

// Begins stowing the wings for the landing. The wings object stays active for kWingsOffDelay so
// that the closing animation has time to show before OffWings hides it.
void CarController::EndFly() {
    playWingTweens(false);
    if (platform::GameObject* wings = flyWings.get()) {
        if (platform::Animator* animator = wings->getComponent<platform::Animator>())
            animator->SetBool("wingsOpen", false);
        if (ParticilController* flames = wings->getComponent<ParticilController>())
            flames->UnActiveAfter(kFlameOutDelay);
    }
    invoke("OffWings", kWingsOffDelay);
}

void CarController::OffWings() {
    if (platform::GameObject* wings = flyWings.get()) wings->setActive(false);
}

// The value lasts until the next update, which copies the slider into gasThrottle again.
void CarController::GasPedal(platform::Slider* throttle) {
    if (throttle) gasThrottle = throttle->value;
}

void CarController::ChangeBool() { StartForce = false; }

// OffWings and ChangeBool are also named by string in the invoke calls above, so a rename has to
// change both places.
void CarController::describe(platform::TypeBuilder<CarController>& t) {
    t.field("_rig", &CarController::_rig)
        .field("engineSound", &CarController::engineSound)
        .field("power", &CarController::power)
        .field("xRotSpeed", &CarController::xRotSpeed)
        .field("yRotSpeed", &CarController::yRotSpeed)
        .field("enginePitch", &CarController::enginePitch)
        .field("hAxis", &CarController::hAxis)
        .field("vAxis", &CarController::vAxis)
        .field("gasThrottle", &CarController::gasThrottle)
        .field("kph", &CarController::kph)
        .field("mph", &CarController::mph)
        .field("slider", &CarController::slider)
        .field("isEndFly", &CarController::isEndFly)
        .field("flyWings", &CarController::flyWings)
        .field("arrow", &CarController::arrow)
        .field("explesionPartical", &CarController::explesionPartical)
        .field("time", &CarController::time)
        .field("StartForce", &CarController::StartForce)
        .field("layer", &CarController::layer)
        .field("hTilt", &CarController::hTilt)
        .op("EndFly", &CarController::EndFly)
        .op("OffWings", &CarController::OffWings)
        .op("GasPedal", &CarController::GasPedal)
        .op("ChangeBool", &CarController::ChangeBool);
}
