/*
 * Starts the photo moment when a "Player" object enters and schedules OffCameraShutter, which
 * undoes the camera and the slowed time.
 */
#include "level/screen_shot_taker.h"

#include "hud/ui_manager_object.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/core/time.h"
#include "platform/render/picture_requests.h"

void ScreenShotTaker::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (camera) camera->setActive(true);
    platform::Time::setTimeScale(0.15f);
    if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->PlayCameraShutter();
    // In a window this frame, through the photo camera, is kept as photo-N.png.
    platform::PictureRequests::request(kPictureName);
    // With the box collider gone, it cannot set off a second photo. The component itself stays, as
    // OffCameraShutter still has to run on it.
    if (auto* box = getComponent<platform::BoxCollider>()) world().destroy(box);
    // At a time scale of 0.15, 0.4 s of game time lasts about 2.7 s for the player.
    invoke("OffCameraShutter", 0.4f);
}

void ScreenShotTaker::OffCameraShutter() {
    if (camera) camera->setActive(false);
    platform::Time::setTimeScale(1.0f);
}

void ScreenShotTaker::describe(platform::TypeBuilder<ScreenShotTaker>& t) {
    t.field("camera", &ScreenShotTaker::camera).op("OffCameraShutter", &ScreenShotTaker::OffCameraShutter);
}
