/*
 * Enters the level components and the Enviroment enumeration into the type registry as one module
 * called "level". Each type is registered under a string that repeats its class name letter for
 * letter, unusual spellings included, so renaming a class and renaming its registered string are
 * two separate changes. The fields and operations of a component are listed in its own describe
 * function, not here.
 */
#include "level/level_types.h"

#include "level/activate_on_enter.h"
#include "level/arrow_movement.h"
#include "level/arrow_pointer.h"
#include "level/arrow_thief_pointer.h"
#include "level/checkpoint.h"
#include "level/checkpoint_controller.h"
#include "level/continue.h"
#include "level/continue_end.h"
#include "level/counter_up.h"
#include "level/enviroment.h"
#include "level/land_sliding_warning.h"
#include "level/level_data.h"
#include "level/level_manger.h"
#include "level/level_properties.h"
#include "level/level_reference.h"
#include "level/level_spawning_manager.h"
#include "level/look_at_target_controller.h"
#include "level/oil_park_refainery.h"
#include "level/oil_refainery.h"
#include "level/opponent_trigger.h"
#include "level/police_man_reached.h"
#include "level/race_position_tracker.h"
#include "level/refainery_base.h"
#include "level/screen_shot_taker.h"
#include "level/series_only.h"
#include "level/time_controller.h"
#include "level/trigger_gate.h"
#include "level/trigger_object.h"
#include "level/trigger_parking.h"
#include "level/trigger_rock.h"
#include "level/truck_attach_handler.h"
#include "level/waypoint_reached.h"
#include "platform/core/type_registry.h"

void registerLevelTypes(platform::TypeRegistry& r) {
    // When beginModule answers false the function leaves before registering anything, so this call
    // enters either the whole list or none of it.
    if (!r.beginModule("level")) return;
    // Registered ahead of LevelProperties, whose CurrentLevelEnv field has this type.
    r.enumType<Enviroment>("Enviroment");
    r.component<LevelProperties>("LevelProperties");
    r.component<LevelReference>("LevelReference");
    r.component<LevelData>("LevelData");
    r.component<LevelSpawningManager>("LevelSpawningManager");
    r.component<CounterUp>("CounterUp");
    r.component<LevelManger>("LevelManger");
    r.component<TriggerObject>("TriggerObject");
    r.component<SeriesOnly>("SeriesOnly");
    r.component<ActivateOnEnter>("ActivateOnEnter");
    r.component<LookAtTargetController>("LookAtTargetController");
    r.component<Checkpoint>("Checkpoint");
    r.component<CheckpointController>("CheckpointController");
    r.component<Continue>("Continue");
    r.component<ContinueEnd>("ContinueEnd");
    r.component<PoliceManReached>("PoliceManReached");
    r.component<OpponentTrigger>("OpponentTrigger");
    r.component<WaypointReached>("WaypointReached");
    r.component<ArrowThiefPointer>("ArrowThiefPointer");
    r.component<ArrowPointer>("ArrowPointer");
    r.component<ArrowMovement>("ArrowMovement");
    r.component<ScreenShotTaker>("ScreenShotTaker");
    r.component<TriggerGate>("TriggerGate");
    r.component<TriggerRock>("TriggerRock");
    r.component<LandSlidingWarning>("LandSlidingWarning");
    r.component<RacePositionTracker>("RacePositionTracker");
    r.component<TimeController>("TimeController");
    // The base is registered before the two stations that name it as their second template
    // argument. Their own describe functions list just what they add, while shared fields such as
    // position, camera and fillingImage are listed once in RefaineryBase::describe. A further
    // station built on the base follows the same pattern.
    r.component<RefaineryBase>("RefaineryBase");
    r.component<OilRefainery, RefaineryBase>("OilRefainery");
    r.component<OilParkRefainery, RefaineryBase>("OilParkRefainery");
    r.component<TruckAttachHandler>("TruckAttachHandler");
    r.component<TriggerParking>("TriggerParking");
}
