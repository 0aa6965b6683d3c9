#include "scenery/scenery_types.h"

#include "platform/core/type_registry.h"
#include "scenery/animated_car_script.h"
#include "scenery/change_enviroment.h"
#include "scenery/destroy.h"
#include "scenery/fps_display.h"
#include "scenery/object_move.h"
#include "scenery/player_animation_controller.h"
#include "scenery/radomanim.h"
#include "scenery/rotate.h"
#include "scenery/rotator.h"
#include "scenery/rotator_it.h"
#include "scenery/roundaboutrotate.h"
#include "scenery/show_water.h"
#include "scenery/water_animation.h"
#include "scenery/water_move.h"

void registerSceneryTypes(platform::TypeRegistry& r) {
    r.component<Rotate>("Rotate").field("angle", &Rotate::angle);
    r.component<Rotator>("Rotator")
        .field("curve", &Rotator::curve)
        .field("speed", &Rotator::speed)
        .field("time", &Rotator::time);
    r.component<Rotator_it>("Rotator_it")
        .field("OriginalRotate", &Rotator_it::OriginalRotate)
        .field("rotateDegree", &Rotator_it::rotateDegree)
        .field("RotarSpeed", &Rotator_it::RotarSpeed);
    r.component<roundaboutrotate>("roundaboutrotate");
    r.component<ShowWater>("ShowWater");
    r.component<radomanim>("radomanim").field("no", &radomanim::no);
    r.component<WaterAnimation>("WaterAnimation")
        .field("scrollSpeed", &WaterAnimation::scrollSpeed)
        .field("rend", &WaterAnimation::rend);
    r.component<WaterMove>("WaterMove")
        .field("scrollSpeed", &WaterMove::scrollSpeed)
        .field("scrollSpeed2", &WaterMove::scrollSpeed2)
        .field("offset", &WaterMove::offset)
        .field("offset2", &WaterMove::offset2)
        .field("material", &WaterMove::material);
    r.component<ObjectMove>("ObjectMove")
        .field("timeToReachTarget", &ObjectMove::timeToReachTarget)
        .field("activeWaypointIndex", &ObjectMove::activeWaypointIndex);
    r.component<AnimatedCarScript>("AnimatedCarScript")
        .field("tireRotationSpeed", &AnimatedCarScript::tireRotationSpeed)
        .field("isMoving", &AnimatedCarScript::isMoving)
        .field("flare", &AnimatedCarScript::flare)
        .field("tires", &AnimatedCarScript::tires);
    r.component<destroy>("destroy");
    r.component<PlayerAnimationController>("PlayerAnimationController")
        .op("PlayAnimation", &PlayerAnimationController::PlayAnimation);
    r.component<fpsDisplay>("fpsDisplay").field("deltaTime", &fpsDisplay::deltaTime);
    r.record<TerrainTexture>("TerrainTexture").field("Textures", &TerrainTexture::Textures);
    r.component<ChangeEnviroment>("ChangeEnviroment")
        .staticField("Instance", &ChangeEnviroment::Instance)
        .field("TerrainTextures", &ChangeEnviroment::TerrainTextures)
        .field("terraindata", &ChangeEnviroment::terraindata)
        .field("terrain", &ChangeEnviroment::terrain)
        .field("terrainTransform", &ChangeEnviroment::terrainTransform)
        .field("selectedtexture", &ChangeEnviroment::selectedtexture)
        .field("selectedTexture", &ChangeEnviroment::selectedTexture)
        .field("skyboxes", &ChangeEnviroment::skyboxes)
        .field("camera", &ChangeEnviroment::camera);
}
