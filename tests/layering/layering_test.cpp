// The include rules: a table of single includes, a small made-up tree, and the real one.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/layering/include_rules.h"

namespace {

namespace fs = std::filesystem;

// A fixed set, so the table needs no files on disk. platform is left out because it is not a game
// folder, while app is in, as platform/ may not reach into it either. The transparent std::less<>
// is part of the type that breach takes, and lets it look up a string_view without making a
// string.
const std::set<std::string, std::less<>> kGameFolders = {"app", "progress", "menu", "ads", "scenery", "tests"};

// One include to judge. The paths are given as breach expects them, from the tree's root or, for a
// library header, as written in the brackets.
struct IncludeCase {
    const char* from;
    const char* include;
    bool angled;
    bool allowed;
};

// GoogleTest finds this through the namespace of IncludeCase and uses it to print the parameter,
// so it has to stay in the same namespace as the type.
void PrintTo(const IncludeCase& c, std::ostream* os) { *os << c.from << " -> " << c.include; }

class IncludeRuleTest : public testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeRuleTest, AllowsDownwardIncludesOnly) {
    const IncludeCase& c = GetParam();
    // An empty reason means the include may stay. The table checks whether there is a reason, not
    // its wording; the exact messages are compared in the tree test further down.
    const std::string why = layering::breach(c.from, c.include, c.angled, kGameFolders);
    if (c.allowed)
        EXPECT_EQ(why, "") << c.from << " -> " << c.include;
    else
        EXPECT_NE(why, "") << c.from << " -> " << c.include << " passed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeRuleTest,
    testing::Values(
        // downwards, and within a module
        IncludeCase{"platform/scene/scene_parser.cpp", "platform/core/world.h", false, true},
        IncludeCase{"platform/render/material.cpp", "platform/scene/content_reader.h", false, true},
        IncludeCase{"platform/ui/ui_system.cpp", "platform/input/input.h", false, true},
        IncludeCase{"platform/system/event_pump.cpp", "platform/input/input.h", false, true},
        IncludeCase{"platform/packages/drive/mobile_controls.cpp", "platform/physics/rigidbody.h", false, true},
        IncludeCase{"platform/packages/drive/chase_camera.cpp", "platform/packages/drive/camera_easing.h", false, true},
        IncludeCase{"platform/core/world.cpp", "platform/core/log.h", false, true},
        // libraries behind platform/
        IncludeCase{"platform/render/gles_device.cpp", "GLES3/gl3.h", true, true},
        IncludeCase{"platform/system/window.cpp", "SDL.h", true, true},
        // sideways and upwards
        IncludeCase{"platform/ui/ui_system.cpp", "platform/packages/joystick/virtual_joystick.h", false, false},
        IncludeCase{"platform/render/particle_system.h", "platform/animation/after_update_phase.h", false, false},
        IncludeCase{"platform/input/input.cpp", "platform/ui/canvas.h", false, false},
        IncludeCase{"platform/core/world.cpp", "platform/scene/scene_manager.h", false, false},
        IncludeCase{"platform/scene/build_list.cpp", "platform/input/key.h", false, false},
        IncludeCase{"platform/packages/drive/mobile_controls.cpp", "platform/packages/joystick/on_screen_joystick.h",
                    false, false},
        // modules nobody placed in the layering
        IncludeCase{"platform/widgets/knob.cpp", "platform/core/world.h", false, false},
        IncludeCase{"platform/ui/knob.cpp", "platform/widgets/knob.h", false, false},
        // the game
        IncludeCase{"platform/core/log.cpp", "progress/prefs_manager.h", false, false},
        IncludeCase{"platform/render/render_system.cpp", "app/game/session.h", false, false},
        IncludeCase{"platform/ui/text.cpp", "tests/support/test_support.h", false, false},
        // app/ and SDL
        IncludeCase{"app/window/event_router.cpp", "SDL.h", true, false},
        IncludeCase{"app/window/event_router.h", "SDL_events.h", true, false},
        IncludeCase{"app/window/windowed_game.cpp", "SDL2/SDL.h", true, false},
        IncludeCase{"app/game/session.cpp", "platform/audio/sdl_backend.h", false, false},
        IncludeCase{"app/game/session.cpp", "platform/audio/audio_system.h", false, true},
        IncludeCase{"app/game/game_types.cpp", "menu/menu_types.h", false, true},
        // other folders are not this check's business
        IncludeCase{"tests/ui/ui_test_support.h", "platform/packages/joystick/on_screen_joystick.h", false, true}),
    [](const testing::TestParamInfo<IncludeCase>& info) {
        // "7_ui_system_virtual_joystick": the case, the including file and the included one.
        auto stem = [](std::string_view path) {
            // With no slash rfind gives npos, and adding 1 wraps it to 0, so "SDL.h" is kept
            // whole. Cut at the first dot, it becomes "SDL".
            path = path.substr(path.rfind('/') + 1);
            std::string out(path.substr(0, path.find('.')));
            // GoogleTest accepts letters, digits and underscores in these names. The cast is
            // needed because isalnum is undefined for a negative char.
            for (char& c : out)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            return out;
        };
        // The index keeps the names unique, which GoogleTest demands, even if two cases share both
        // stems.
        return std::to_string(info.index) + "_" + stem(info.param.from) + "_" + stem(info.param.include);
    });

// Gives each test an empty folder to build a small source tree in. SetUp picks the place but does
// not create it; the first write does.
class TreeFixture : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so two tests of this fixture do not work in the
        // same tree.
        root = fs::path(testing::TempDir()) /
               ("cc_layering_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left, since a stray file would add
        // breaches.
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& path, const std::string& text) {
        // The stream does not create folders, so they are made first. It is a temporary and closes
        // at the end of its statement, which means the text is on disk before breaches reads it.
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    fs::path root;
};

TEST_F(TreeFixture, EveryBreachNamesTheFileTheLineAndTheInclude) {
    write("platform/core/a.h", "#pragma once\n#include <vector>\n#include \"platform/ui/b.h\"\n");
    // "c.h" lies next to b.h, so it is resolved to platform/ui/c.h and passes as the same module.
    // The spaces around the '#' must not hide it. The core include points downwards and passes
    // too.
    write("platform/ui/b.h", "#pragma once\n  #  include \"c.h\"\n#include \"platform/core/a.h\"\n");
    write("platform/ui/c.h", "#pragma once\n#include \"../packages/joystick/j.h\"\n");
    // Includes run in a circle here, which does no harm: files are scanned as text and no include
    // is followed.
    write("platform/packages/joystick/j.h", "#pragma once\n#include \"platform/ui/c.h\"\n");
    write("platform/render/r.cpp", "// #include notes in comments do not count\n#include \"menu/m.h\"\n");
    // Makes menu a top-level folder; without it "menu/m.h" in r.cpp would count as a library
    // header and pass. Its own include is not looked at, as only platform/ and app/ are walked.
    write("menu/m.h", "#pragma once\n#include \"platform/ui/b.h\"\n");
    write("app/w.cpp", "#include <SDL.h>\n#include \"platform/core/a.h\"\n");

    const std::vector<std::string> found = layering::breaches(root);
    // The order matters: platform/ comes before app/, and files are sorted by path within each.
    // Nothing is expected from b.h, j.h or the second line of w.cpp.
    const std::vector<std::string> expected = {
        "platform/core/a.h:3: includes platform/ui/b.h: core may include only itself, not ui (a level above)",
        "platform/render/r.cpp:2: includes menu/m.h: platform/ never includes the game or anything else outside it "
        "(menu/)",
        "platform/ui/c.h:2: includes ../packages/joystick/j.h: ui may include only core, scene, input and itself, "
        "not packages/joystick (a level above)",
        "app/w.cpp:1: includes SDL.h: app/ uses no SDL header: SDL stays behind platform/",
    };
    EXPECT_EQ(found, expected);
}

TEST_F(TreeFixture, ACleanTreeHasNoBreaches) {
    write("platform/core/a.h", "#pragma once\n");
    write("platform/packages/joystick/j.h", "#include \"platform/core/a.h\"\n#include \"platform/ui/b.h\"\n");
    write("platform/ui/b.h", "#include \"platform/input/i.h\"\n");
    // app/ may reach into packages and game folders alike, and the target need not exist: there is
    // no menu folder in this tree.
    write("app/w.cpp", "#include \"platform/packages/joystick/j.h\"\n#include \"menu/m.h\"\n");
    EXPECT_EQ(layering::breaches(root), std::vector<std::string>{});
}

TEST(SourceTree, PlatformModulesIncludeDownwardOnlyAndAppUsesNoSdl) {
    // CC_SOURCE_DIR must name the root that holds platform/ and app/, since a folder that is
    // absent is skipped and adds no breach.
    const std::vector<std::string> found = layering::breaches(CC_SOURCE_DIR);
    std::string list;
    // Joined into one message, so a single failure lists all the offending includes with file and
    // line.
    for (const std::string& line : found) list += "  " + line + "\n";
    EXPECT_TRUE(found.empty()) << found.size() << " includes break the layering:\n" << list;
}

}  // namespace
