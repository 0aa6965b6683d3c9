#pragma once
// LevelSpawningManager: the template-based alternative to the pre-built level groups. It makes
// the level's template (entry level − 1 of `levels`) when first activated; level numbers of 20
// and above go back to 1.

#include <vector>

#include "level/level_data.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class LevelSpawningManager : public platform::Component {
public:
    static void describe(platform::TypeBuilder<LevelSpawningManager>& t);

    std::vector<platform::Ref<LevelData>> levels;

    void start() override;
};
