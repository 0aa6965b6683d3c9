// The scenery behaviours: spins, scrolls, drifts, timed removal and the frame-time overlay.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "platform/core/animation_curve.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/overlay_gui.h"
#include "tests/support/test_support.h"
#include "scenery/animated_car_script.h"
#include "scenery/destroy.h"
#include "scenery/fps_display.h"
#include "scenery/object_move.h"
#include "scenery/radomanim.h"
#include "scenery/rotate.h"
#include "scenery/rotator.h"
#include "scenery/rotator_it.h"
#include "scenery/roundaboutrotate.h"
#include "scenery/show_water.h"
#include "level/level_manger.h"
#include "level/trigger_object.h"
#include "scenery/water_animation.h"
#include "scenery/water_move.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_support.h"

namespace {

using platform::GameObject;
using platform::Vec3;

class SceneryTest : public testsupport::GameWorldFixture {
protected:
    // Puts a new component on a new, active object of its own, so two calls never share a
    // transform. Fields set on the result before the first frame are in place when the behaviour
    // starts running.
    template <class T>
    T* make(const char* name = "O") {
        return world->createObject(name)->addComponent<T>();
    }
};

// The yaw set before the first frame counts as the starting angle: 10 + 100 * 1 s = 110, both in
// the behaviour's own field and on the transform.
TEST_F(SceneryTest, RotateSpinsAHundredDegreesASecondAboutTheVertical) {
    auto* r = make<Rotate>();
    r->transform().setEulerAngles({0, 10, 0});
    seconds(1);
    EXPECT_NEAR(r->angle.y, 110, 0.01);
    EXPECT_NEAR(r->transform().eulerAngles().y, 110, 0.01);
}

// The turn is the curve's value times the speed, per frame and not per second. Flat has no keys,
// which evaluates to 0, so its speed of 5 moves nothing, yet its pitch and roll are still
// levelled. Ramp turns 1 * 1 degree in each of the 30 frames that half a second holds.
TEST_F(SceneryTest, RotatorFollowsItsCurveAndLevelsPitchAndRoll) {
    auto* flat = make<Rotator>("Flat");
    flat->speed = 5;
    flat->transform().setEulerAngles({20, 30, 10});
    auto* ramp = make<Rotator>("Ramp");
    ramp->speed = 1;
    platform::Keyframe a, b;
    a.time = 0, a.value = 1;
    b.time = 10, b.value = 1;
    ramp->curve.keys = {a, b};  // a steady 1 degree per frame
    seconds(0.5);
    const Vec3 e = flat->transform().eulerAngles();
    EXPECT_NEAR(e.y, 30, 1e-3) << "a flat zero curve keeps the yaw";
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    EXPECT_NEAR(ramp->transform().eulerAngles().y, 30, 1e-2) << "one degree in each of 30 frames";
}

TEST_F(SceneryTest, RotatorItKeepsItsAngleWithinATurnAndItsStartingTilt) {
    auto* r = make<Rotator_it>();
    r->transform().setLocalEulerAngles({15, 0, 5});
    r->RotarSpeed = 250;
    int debugLines = 0, otherLines = 0;
    // Sorts log lines by level, so the test can tell that the angle is reported as debug output
    // and nowhere else.
    const int sink = platform::log::addSink([&](platform::log::Level level, std::string_view) {
        (level == platform::log::Level::Debug ? debugLines : otherLines)++;
    });
    // Steps the frames by hand, since the range has to hold after each one and not just at the
    // end. 300 frames are 5 s, and 250 * 5 = 1250 degrees wraps three times to 170.
    for (int k = 0; k < 300; ++k) {
        world->runFrame(1.0 / 60);
        ASSERT_GE(r->rotateDegree, 0);
        ASSERT_LT(r->rotateDegree, 360);
    }
    platform::log::removeSink(sink);
    EXPECT_EQ(debugLines, 300) << "its angle, once a frame, as a debug line";
    EXPECT_EQ(otherLines, 0) << "a per-frame line stays out of the terminal and the log file";
    const Vec3 e = r->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 15, 1e-2);
    EXPECT_NEAR(e.z, 5, 1e-2);
    EXPECT_NEAR(e.y, std::fmod(250.0 * 300 / 60, 360.0), 0.1);
}

TEST_F(SceneryTest, RoundaboutTurnsAboutItsOwnVertical) {
    auto* r = make<roundaboutrotate>();
    // The tilt tells the object's own vertical from the world's: a turn about world up would swing
    // this axis away from -x, while a turn about its own leaves it in place. The expected 90
    // degrees in 5 s is 18 a second; the angle between rotations has no sign, so the direction is
    // not checked.
    r->transform().setEulerAngles({0, 0, 90});  // its own up now points along world -x
    const Vec3 up = r->transform().up();
    seconds(5);
    EXPECT_NEAR(platform::Vec3::angle(r->transform().up(), up), 0, 0.05) << "the axis stays put";
    EXPECT_NEAR(platform::Quat::angle(r->transform().rotation(), platform::Quat::euler(0, 0, 90)), 90, 0.1);
}

TEST_F(SceneryTest, RandomIdleAnimationIsOneOfFive) {
    std::set<int> seen;
    // Each seed gets a fresh world, so a pick depends on nothing but its seed and the result is
    // the same on each run. Comparing whole sets checks two things at once: nothing outside 0 to 4
    // turns up, and none of the five is missing.
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        platform::World w;
        w.random().setSeed(seed);
        auto* r = w.createObject("Walker")->addComponent<radomanim>();
        w.runFrame(1.0 / 60);
        seen.insert(static_cast<int>(r->no));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(SceneryTest, WaterScrollsWithGameTimeAndStandsStillAtTimeScaleZero) {
    GameObject* water = world->createObject("Water");
    auto* rend = water->addComponent<platform::Renderer>();
    auto* anim = water->addComponent<WaterAnimation>();
    platform::Material shared;
    auto* move = make<WaterMove>("River");
    move->material = &shared;
    seconds(2);
    // The renderer was never assigned here; the animation has to find the one on its own object.
    // The test stops if it did not.
    ASSERT_EQ(anim->rend.get(), rend);
    const float v = rend->material()->textureOffset("_MainTex").y;
    // 0.5 a second over 2 s, negative for downwards. The river's expected offset is 0.9 a second
    // on both axes, 1.8 after 2 s. The tolerances leave room for a frame more or less, as one
    // frame scrolls by about 0.008 and 0.015.
    EXPECT_NEAR(v, -1.0f, 0.02) << "0.5 per second, downwards";
    EXPECT_NEAR(shared.mainTextureOffset().x, 1.8f, 0.03);
    EXPECT_NEAR(shared.mainTextureOffset().y, -1.8f, 0.03);
    // Frames still run at time scale zero but game time stands still, so the offset must stay
    // exactly at the value read before.
    world->setTimeScale(0);
    seconds(2);
    EXPECT_FLOAT_EQ(rend->material()->textureOffset("_MainTex").y, v);
}

// With the field at 2 the expected drift is 2 units a second: 5 + 2 * 1.5 = 8 along z, with x left
// alone.
TEST_F(SceneryTest, ObjectMoveDriftsAlongZ) {
    auto* m = make<ObjectMove>();
    m->transform().setPosition({3, 4, 5});
    m->timeToReachTarget = 2;
    seconds(1.5);
    EXPECT_NEAR(m->transform().position().z, 8, 1e-3);
    EXPECT_FLOAT_EQ(m->transform().position().x, 3);
}

TEST_F(SceneryTest, AnimatedCarLightsItsFlareWhenEnabled) {
    GameObject* flare = world->createObject("Flare");
    flare->setActive(false);
    // Built detached so that its fields are set before it is enabled. Attaching it to the scene
    // enables it, and no frame is run, so both changes must happen right then.
    GameObject* car = world->createDetached("Car");
    auto* script = car->addComponent<AnimatedCarScript>();
    script->isMoving = false;
    script->flare = flare;
    world->attachToScene(car);
    EXPECT_TRUE(script->isMoving);
    EXPECT_TRUE(flare->activeSelf());
}

TEST_F(SceneryTest, DestroyRemovesItsObjectAfterTenSeconds) {
    // The reference turns false once its object is destroyed, which a plain pointer could not
    // show. The checks sit at 9.9 s and 10.1 s, either side of the ten second limit.
    platform::Ref<GameObject> effect = world->createObject("Effect");
    effect->addComponent<destroy>();
    seconds(9.9);
    EXPECT_TRUE(effect);
    seconds(0.2);
    EXPECT_FALSE(effect);
}

TEST_F(SceneryTest, FrameTimeLabelHasTheOverlayFormat) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Milliseconds get one decimal and the rate none: 1/60 s is 16.67 ms, shown as 16.7, and 1 /
    // 0.05 is 20. A frame time of zero has no finite rate and must give the infinity sign.
    const Case cases[] = {
        {1.0f / 60, "16.7 ms (60 fps)"},
        {0.05f, "50.0 ms (20 fps)"},
        {0.004f, "4.0 ms (250 fps)"},
        {0.0f, "0.0 ms (\u221e fps)"},
    };
    for (const Case& c : cases) EXPECT_EQ(fpsDisplay::label(c.seconds), c.text);
}

TEST_F(SceneryTest, FrameTimeOverlaySmoothsAndSizesItsLabelToTheScreen) {
    auto* fps = make<fpsDisplay>();
    // The smoothed time needs many frames to close in on the real one; 3 s gives it 180.
    seconds(3);
    EXPECT_NEAR(fps->deltaTime, 1.0f / 60, 1e-4) << "the smoothing has settled";
    platform::OverlayGui gui;
    // The overlay is called by hand with its own gui, so the label can be read back without a
    // window.
    fps->onOverlayGui(gui);
    ASSERT_EQ(gui.labels().size(), 1u);
    const auto& label = gui.labels()[0];
    // The headless screen is 1280 x 720: font 2 * 720 / 20, area height 2 * 720 / 100.
    EXPECT_EQ(label.style.fontSize, 72);
    EXPECT_FLOAT_EQ(label.rect.width, 1280);
    // 2 * 720 / 100 is 14.4, but the expected height is the whole number 14, so the division drops
    // the fraction.
    EXPECT_FLOAT_EQ(label.rect.height, 14);
    EXPECT_EQ(label.text, "16.7 ms (60 fps)");
}

TEST(AnimationCurveTest, EvaluatesBetweenAndBeyondItsKeys) {
    platform::AnimationCurve c;
    EXPECT_EQ(c.Evaluate(3), 0) << "no keys";
    platform::Keyframe a, b;
    a.time = 0, a.value = 0, a.outTangent = 1;
    b.time = 2, b.value = 2, b.inTangent = 1;
    // Both keys have a slope of 1, so carrying on past the ends would give -1 and 5. The expected
    // 0 and 2 show that the curve holds its end values instead, and that the order of the list
    // does not matter.
    c.keys = {b, a};  // out of order on purpose
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(5), 2);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-5) << "matching tangents give a straight line";
    a.outTangent = 0, b.inTangent = 0;
    // The list holds copies of the keys, so the changed tangents count only once it is filled
    // again. With flat ends the middle stays at 1, while at 0.25 the curve has risen to about
    // 0.09, well under the straight line.
    c.keys = {a, b};
    EXPECT_NEAR(c.Evaluate(1), 1, 1e-5);
    EXPECT_LT(c.Evaluate(0.25f), 0.25f) << "flat tangents ease in";
}

}  // namespace

#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/render_item.h"
#include "platform/render/render_settings.h"
#include "platform/render/sky.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "scenery/change_enviroment.h"

namespace {

// The textures a built terrain's draws blend, per chunk, in layer order.
std::vector<std::vector<const platform::Texture*>> drawnLayers(const platform::Terrain& terrain) {
    std::vector<platform::RenderItem> items;
    terrain.collect(platform::RenderView{}, items);
    std::vector<std::vector<const platform::Texture*>> out;
    for (const platform::RenderItem& item : items) {
        // A draw without terrain data still adds an empty list, so the callers' comparison fails
        // on it instead of passing it over.
        out.emplace_back();
        if (item.terrain)
            for (int k = 0; k < item.terrain->count; ++k) out.back().push_back(item.terrain->textures[k]);
    }
    return out;
}

// Builds an environment from texture generator names, keeping their order, which is the layer
// order the tests expect on the terrain.
TerrainTexture environment(std::initializer_list<const char*> generators) {
    TerrainTexture t;
    for (const char* g : generators) t.Textures.push_back(platform::findTexture(g));
    return t;
}

class ChangeEnviromentTest : public SceneryTest {
protected:
    // The set-up as a level has it: a placeholder terrain marks the spot, the camera has a sky.
    ChangeEnviroment* makeSetup(std::vector<TerrainTexture> environments) {
        // A flat 9 by 9 grid needs 81 heights. Spread over 200 by 200 with its corner at -100,
        // -100, the ground is centred on the origin.
        data.setGrid(9, 9, std::vector<float>(81, 0.0f));
        data.setSize({200, 200});
        GameObject* marker = world->createObject("TerrainMarker");
        marker->transform().setPosition({-100, 2, -100});
        auto* markerTerrain = marker->addComponent<platform::Terrain>();
        GameObject* cam = world->createObject("Camera");
        cam->addComponent<platform::Skybox>();
        // Stays detached until its fields are filled in, because the environment is picked and
        // built when the component starts.
        GameObject* host = world->createDetached("Environment");
        auto* change = host->addComponent<ChangeEnviroment>();
        change->TerrainTextures = std::move(environments);
        change->terraindata = &data;
        change->terrainTransform = markerTerrain;
        // A sky belongs to the environment with the same index, so the sand set goes with the
        // clear day and the snow set with the snow sky.
        change->skyboxes = {platform::skyPreset("clearDay"), platform::skyPreset("snow")};
        change->camera = cam;
        world->attachToScene(host);
        // Runs the waiting starts at once, so callers can read the pick and the terrain without
        // playing a frame.
        world->flushStarts();
        return change;
    }
    platform::TerrainData data;
};

TEST_F(ChangeEnviromentTest, TheChosenGroundLayersGoOnTheTerrainDataAndAreWhatTheTerrainDraws) {
    // The two sets differ in length, so a layer left over from an earlier seed shows up as a wrong
    // count.
    const TerrainTexture desert = environment({"sand", "rock"});
    const TerrainTexture snow = environment({"snow", "rock", "dirt"});
    std::set<int> picked;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        // The old set-up goes before the new one is made, and the seed is set before the component
        // starts, since that is when it draws its pick. The terrain data is shared by all the
        // rounds.
        world->clearScene();
        world->random().setSeed(seed);
        ChangeEnviroment* change = makeSetup({desert, snow});
        const int k = change->selectedtexture;
        picked.insert(k);
        ASSERT_TRUE(change->terrain) << "seed " << seed;
        EXPECT_EQ(change->terrain->terrainData.get(), &data) << "made from the scene's terrain data";
        const auto& chosen = change->TerrainTextures[k].Textures;
        const auto& layers = data.layers();
        // Stops on a different count, because the loop below uses one index for both lists.
        ASSERT_EQ(layers.size(), chosen.size());
        std::vector<const platform::Texture*> expected;
        for (size_t i = 0; i < layers.size(); ++i) {
            EXPECT_EQ(layers[i].texture.get(), chosen[i].get());
            EXPECT_EQ(layers[i].tileSize, (platform::Vec2{700, 700}));
            expected.push_back(chosen[i].get());
        }
        // Checking the data alone is not enough: the draws must blend the same textures in the
        // same order.
        for (const auto& drawn : drawnLayers(*change->terrain)) EXPECT_EQ(drawn, expected) << "seed " << seed;
        const platform::Vec3 p = change->terrain->transform().position();
        // The new terrain takes its place from the placeholder, not from the object that holds the
        // component.
        EXPECT_EQ(p, (platform::Vec3{-100, 2, -100}));
        EXPECT_NE(change->terrain->getComponent<platform::TerrainCollider>(), nullptr) << "it can be driven on";
        EXPECT_EQ(change->camera->getComponent<platform::Skybox>()->material.get(), change->skyboxes[k].get());
        EXPECT_EQ(ChangeEnviroment::Instance.get(), change);
    }
    // Over 20 seeds both environments must come up, otherwise the checks above would have covered
    // just one of them.
    EXPECT_EQ(picked, (std::set<int>{0, 1}));
}

TEST_F(ChangeEnviromentTest, ASingleEnvironmentIsAlwaysPickedAndNoneIsReported) {
    const TerrainTexture only = environment({"grass"});
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        world->clearScene();
        world->random().setSeed(seed);
        // With a single entry the pick must be index 0 whatever the seed.
        EXPECT_EQ(makeSetup({only})->selectedtexture, 0);
    }
    world->clearScene();
    ChangeEnviroment* none = makeSetup({});
    EXPECT_FALSE(none->terrain) << "nothing to build, and no crash";
}

TEST_F(ChangeEnviromentTest, TerrainDataRefusesMoreLayersThanTheTerrainDraws) {
    const TerrainTexture four = environment({"grass", "dirt", "rock", "snow"});
    // Layers without textures will do here, as it is their number that is tested.
    std::vector<platform::TerrainLayer> layers(4);
    std::string error;
    ASSERT_TRUE(data.setLayers(layers, &error)) << error;
    layers.emplace_back();
    EXPECT_FALSE(data.setLayers(layers, &error));
    EXPECT_EQ(error, "a terrain draws at most 4 layers, got 5");
    EXPECT_EQ(data.layers().size(), 4u) << "the layers it had stay";

    // Set from code past the list's bound, the environment is refused and logged, not cut.
    testsupport::LogCapture errors;
    TerrainTexture five = four;
    five.Textures.push_back(platform::findTexture("sand"));
    ChangeEnviroment* change = makeSetup({five});
    EXPECT_EQ(errors.count("a terrain draws at most 4 layers, got 5"), 1) << errors.text();
    // The refusal costs the layers, not the ground: the terrain is still built, and the data keeps
    // the four layers it had.
    ASSERT_TRUE(change->terrain);
    EXPECT_EQ(data.layers().size(), 4u);
}

class ChangeEnviromentSceneTest : public ChangeEnviromentTest {
protected:
    // The base set-up goes first because the scene manager is built on the fixture's world. The
    // build list is loaded here so that the tests can load scenes by name.
    void SetUp() override {
        ChangeEnviromentTest::SetUp();
        scenes = std::make_unique<platform::SceneManager>(*world, CC_TEST_DATA_DIR);
        scenes->loadBuildList();
    }
    void TearDown() override {
        // The manager goes before the base tears down, the reverse of the set-up, as it was built
        // on that world.
        scenes.reset();
        ChangeEnviromentTest::TearDown();
    }
    std::unique_ptr<platform::SceneManager> scenes;
};

TEST_F(ChangeEnviromentSceneTest, ASceneGivesEachEnvironmentItsTexturesAndPicturesAsGroundLayers) {
    scenes->loadNow("Environments");
    // One frame lets the loaded objects start, which is when the terrain is made.
    world->runFrame(1.0 / 60);
    ChangeEnviroment* change = ChangeEnviroment::Instance.get();
    ASSERT_NE(change, nullptr);
    ASSERT_TRUE(change->terraindata);
    ASSERT_TRUE(change->terrain);
    const auto& layers = change->terraindata->layers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].texture.get(), platform::findTexture("sand"));
    // A layer refers to its texture through a more general type, so the cast is needed to read the
    // size. A null result stops the test before the size is used.
    const auto* gravel = dynamic_cast<const platform::Texture*>(layers[1].texture.get());
    ASSERT_NE(gravel, nullptr);
    EXPECT_EQ(gravel->width(), 4) << "the picture file, not a generator";
    EXPECT_EQ(gravel->height(), 2);
    for (const auto& drawn : drawnLayers(*change->terrain))
        EXPECT_EQ(drawn, (std::vector<const platform::Texture*>{platform::findTexture("sand"), gravel}));
}

TEST_F(ChangeEnviromentSceneTest, AnEnvironmentWithMoreLayersThanTheTerrainDrawsFailsTheLoad) {
    // Stays empty if the load does not throw, and then the comparison below fails. The path in the
    // message counts from 0, so it points at the second environment of the first object's first
    // component.
    std::string message;
    try {
        scenes->loadNow("TooManyLayers");
    } catch (const platform::SceneError& e) {
        message = e.what();
    }
    EXPECT_EQ(message,
              "scenes/too_many_layers.json: /objects/0/components/0/fields/TerrainTextures/1/Textures: expected a "
              "list of at most 4 Texture, got 5 items");
    // The load must fail before the component exists, not leave a half-filled one behind as the
    // current instance.
    EXPECT_EQ(ChangeEnviroment::Instance.get(), nullptr) << "nothing of it was built";
}

// The effect finds its water step by step: the level controller, the vehicle it selected, that
// vehicle's TriggerObject, and the water object set there. The first half runs with no controller
// at all, where both enabling and disabling must pass without an error being logged.
TEST_F(SceneryTest, ShowWaterSwitchesTheWaterOfTheLevelsVehicle) {
    testsupport::LogCapture errors;
    auto* dry = make<ShowWater>("NoLevelYet");
    EXPECT_EQ(ShowWater::playerWater(), nullptr) << "no level controller: nothing to show";
    dry->setEnabled(false);

    // A controller on an inactive object: only the fields the water effect reads.
    GameObject* holder = world->createDetached("Level");
    // Inactive, so the controller does not run as a real level would; the test sets the shared
    // instance and the fields by hand.
    holder->setActive(false);
    world->attachToScene(holder);
    auto* level = holder->addComponent<LevelManger>();
    LevelManger::instance = level;
    GameObject* vehicle = world->createDetached("Truck");
    auto* router = vehicle->addComponent<TriggerObject>();
    GameObject* water = world->createDetached("Water", &vehicle->transform());
    // Starts switched off, so that finding it active later can be put down to the effect.
    water->setActive(false);
    world->attachToScene(vehicle);
    level->selectPlayer = vehicle;
    router->water = water;

    // Adding the component to an active object enables it at once, so the water is on before any
    // frame is run, and disabling takes it off just as directly.
    auto* wet = make<ShowWater>("WetRoad");
    EXPECT_TRUE(water->activeSelf());
    wet->setEnabled(false);
    EXPECT_FALSE(water->activeSelf());
    EXPECT_TRUE(errors.lines.empty()) << errors.text();
    // The instance is shared by the whole program and would otherwise still point at this test's
    // level when the next test runs.
    LevelManger::instance = nullptr;
}

}  // namespace
