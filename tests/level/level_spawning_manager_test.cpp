// The template-based level spawner: which level template a stored level number makes.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "level/level_data.h"
#include "level/level_spawning_manager.h"
#include "platform/core/world.h"
#include "progress/prefs_manager.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::GameObject;

// Each row gives the stored level number, the size of the template list and the expected outcome.
// Stored 20 and 33 come back as Level1 with 1 written to the prefs, but 7 of 5 makes nothing and
// keeps 7, so running past the list does not by itself wrap to the start.
struct Spawn {
    int stored;
    int templates;
    const char* made;  // the name of the object made; "" for none
    int storedAfter;
    const char* logged;  // "" for no error line
};
void PrintTo(const Spawn& c, std::ostream* os) { *os << "level " << c.stored; }

class LevelSpawningTest : public testsupport::GameWorldFixture, public testing::WithParamInterface<Spawn> {};

TEST_P(LevelSpawningTest, MakesTheStoredLevelsTemplate) {
    const Spawn c = GetParam();
    PrefsManager::SetCurrentLevel(c.stored);
    // Stays detached until the template list is filled and the log capture runs, so the spawner's
    // start-up sees the one and is heard by the other.
    GameObject* holder = world->createDetached("Spawner");
    auto* spawner = holder->addComponent<LevelSpawningManager>();
    // Names count from 1 and the list from 0: stored level 3 means levels[2], named "Level3". The
    // templates stay detached, so the search below finds only what was spawned.
    for (int k = 0; k < c.templates; ++k)
        spawner->levels.push_back(world->createDetached("Level" + std::to_string(k + 1))->addComponent<LevelData>());
    testsupport::LogCapture errors;
    world->attachToScene(holder);
    frame();

    const auto made = world->findObjectsOfType<LevelData>();
    if (*c.made) {
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->gameObject().name(), c.made);
        // For the rows that make Level1, the name alone could not tell a new object from the
        // template itself.
        EXPECT_NE(made[0], spawner->levels[0].get());
    } else {
        EXPECT_TRUE(made.empty());
    }
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), c.storedAfter);
    if (*c.logged)
        EXPECT_TRUE(errors.contains(c.logged)) << errors.text();
    else
        EXPECT_TRUE(errors.empty()) << errors.text();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSpawningTest,
                         testing::Values(Spawn{3, 20, "Level3", 3, ""}, Spawn{19, 20, "Level19", 19, ""},
                                         Spawn{20, 20, "Level1", 1, ""}, Spawn{33, 20, "Level1", 1, ""},
                                         Spawn{0, 20, "Level1", 0, "stored level 0"},
                                         Spawn{7, 5, "", 7, "level 7 has no template"}),
                         [](const testing::TestParamInfo<Spawn>& info) {
                             // Test names must be unique and plain, for example "Stored3Of20".
                             return "Stored" + std::to_string(info.param.stored) + "Of" +
                                    std::to_string(info.param.templates);
                         });

}  // namespace
