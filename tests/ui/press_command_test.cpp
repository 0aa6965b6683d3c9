// The scenario runner's press command, and UI scenes as scene data: the menu scene of
// tests/ui/data/content on the headless 1280x720 screen.

#include <sstream>

#include "app/scenario/press_command.h"
#include "app/scenario/runner.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "ui_test_support.h"

namespace {

using uitest::UiProbe;

// Runs scenario scripts against the menu scene and judges them by the runner's return code, with
// the collected output streamed in to explain a failure. The world and UI come from the base
// fixture; the scene manager is built on top of them and so has the shorter life.
class PressTest : public uitest::UiTest {
protected:
    void SetUp() override {
        // Set before the base SetUp so that the fixture starts with this screen. The logged press
        // position is in its pixels: x 640 is half of 1280.
        screen = platform::UISystem::kHeadlessScreen;
        UiTest::SetUp();
        scenes = std::make_unique<platform::SceneManager>(*world, CC_TEST_DATA_DIR "/content");
        scenes->loadBuildList();
        scenes->setDeterministic(true);
    }
    void TearDown() override {
        // The manager was given *world, so it goes before the base fixture is torn down.
        scenes.reset();
        UiTest::TearDown();
    }
    // Gives each script a runner of its own with the press command added. A script that passes
    // returns 0; a line that stops it returns 2, and the output then names the place as press.scn
    // and a line number.
    int run(const std::string& text) {
        // Without this, a message left by an earlier script could satisfy a search meant for the
        // current one.
        out.str("");
        scenario::Runner runner(*world, *scenes, out);
        scenario::addPressCommand(runner);
        return runner.run(scenario::Script::fromText("press.scn", text));
    }
    // Looked up on each call, not stored in SetUp, because the probe arrives with the scene that a
    // script loads.
    UiProbe* probe() { return world->findObjectOfType<UiProbe>(); }

    std::unique_ptr<platform::SceneManager> scenes;
    std::ostringstream out;
};

TEST_F(PressTest, PressingAButtonClicksItThroughThePointerRouting) {
    // Tries the three ways to name a target: a path, a path with a component type, and a type
    // alone. The first press makes the count 1 and the other two bring it to 3, so a form that
    // missed its button would show.
    ASSERT_EQ(run("load Menu\n"
                  "press /Canvas/Play\n"
                  "expect UiProbe.clicks == 1\n"
                  "press /Canvas/Play:Button\n"
                  "press Button\n"
                  "expect UiProbe.clicks == 3\n"
                  "expect log \"press /Canvas/Play at (640, 493.333)\"\n"),
              0)
        << out.str();
    // The press came as a touch, down for one frame and up in the next.
    auto* play = world->find("/Canvas/Play")->getComponent<platform::Button>();
    EXPECT_FALSE(play->isPressed());
    // The command's pointer must let go of its target, or a later press would begin with the old
    // one still held.
    EXPECT_EQ(ui->pressTarget(scenario::kPressPointerId), nullptr);
}

TEST_F(PressTest, ANonInteractableButtonDoesNothing) {
    // A press with no effect is not a script error, so the run still returns 0. Only interactable
    // changes between the two presses, which ties the note to that flag.
    ASSERT_EQ(run("load Menu\n"
                  "press /Canvas/Locked\n"
                  "expect UiProbe.note == \"\"\n"
                  "set /Canvas/Locked:Button.interactable = true\n"
                  "press /Canvas/Locked\n"
                  "expect UiProbe.note == \"locked\"\n"),
              0)
        << out.str();
}

TEST_F(PressTest, WhateverIsOnTopAtTheButtonsCentreGetsThePress) {
    // The press goes to whatever the pointer hits at that point, not straight to the named button.
    // The banner takes the first one, the log says so and the script carries on; with the banner
    // inactive the same line reaches the shop button.
    ASSERT_EQ(run("load Menu\n"
                  "press /Canvas/Shop\n"
                  "expect UiProbe.note == \"\"\n"
                  "expect log \"covered by /Canvas/Banner:Image\"\n"
                  "set /Canvas/Banner.active = false\n"
                  "press /Canvas/Shop\n"
                  "expect UiProbe.note == \"shop\"\n"),
              0)
        << out.str();
}

TEST_F(PressTest, PressingAHoldButtonTapsItsVirtualButton) {
    ASSERT_EQ(run("load Menu\npress /Canvas/Throttle\n"), 0) << out.str();
    // The script ends with the press, so the state is read in the frame of the release. Held being
    // false would also be true of a button never touched; up being true proves that it was
    // pressed.
    EXPECT_TRUE(virtualInput->buttonUp("Throttle")) << "released in the second frame";
    EXPECT_FALSE(virtualInput->buttonHeld("Throttle"));
}

TEST_F(PressTest, PressingASliderSetsItsValueAndItsDynamicBindingGetsIt) {
    // Checks the slider's own value and the number its binding handed to the probe. The comparison
    // is approximate because the value is worked out from a pointer position.
    ASSERT_EQ(run("load Menu\n"
                  "press /Canvas/Volume\n"
                  "expect /Canvas/Volume:Slider.value ~= 1\n"
                  "expect UiProbe.lastValue ~= 1\n"),
              0)
        << out.str();
}

TEST_F(PressTest, LinesThatCannotPressAnythingStopTheScript) {
    const std::pair<const char*, const char*> cases[] = {
        {"press /Canvas/Logo", "has no Button"},
        {"press /Canvas/Settings", "is not active"},
        {"press /Canvas/Nope", "no object at '/Canvas/Nope'"},
        {"press UiProbe.clicks", "is not a button"},
        {"press", "expected 'press PATH'"},
        {"press /Canvas/Play twice", "unexpected text: twice"},
    };
    for (const auto& [line, message] : cases) {
        EXPECT_EQ(run(std::string("load Menu\n") + line + "\n"), 2) << line;
        EXPECT_NE(out.str().find("press.scn:2: error:"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(message), std::string::npos) << out.str();
    }
    // The last case names a working button followed by a stray word. A count of 0 shows that the
    // line was refused before anything was clicked.
    EXPECT_EQ(probe()->clicks, 0);
}

TEST_F(PressTest, UiScenesLoadTheirFieldsSpritesAndBindings) {
    scenes->loadNow("Menu");
    auto* image = world->find("/Canvas/Play")->getComponent<platform::Image>();
    ASSERT_NE(image->sprite.get(), nullptr);
    EXPECT_EQ(image->sprite->texture, "textures/button.png");
    // The four numbers are two corners, left and top and then right and bottom, so this is the
    // top-left quarter of the picture.
    EXPECT_EQ(image->sprite->uv, (platform::Vec4{0, 0, 0.5f, 0.5f}));
    EXPECT_EQ(image->sprite->size, (platform::Vec2{64, 32}));
    EXPECT_EQ(image->sprite->border, (platform::Vec4{12, 8, 12, 8}));
    EXPECT_EQ(image->type, platform::ImageType::Sliced);
    EXPECT_EQ(image->color, (platform::Color{1, 0.8f, 0, 1}));
    auto* whole = world->find("/Canvas/Locked")->getComponent<platform::Image>();
    ASSERT_NE(whole->sprite.get(), nullptr);
    EXPECT_EQ(whole->sprite->texture, "textures/button.png");
    EXPECT_EQ(whole->sprite->uv, (platform::Vec4{0, 0, 1, 1}));
    auto* label = world->find("/Canvas/Play/Label")->getComponent<platform::Text>();
    EXPECT_EQ(label->alignment, platform::TextAnchor::MiddleCenter);
    EXPECT_EQ(label->pixelSize(), 32);
    EXPECT_EQ(world->find("/Canvas/Play")->getComponent<platform::Button>()->onClick.bindings.size(), 1u);
    // The sliced button draws nine cells with the sprite's texture.
    frame();
    const platform::DrawItem* cells = nullptr;
    // Matches on the source component, since the menu draws other items too. The pointer refers
    // into the live draw list, so no frame may run before the checks below.
    for (const auto& item : ui->drawList().items)
        if (item.source.get() == image) cells = &item;
    ASSERT_NE(cells, nullptr);
    // Nine cells of two triangles with three vertices each: 9 * 2 * 3 = 54.
    EXPECT_EQ(cells->vertexCount, 54u);
    EXPECT_EQ(cells->texture, "textures/button.png");
}

TEST_F(PressTest, SpriteFilesAreChecked) {
    EXPECT_THROW(scenes->loadNow("BadSprite"), platform::SceneError);
    // Each faulty sprite is paired with text its error must contain. The first needs textureSize
    // because parseSprite is handed no content files here, so a rect in pixels has nothing to be
    // divided by.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"texture": "t.png", "rect": [0, 0, 4, 4]})", "/textureSize"},
        {R"({"texture": "t.png", "colour": 1})", "unknown key 'colour'"},
        {R"({"rect": [0, 0, 4, 4], "textureSize": [8, 8]})", "/texture"},
        {R"({"texture": "t.png", "uv": [0, 0, 1]})", "/uv"},
        {R"({"texture": "t.png", "border": [1, 1, -1, 1]})", "/border"},
    };
    for (const auto& [json, where] : cases) {
        const auto doc = platform::JsonDocument::parse(json);
        try {
            platform::parseSprite(doc->root(), "s.json");
            // Reached only if the faulty sprite was accepted. It records the failure without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << json;
        } catch (const platform::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
    }
    // The size follows from the uv corners and the texture size: (0.5 - 0.25) * 256 = 64 wide and
    // (1 - 0) * 64 = 64 high.
    const auto doc = platform::JsonDocument::parse(R"({"texture": "t.png", "uv": [0.25, 0, 0.5, 1], "textureSize": [256, 64]})");
    const platform::SpriteData s = platform::parseSprite(doc->root(), "s.json");
    EXPECT_EQ(s.size, (platform::Vec2{64, 64}));
}

}  // namespace
