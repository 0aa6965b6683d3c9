// The gameplay HUD prefab as a player meets it: it loads, only the driving controls show at
// first, and on every screen shape each control of each panel is on screen and takes the press
// a finger gives it, while the game's own texts fit their boxes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hud/ui_manager_object.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/packages/drive/mobile_controls.h"
#include "platform/packages/joystick/on_screen_joystick.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/support/game_world_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec2;

constexpr const char* kPrefab = "prefabs/hud/gameplay_hud.json";

class GameplayHudPrefabTest : public testsupport::GameWorldFixture {
protected:
    void open(Vec2 screen) {
        input = std::make_unique<platform::Input>(*world);
        ui = std::make_unique<platform::UISystem>(*world, *input, screen);
        virtualInput = std::make_unique<platform::VirtualInput>(*world, *input);
        templateRoot = assets.prefab(*world, kPrefab);
        ASSERT_TRUE(templateRoot);
        hud = world->instantiate(*templateRoot);
        ASSERT_TRUE(hud);
        manager = hud->getComponent<UIManagerObject>();
        ASSERT_TRUE(manager);
    }

    GameObject* at(const std::string& path) const {
        GameObject* o = world->find("/" + hud->name() + "/" + path);
        EXPECT_TRUE(o) << path;
        return o;
    }

    // Only `panel` (and whatever it needs showing) is up, as the panel manager leaves it.
    void showOnly(GameObject* panel) {
        for (const char* p : kPanels) at(std::string("PanelCanvas/") + p)->setActive(false);
        at("LoadingCanvas/Loading")->setActive(false);
        if (panel) panel->setActive(true);
        ui->updateLayout();
    }

    static constexpr const char* kPanels[] = {"Dialog",  "LandslideWarning", "Objective",    "Continue",
                                              "FreeRevive", "ReviewPanel",   "TimeUpDialog", "LevelFail",
                                              "LevelComplete", "PauseMenu"};

    platform::ContentFiles files{CC_CONTENT_DIR};
    platform::AssetCache assets{files};
    std::unique_ptr<platform::Input> input;
    std::unique_ptr<platform::UISystem> ui;
    std::unique_ptr<platform::VirtualInput> virtualInput;
    GameObject* templateRoot = nullptr;
    GameObject* hud = nullptr;
    UIManagerObject* manager = nullptr;
};

// What a finger can press: buttons, hold buttons, sliders, the wheel and the stick.
std::vector<platform::Component*> controlsUnder(GameObject* root) {
    std::vector<platform::Component*> out;
    for (auto* c : root->getComponentsInChildren<platform::Selectable>()) out.push_back(c);
    for (auto* c : root->getComponentsInChildren<platform::SteeringWheelControl>()) out.push_back(c);
    for (auto* c : root->getComponentsInChildren<platform::OnScreenJoystick>()) out.push_back(c);
    return out;
}

TEST_F(GameplayHudPrefabTest, OnlyTheDrivingControlsShowWhenTheLevelIsBuilt) {
    open(platform::UISystem::kHeadlessScreen);
    // The prefab's own flags: what the panel manager starts from.
    UIManagerObject* data = templateRoot->getComponent<UIManagerObject>();
    struct Case {
        const char* field;
        platform::Ref<GameObject> UIManagerObject::*ref;
    };
    const Case hidden[] = {
        {"pauseMenu", &UIManagerObject::pauseMenu},
        {"levelCompleteMenu", &UIManagerObject::levelCompleteMenu},
        {"timeUpDialog", &UIManagerObject::timeUpDialog},
        {"levelFailMenu", &UIManagerObject::levelFailMenu},
        {"ObjectivePanel", &UIManagerObject::ObjectivePanel},
        {"ContinuePannel", &UIManagerObject::ContinuePannel},
        {"Loading", &UIManagerObject::Loading},
        {"DialogShow", &UIManagerObject::DialogShow},
        {"LevelCompleteConfiti", &UIManagerObject::LevelCompleteConfiti},
        {"uicamera", &UIManagerObject::uicamera},
        {"flyCanvas", &UIManagerObject::flyCanvas},
        {"cameraShutter", &UIManagerObject::cameraShutter},
        {"freeRevivePanel", &UIManagerObject::freeRevivePanel},
        {"ReviewPanel", &UIManagerObject::ReviewPanel},
        {"landslidingImage", &UIManagerObject::landslidingImage},
    };
    for (const Case& c : hidden) {
        GameObject* o = (data->*c.ref).get();
        ASSERT_TRUE(o) << c.field << " is not wired";
        EXPECT_FALSE(o->activeSelf()) << c.field << " shows before anything asked for it";
    }
    ASSERT_TRUE(data->driveCanvas.get());
    EXPECT_TRUE(data->driveCanvas->activeSelf());
    EXPECT_TRUE(data->driveCanvas->getComponent<platform::MobileControls>()) << "the driving canvas drives nothing";
    ASSERT_TRUE(data->AllControlsbuttons.get());
    EXPECT_TRUE(data->AllControlsbuttons->activeSelf());
    // The marks stand for schemes 0, 1 and 2, each on its own scheme button of the pause menu.
    const platform::Ref<GameObject> UIManagerObject::*marks[] = {&UIManagerObject::arrow, &UIManagerObject::stering,
                                                                &UIManagerObject::tild};
    for (int scheme = 0; scheme < 3; ++scheme) {
        GameObject* mark = (data->*marks[scheme]).get();
        ASSERT_TRUE(mark) << "mark of scheme " << scheme;
        ASSERT_TRUE(mark->transform().parent());
        const auto* button = mark->transform().parent()->gameObject().getComponent<platform::Button>();
        ASSERT_TRUE(button) << "mark of scheme " << scheme << " is not on a scheme button";
        ASSERT_EQ(button->onClick.bindings.size(), 1u);
        EXPECT_EQ(button->onClick.bindings[0].op, "SetControlls");
        EXPECT_EQ(button->onClick.bindings[0].arg.asInt(), scheme) << "mark of scheme " << scheme;
    }
    // The dialog's text is the one every dialog operation writes.
    ASSERT_TRUE(data->DialogShow.get() && data->dialogText.get());
    ASSERT_GT(data->DialogShow->transform().childCount(), 0);
    EXPECT_EQ(data->DialogShow->transform().child(0)->gameObject().getComponent<platform::Text>(), data->dialogText.get());
    EXPECT_FALSE(data->landslidingImage->transform().isChildOf(data->DialogShow->transform()))
        << "a checkpoint dialog's hide must not take the landslide picture with it";
}

struct Screen {
    const char* name;
    Vec2 size;
};

class GameplayHudScreenTest : public GameplayHudPrefabTest, public testing::WithParamInterface<Screen> {};

// Every control of every panel lies inside the screen and a tap on its centre reaches it; the
// driving controls do not overlap one another, so no thumb presses two at once.
TEST_P(GameplayHudScreenTest, EveryControlOfEveryPanelIsOnScreenAndTakesItsPress) {
    const Vec2 screen = GetParam().size;
    open(screen);
    auto check = [&](GameObject* layer, const std::string& what, std::vector<platform::Rect>& rects) {
        for (platform::Component* control : controlsUnder(layer)) {
            const GameObject& o = control->gameObject();
            const auto* rt = o.getComponent<platform::RectTransform>();
            ASSERT_TRUE(rt) << o.name();
            const platform::Rect r = rt->screenRect();
            EXPECT_GE(r.min().x, -0.5f) << what << ": " << o.name() << " runs off the left edge";
            EXPECT_GE(r.min().y, -0.5f) << what << ": " << o.name() << " runs off the top";
            EXPECT_LE(r.max().x, screen.x + 0.5f) << what << ": " << o.name() << " runs off the right edge";
            EXPECT_LE(r.max().y, screen.y + 0.5f) << what << ": " << o.name() << " runs off the bottom";
            EXPECT_EQ(ui->pressableAt(rt->screenCenter()), control) << what << ": a tap on " << o.name() << " misses it";
            rects.push_back(r);
        }
    };
    showOnly(nullptr);
    // Flight buttons come and go with the level; show them to place them.
    at("DriveCanvas/SafeArea/Controls/Fly")->setActive(true);
    std::vector<platform::Rect> others;
    // Each control scheme shows its own steering controls beside the ones every scheme has.
    auto* schemes = at("DriveCanvas")->getComponent<platform::MobileControls>();
    ASSERT_TRUE(schemes);
    for (int scheme = 0; scheme < platform::MobileControls::kSchemeCount; ++scheme) {
        schemes->SetControlScheme(scheme);
        ui->updateLayout();
        std::vector<platform::Rect> driving;
        const std::string what = "driving, scheme " + std::to_string(scheme);
        check(at("DriveCanvas"), what, driving);
        for (size_t a = 0; a < driving.size(); ++a)
            for (size_t b = a + 1; b < driving.size(); ++b)
                EXPECT_TRUE(driving[a].intersection(driving[b]).empty()) << what << ": controls " << a << " and " << b << " overlap";
    }

    at("DriveCanvas")->setActive(false);
    at("FlyCanvas")->setActive(true);
    at("FlyCanvas/SafeArea/Land")->setActive(true);
    ui->updateLayout();
    check(at("FlyCanvas"), "flight", others);
    at("FlyCanvas")->setActive(false);
    at("DriveCanvas")->setActive(true);

    for (const char* name : kPanels) {
        GameObject* panel = at(std::string("PanelCanvas/") + name);
        showOnly(panel);
        // Buttons that the counters bring up later, and the restart that free mode shows.
        for (GameObject* later : {at("PanelCanvas/LevelComplete/Buttons"), at("PanelCanvas/LevelFail/Buttons")})
            later->setActive(true);
        at("PanelCanvas/LevelComplete/Buttons/Next")->setActive(std::string(name) != "LevelComplete");
        at("PanelCanvas/LevelComplete/Buttons/Restart")->setActive(std::string(name) == "LevelComplete");
        ui->updateLayout();
        check(panel, name, others);
        // Nothing of the driving canvas can be pressed through a panel that stops play.
        if (std::string(name) != "Dialog" && std::string(name) != "LandslideWarning")
            for (platform::Component* control : controlsUnder(at("DriveCanvas"))) {
                const auto* rt = control->gameObject().getComponent<platform::RectTransform>();
                EXPECT_NE(ui->pressableAt(rt->screenCenter()), control)
                    << name << " lets a press through to " << control->gameObject().name();
            }
        // The dialogs shown while driving leave the driving controls free.
        if (std::string(name) == "Dialog" || std::string(name) == "LandslideWarning")
            for (platform::Component* control : controlsUnder(at("DriveCanvas"))) {
                const auto* rt = control->gameObject().getComponent<platform::RectTransform>();
                EXPECT_EQ(ui->pressableAt(rt->screenCenter()), control)
                    << name << " covers " << control->gameObject().name();
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameplayHudScreenTest,
                         testing::Values(Screen{"Hd", {1280, 720}}, Screen{"TallPhone", {2340, 1080}},
                                         Screen{"Tablet", {1024, 768}}, Screen{"SmallPhone", {800, 360}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The longest texts the game writes into the HUD's boxes fit them, so nothing spills over the
// panels at the smallest screen.
TEST_F(GameplayHudPrefabTest, TheGamesTextsFitTheirBoxes) {
    open({800, 360});
    struct Case {
        const char* path;
        const char* text;  // empty: what the prefab holds
        bool oneLine = false;  // a label or a number: it must not wrap
    };
    const Case cases[] = {
        {"PanelCanvas/Objective/Text",
         "Drive Truck to Destination to connect it with oil tanker \n\n Hint: Follow Checkpoints."},
        {"PanelCanvas/Objective/Text", "Collect more and more coins while practice your driving skills."},
        {"PanelCanvas/Dialog/Text", "Great You look very nice Rider"},
        {"PanelCanvas/Dialog/Text", "Surprise Get More Checkpoints"},
        {"PanelCanvas/ReviewPanel/Lose", "You lose chance to Continue Level."},
        {"PanelCanvas/FreeRevive/Message", ""},
        {"PanelCanvas/ReviewPanel/Offer/Body", ""},
        {"PanelCanvas/TimeUpDialog/Body", ""},
        {"PanelCanvas/LevelFail/Note", ""},
        {"PanelCanvas/LevelComplete/Total/Value", "1234567", true},
        {"PanelCanvas/LevelComplete/Time/Value", "12:59:99", true},
        {"PanelCanvas/LevelComplete/Buttons/DoubleReward/Label", "", true},
        {"PanelCanvas/PauseMenu/Joystick/Label", "", true},
        {"DriveCanvas/SafeArea/FreeModeTimer/TimeUp", "Time's Up You Are Late "},
        {"DriveCanvas/SafeArea/FreeModeTimer/Panel/Countdown", "09:59", true},
        {"DriveCanvas/SafeArea/FreeModeTimer/Panel/Elapsed", "09 : 59", true},
        {"DriveCanvas/SafeArea/Controls/Respawn/Count", "Ad", true},
        {"DriveCanvas/SafeArea/Controls/Handbrake/Label", ""},
        {"LoadingCanvas/Loading/Title", "", true},
    };
    for (GameObject* o : {at("DriveCanvas/SafeArea/FreeModeTimer"), at("DriveCanvas/SafeArea/FreeModeTimer/TimeUp")})
        o->setActive(true);
    for (const Case& c : cases) {
        GameObject* o = at(c.path);
        ASSERT_TRUE(o);
        auto* t = o->getComponent<platform::Text>();
        ASSERT_TRUE(t) << c.path;
        // The panels' own components react to being shown (a typewriter empties its message, a
        // countdown hides its withdrawal text): measure the text the game puts there.
        const std::string sceneText = t->text;
        for (GameObject* p = o; p; p = p->transform().parent() ? &p->transform().parent()->gameObject() : nullptr)
            p->setActive(true);
        o->setActive(true);
        ui->updateLayout();
        t->text = *c.text ? c.text : sceneText;
        ASSERT_FALSE(t->text.empty()) << c.path;
        const platform::Rect r = o->getComponent<platform::RectTransform>()->rect();
        EXPECT_LE(t->preferredHeight(), r.size().y + 0.5f) << c.path << ": \"" << t->text << "\" is too tall";
        if (c.oneLine || !t->wrap) {
            EXPECT_LE(t->preferredWidth(), r.size().x + 0.5f) << c.path << ": \"" << t->text << "\" is too wide";
        }
    }
}

}  // namespace
