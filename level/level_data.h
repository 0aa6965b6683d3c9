#pragma once
// LevelData: marks a level template made by the LevelSpawningManager; no behaviour of its own.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class LevelData : public platform::Component {
public:
    static void describe(platform::TypeBuilder<LevelData>& t);
};
