// The twelve vehicle templates as the level controller spawns them: every part of the trigger
// router's body set, the camera configs and the wings resolve inside the template, the garage,
// the gameplay scene and the fleet list the same vehicles in the same order, and each one
// settles on flat ground with its model's wheels on the ground.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level/trigger_object.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/packages/drive/trailer_coupling.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/model.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "progress/prefs_manager.h"
#include "tests/support/game_world_fixture.h"
#include "vehicle/chase_camera_config.h"
#include "vehicle/openwings.h"
#include "vehicle/particil_controller.h"
#include "vehicle/vehicle_view_config.h"
#include "vehicle/wings_controller.h"

namespace {

using platform::GameObject;
using Json = nlohmann::json;

// Holds the vehicle content files against each other and against the components that use them. The
// fleet list, the gameplay scene and the garage are read as raw JSON and compared entry by entry;
// each vehicle's prefab is also instantiated and inspected as live objects. fleet() feeds both the
// list comparison and the test parameters, so an entry added to the fleet file gets its own
// template tests. Paths are relative to CC_CONTENT_DIR, and a file that cannot be opened or parsed
// ends in an exception from the JSON parser.
Json readJson(const std::string& relative) {
    std::ifstream in(std::string(CC_CONTENT_DIR) + "/" + relative);
    return Json::parse(in);
}

// name is what the instantiated object and its garage station are called. file is the stem of two
// paths: a stem of "x" stands for prefabs/vehicles/x.json and for the tuning file vehicles/x.json.
struct FleetEntry {
    std::string name, file;
};
// GoogleTest uses this to print a parameter in its messages. It is found through the argument's
// type, so it has to stay in the same namespace as FleetEntry.
void PrintTo(const FleetEntry& e, std::ostream* os) { *os << e.name; }

// Also runs while the tests are being registered, through ValuesIn() at the end, so a missing or
// malformed fleet file throws before any test has started.
std::vector<FleetEntry> fleet() {
    std::vector<FleetEntry> out;
    const Json doc = readJson("vehicles/fleet.json");
    for (const Json& v : doc["vehicles"])
        out.push_back({v["name"].get<std::string>(), v["file"].get<std::string>()});
    return out;
}

TEST(VehicleListsTest, TheGameplaySceneAndTheGarageListTheFleetInOneOrder) {
    const std::vector<FleetEntry> vehicles = fleet();
    ASSERT_EQ(vehicles.size(), 12u);
    // Stays null if no top-level scene object has a LevelManger component. A null Json has size 0,
    // so the size check then stops the test before anything is indexed.
    Json players;
    const Json scene = readJson("scenes/gameplay.json");
    for (const Json& o : scene["objects"])
        if (o.contains("components"))
            for (const Json& c : o.at("components"))
                if (c.value("type", "") == "LevelManger") players = c.at("fields").at("Players");
    ASSERT_EQ(players.size(), vehicles.size());

    const Json garage = readJson("prefabs/menu/garage.json");
    Json stations;
    // A depth-first walk with its own stack, as the Stations object may sit at any depth. The
    // pointers refer into garage, which must not be changed while they are in use. If nothing is
    // found, stations stays null and the size check below fails.
    std::vector<const Json*> open = {&garage};
    while (!open.empty() && stations.is_null()) {
        const Json* o = open.back();
        open.pop_back();
        if (o->value("name", "") == "Stations") stations = o->at("children");
        if (o->contains("children"))
            for (const Json& child : o->at("children")) open.push_back(&child);
    }
    ASSERT_EQ(stations.size(), vehicles.size());
    for (size_t i = 0; i < vehicles.size(); ++i) {
        // Index i has to mean the same vehicle in all three lists. For a file stem "x" the scene
        // must hold "prefab:prefabs/vehicles/x.json" at that index.
        EXPECT_EQ(players[i], "prefab:prefabs/vehicles/" + vehicles[i].file + ".json") << i;
        EXPECT_EQ(stations[i]["name"], vehicles[i].name) << i;
    }
}

class VehicleTemplatesTest : public testsupport::GameWorldFixture,
                             public testing::WithParamInterface<FleetEntry> {
protected:
    VehicleTemplatesTest() {
        platform::PhysicsWorld::install(*world);
        GameObject* ground = world->createObject("Ground");
        // The box is 2 high and centred at -1, which puts its top at height 0, the level the
        // wheels are measured against.
        ground->transform().setPosition({0, -1, 0});
        ground->addComponent<platform::BoxCollider>()->size = {400, 2, 400};
    }

    platform::ContentFiles files{CC_CONTENT_DIR};
    // Constructed from files, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    platform::AssetCache assets{files};
};

// A field of the template that must name one of its own objects.
void expectInside(const GameObject* part, const GameObject& root, const char* field) {
    // A failed assertion leaves only this function, which protects the next line from a null part.
    // The calling test carries on, so it asserts again before it uses a part itself.
    ASSERT_NE(part, nullptr) << field << " is not set";
    EXPECT_TRUE(part->transform().isChildOf(root.transform())) << field << " is outside the template";
}

TEST_P(VehicleTemplatesTest, EveryPartResolvesInsideTheTemplate) {
    const FleetEntry& v = GetParam();
    GameObject* prefab = assets.prefab(*world, "prefabs/vehicles/" + v.file + ".json");
    ASSERT_NE(prefab, nullptr);
    // Has to come before the vehicle is instantiated, because the wings follow the mode stored at
    // that time: 0 leaves them hidden, and 1 further down shows them.
    PrefsManager::SetLevelMode(0);  // ground missions: no wings
    GameObject* truck = world->instantiate(*prefab, {0, 3, 0}, platform::Quat::identity());
    ASSERT_NE(truck, nullptr);
    frame();
    EXPECT_EQ(truck->name(), v.name);
    EXPECT_EQ(truck->tag(), "Player");
    EXPECT_NE(truck->getComponent<platform::Rigidbody>(), nullptr);
    const auto* drive = truck->getComponent<platform::VehicleController>();
    ASSERT_NE(drive, nullptr);
    ASSERT_NE(drive->tuning.get(), nullptr);
    EXPECT_EQ(drive->tuning->file, "vehicles/" + v.file + ".json");

    const TriggerObject* router = truck->getComponent<TriggerObject>();
    ASSERT_NE(router, nullptr);
    // Pairs a field's name with the object it refers to, so that a failure in the loop below tells
    // which field of the router is wrong.
    const struct {
        const char* field;
        const GameObject* part;
    } parts[] = {{"coinEffect", router->coinEffect.get()},     {"flycarBody", router->flycarBody.get()},
                 {"chassieBody", router->chassieBody.get()},   {"trailerBody", router->trailerBody.get()},
                 {"wings", router->wings.get()},               {"arrow", router->arrow.get()},
                 {"lightbody", router->lightbody.get()},       {"flyCoinEffect", router->flyCoinEffect.get()},
                 {"chassieJoint", router->chassieJoint.get()}, {"truckKnob", router->truckKnob.get()},
                 {"secondTrailer", router->secondTrailer.get()}, {"water", router->water.get()},
                 {"CheckpointEffect", router->CheckpointEffect.get()}, {"lapobject", router->lapobject.get()}};
    for (const auto& p : parts) expectInside(p.part, *truck, p.field);
    ASSERT_NE(router->trailerBody.get(), nullptr);
    // The position must be the trailer body's own transform; another object inside the template
    // would not do.
    EXPECT_EQ(router->positionOfTrailer.get(), &router->trailerBody->transform());
    const auto* coupling = router->trailerBody->getComponent<platform::TrailerCoupling>();
    ASSERT_NE(coupling, nullptr);
    EXPECT_NE(coupling->tuning.get(), nullptr);
    ASSERT_NE(router->secondTrailer.get(), nullptr);
    // The second trailer hangs below the first one, so it moves with it, and it starts hidden.
    EXPECT_TRUE(router->secondTrailer->transform().isChildOf(router->trailerBody->transform()));
    EXPECT_FALSE(router->secondTrailer->activeSelf());
    ASSERT_NE(router->truckKnob.get(), nullptr);
    const auto* lid = router->truckKnob->getComponent<platform::Animator>();
    ASSERT_NE(lid, nullptr);
    EXPECT_NE(lid->controller.get(), nullptr);

    const auto* model = router->chassieBody->getComponentInChildren<platform::ModelRenderer>(true);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->model.get(), nullptr);

    EXPECT_NE(truck->getComponent<ChaseCameraConfig>(), nullptr);
    const auto* view = truck->getComponent<VehicleViewConfig>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->driverView.get(), nullptr);
    EXPECT_TRUE(view->driverView->isChildOf(truck->transform()));

    // The wings: hidden outside the winged series, opened by their own components.
    const auto* wingsController = truck->getComponent<WingsController>();
    ASSERT_NE(wingsController, nullptr);
    // The wings controller and the trigger router have to refer to one and the same object,
    // otherwise they would switch different wings.
    EXPECT_EQ(wingsController->wings.get(), router->wings.get());
    GameObject* wings = router->wings.get();
    ASSERT_NE(wings, nullptr);
    EXPECT_FALSE(wings->activeSelf()) << "wings on a ground mission";
    EXPECT_NE(wings->getComponent<openwings>(), nullptr);
    const auto* flames = wings->getComponent<ParticilController>();
    ASSERT_NE(flames, nullptr);
    // The flames must use the animator that sits on the wings object itself, not one elsewhere in
    // the template.
    EXPECT_EQ(flames->animator.get(), wings->getComponent<platform::Animator>());
    expectInside(flames->fireparticleLeft.get(), *wings, "fireparticleLeft");
    expectInside(flames->fireparticlRight.get(), *wings, "fireparticlRight");

    // The first vehicle was created under mode 0, so the winged mode is checked on a second
    // instance of the same prefab, placed 20 units to the side.
    PrefsManager::SetLevelMode(1);
    GameObject* winged = world->instantiate(*prefab, {20, 3, 0}, platform::Quat::identity());
    ASSERT_NE(winged, nullptr);
    frame();
    EXPECT_TRUE(winged->getComponent<TriggerObject>()->wings->activeSelf()) << "no wings on a winged mission";
}

TEST_P(VehicleTemplatesTest, SettlesWithTheModelsWheelsOnTheGround) {
    const FleetEntry& v = GetParam();
    GameObject* prefab = assets.prefab(*world, "prefabs/vehicles/" + v.file + ".json");
    ASSERT_NE(prefab, nullptr);
    // Starts above the ground and gets 3 seconds to drop and come to rest, so the pose measured
    // below comes from the physics and not from the spawn height.
    GameObject* truck = world->instantiate(*prefab, {0, 2.2f, 0}, platform::Quat::identity());
    ASSERT_NE(truck, nullptr);
    seconds(3);
    const auto* model = truck->getComponent<TriggerObject>()->chassieBody->getComponentInChildren<platform::ModelRenderer>();
    ASSERT_TRUE(model && model->model.get());
    // The y part of the up vector is the cosine of the tilt, so 0.99 allows a lean of about 8
    // degrees.
    EXPECT_GT(truck->transform().up().y, 0.99f) << "it does not stand level";
    // The model's lowest point (its tyres) against the ground's top at 0.
    const float bottom = model->bounds().center.y - model->bounds().extents.y;
    // With the ground's top at 0, bottom is itself the gap. A bounds centre at 1.5 with a half
    // height of 1.45 gives 0.05 and passes; a bottom of -0.2 means sunk wheels and fails.
    EXPECT_NEAR(bottom, 0.0f, 0.12f) << "the wheels float or sink";
}

// The vehicle names become part of the test names, so they must be unique and made of letters,
// digits and underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(Fleet, VehicleTemplatesTest, testing::ValuesIn(fleet()),
                         [](const testing::TestParamInfo<FleetEntry>& info) { return info.param.name; });

}  // namespace
