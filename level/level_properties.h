#pragma once
// LevelProperties: what a level's content group tells the level controller: where the vehicle
// starts, whether the trailer comes attached, which environment shows, the coins the level pays
// and the objective text.

#include <string>

#include "level/enviroment.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class LevelProperties : public platform::Component {
public:
    static void describe(platform::TypeBuilder<LevelProperties>& t);

    platform::Ref<platform::GameObject> playerposition;
    bool isTrailor = true;
    Enviroment CurrentLevelEnv = Enviroment::Env1;
    int Reward = 1000;
    std::string statment;
};
