/*
 * Runs one timed boost on the chase camera. onEnable arms the countdown and shows the effects,
 * update spends the countdown while widening the chase distance and then narrows it again, and a
 * delayed DisableScript turns the component off. The next boost starts when the component is
 * enabled again.
 */
#include "vehicle/camera_shake.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/packages/drive/chase_camera.h"
#include "platform/render/particle_system.h"

namespace {
constexpr float kBoostSeconds = 4;
constexpr float kBoostDistance = 8;  // pulled back up to here while boosting
constexpr float kRestDistance = 6;   // eased back down to here afterwards
}  // namespace

void CameraShake::awake() {
    if (!camTransform) camTransform = &transform();
    driveCamera = getComponentInParent<platform::ChaseCamera>(true);
    if (!driveCamera) platform::log::error("CameraShake on " + gameObject().name() + ": no driveCamera among the parents");
}

void CameraShake::onEnable() {
    // The wind effect is taken from the first child, so the order of the children matters; this
    // replaces a value set in the scene.
    airEffect = transform().childCount() > 0 ? &transform().child(0)->gameObject() : nullptr;
    if (platform::Transform* cam = camTransform.get()) originalPos = cam->localPosition();
    shakeDuration = kBoostSeconds;
    platform::setActive(nosEffect, true);
    platform::setActive(airEffect, true);
    if (platform::GameObject* air = airEffect.get())
        if (auto* particles = air->getComponent<platform::ParticleSystem>()) particles->Play();
}

void CameraShake::update() {
    const float dt = platform::Time::deltaTime();
    platform::ChaseCamera* chase = driveCamera.get();
    // The countdown loses decreaseFactor per second: at 1 the boost lasts 4 s, at 2 it lasts 2 s.
    // The distance grows by 3 a second, so 6 to 8 takes about 0.67 s.
    if (shakeDuration > 0) {
        shakeDuration -= dt * decreaseFactor;
        if (chase && chase->distance < kBoostDistance) chase->distance += 3 * dt;
        return;
    }
    if (chase && chase->distance > kRestDistance) chase->distance -= 6 * dt;
    shakeDuration = 0;
    if (platform::Transform* cam = camTransform.get()) cam->setLocalPosition(originalPos);
    // update keeps coming here each frame until DisableScript runs, and without this flag each of
    // those frames would queue another call.
    if (!isOnce) {
        isOnce = true;
        platform::setActive(nosEffect, false);
        platform::setActive(airEffect, false);
        invoke("DisableScript", 1.5f);
    }
}

void CameraShake::DisableScript() {
    setEnabled(false);
    // Cleared so that the end of the next boost hides the effects again.
    isOnce = false;
}

void CameraShake::describe(platform::TypeBuilder<CameraShake>& t) {
    t.field("camTransform", &CameraShake::camTransform)
        .field("shakeDuration", &CameraShake::shakeDuration)
        .field("shakeAmount", &CameraShake::shakeAmount)
        .field("decreaseFactor", &CameraShake::decreaseFactor)
        .field("driveCamera", &CameraShake::driveCamera)
        .field("originalPos", &CameraShake::originalPos)
        .field("nosEffect", &CameraShake::nosEffect)
        .field("airEffect", &CameraShake::airEffect)
        .field("isOnce", &CameraShake::isOnce)
        .op("DisableScript", &CameraShake::DisableScript);
}
