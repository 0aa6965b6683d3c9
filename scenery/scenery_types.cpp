/*
 * Registers the scenery module's components, and the one record they use, with the type registry.
 * Each is registered under a string equal to its class name, including the lower-case ones, and no
 * base is named for any of them.
 */
#include "scenery/scenery_types.h"

#include "platform/core/type_registry.h"
#include "scenery/animated_car_script.h"
#include "scenery/change_enviroment.h"
#include "scenery/destroy.h"
#include "scenery/environment_look.h"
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
    // A false result skips the whole list.
    if (!r.beginModule("scenery")) return;
    r.component<Rotate>("Rotate");
    r.component<Rotator>("Rotator");
    r.component<Rotator_it>("Rotator_it");
    r.component<roundaboutrotate>("roundaboutrotate");
    r.component<ShowWater>("ShowWater");
    r.component<radomanim>("radomanim");
    r.component<WaterAnimation>("WaterAnimation");
    r.component<WaterMove>("WaterMove");
    r.component<ObjectMove>("ObjectMove");
    r.component<AnimatedCarScript>("AnimatedCarScript");
    r.component<destroy>("destroy");
    r.component<PlayerAnimationController>("PlayerAnimationController");
    r.component<fpsDisplay>("fpsDisplay");
    // A record rather than a component: it is the element type of ChangeEnviroment's
    // TerrainTextures list and is registered just before that component.
    r.record<TerrainTexture>("TerrainTexture");
    r.component<ChangeEnviroment>("ChangeEnviroment");
    r.component<EnvironmentLook>("EnvironmentLook");
}
