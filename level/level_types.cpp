#include "level/level_types.h"

#include "level/checkpoint.h"
#include "level/checkpoint_controller.h"
#include "level/counter_up.h"
#include "level/enviroment.h"
#include "level/level_data.h"
#include "level/level_manger.h"
#include "level/level_properties.h"
#include "level/level_spawning_manager.h"
#include "level/look_at_target_controller.h"
#include "level/oil_park_refainery.h"
#include "level/oil_refainery.h"
#include "level/race_position_tracker.h"
#include "level/time_controller.h"
#include "level/trigger_object.h"
#include "platform/core/type_registry.h"

void registerLevelTypes(platform::TypeRegistry& r) {
    if (!r.beginModule("level")) return;
    r.enumType<Enviroment>("Enviroment");
    r.component<LevelProperties>("LevelProperties");
    r.component<LevelData>("LevelData");
    r.component<LevelSpawningManager>("LevelSpawningManager");
    r.component<CounterUp>("CounterUp");
    r.component<LevelManger>("LevelManger");
    r.component<TriggerObject>("TriggerObject");
    r.component<LookAtTargetController>("LookAtTargetController");
    r.component<Checkpoint>("Checkpoint");
    r.component<CheckpointController>("CheckpointController");
    r.component<RacePositionTracker>("RacePositionTracker");
    r.component<TimeController>("TimeController");
    r.component<OilRefainery>("OilRefainery");
    r.component<OilParkRefainery>("OilParkRefainery");
}
