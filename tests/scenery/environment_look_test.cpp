// EnvironmentLook: the first enabled look is in charge of the sun, the ground and the shared
// material colours; a look enabled later changes nothing, disabling the one in charge hands over
// to the next, and the shared assets are put back once no look is in charge.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/terrain_data.h"
#include "platform/core/transform.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"
#include "scenery/environment_look.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::Color;
using platform::GameObject;

class EnvironmentLookTest : public testsupport::GameWorldFixture {
protected:
    EnvironmentLookTest() {
        platform::TerrainLayer original;
        original.texture = platform::findTexture("checker");
        data.setLayers({original});
        sun = world->createObject("Sun")->addComponent<platform::Light>();
        ground = platform::createTerrain(*world, &data, {0, 0, 0})->getComponent<platform::Terrain>();
        foliage->color = Color{0.1f, 0.5f, 0.1f, 1};
    }
    ~EnvironmentLookTest() override { world->clearScene(); }

    // An inactive environment group with a look of its own colour and ground.
    EnvironmentLook* look(const char* name, Color colour, const char* layer) {
        GameObject* group = world->createObject(name);
        group->setActive(false);
        auto* l = group->addComponent<EnvironmentLook>();
        l->sun = sun;
        l->sunColor = colour;
        l->sunIntensity = colour.r + 0.5f;
        l->sunRotation = {30, colour.g * 100, 0};
        l->terrain = ground;
        l->groundLayers.push_back(platform::findTexture(layer));
        l->tintMaterials.push_back(foliage.get());
        l->tints.push_back(colour);
        return l;
    }
    const platform::Texture* firstLayer() const { return static_cast<const platform::Texture*>(data.layers()[0].texture.get()); }

    platform::TerrainData data{3, 3, {8, 8}, 1};
    std::unique_ptr<platform::Material> foliage = platform::makeMaterial({}, "foliage");
    platform::Light* sun = nullptr;
    platform::Terrain* ground = nullptr;
};

TEST_F(EnvironmentLookTest, TheFirstEnabledLookIsInChargeAndHandsOverWhenDisabled) {
    EnvironmentLook* desert = look("Env2", Color{0.9f, 0.8f, 0.5f, 1}, "sand");
    EnvironmentLook* summer = look("Env1", Color{0.2f, 0.6f, 0.2f, 1}, "grass");
    desert->gameObject().setActive(true);
    EXPECT_EQ(EnvironmentLook::inCharge(), desert);
    EXPECT_EQ(sun->color.r, 0.9f);
    EXPECT_NEAR(sun->intensity, 1.4f, 1e-6);
    EXPECT_NEAR(sun->transform().eulerAngles().y, 80, 0.01);
    EXPECT_EQ(firstLayer(), platform::findTexture("sand"));
    EXPECT_EQ(foliage->color.b, 0.5f);

    // A level completion switches the first environment on beside the one shown: no change.
    summer->gameObject().setActive(true);
    EXPECT_EQ(EnvironmentLook::inCharge(), desert);
    EXPECT_EQ(sun->color.r, 0.9f);
    EXPECT_EQ(firstLayer(), platform::findTexture("sand"));
    EXPECT_EQ(foliage->color.b, 0.5f);

    desert->gameObject().setActive(false);
    EXPECT_EQ(EnvironmentLook::inCharge(), summer);
    EXPECT_EQ(sun->color.r, 0.2f);
    EXPECT_EQ(firstLayer(), platform::findTexture("grass"));
    EXPECT_EQ(foliage->color.g, 0.6f);

    // None in charge: the shared terrain data and material are as they were before any look.
    summer->gameObject().setActive(false);
    EXPECT_EQ(EnvironmentLook::inCharge(), nullptr);
    ASSERT_EQ(data.layers().size(), 1u);
    EXPECT_EQ(firstLayer(), platform::findTexture("checker"));
    EXPECT_EQ(foliage->color.r, 0.1f);
    EXPECT_EQ(foliage->color.g, 0.5f);
}

TEST_F(EnvironmentLookTest, DestroyingTheSceneLeavesTheSharedAssetsAsTheyWere) {
    look("Env3", Color{1, 1, 1, 1}, "snow")->gameObject().setActive(true);
    EXPECT_EQ(firstLayer(), platform::findTexture("snow"));
    world->clearScene();
    EXPECT_EQ(EnvironmentLook::inCharge(), nullptr);
    EXPECT_EQ(firstLayer(), platform::findTexture("checker"));
    EXPECT_EQ(foliage->color.g, 0.5f);
}

TEST_F(EnvironmentLookTest, AMissingSunOrTerrainIsLoggedOnceAndTheRestStillApplies) {
    testsupport::LogCapture errors;
    EnvironmentLook* dusk = look("Env4", Color{1, 0.5f, 0.3f, 1}, "dirt");
    dusk->sun = nullptr;
    dusk->tints.push_back(Color{0, 0, 0, 1});  // one colour too many
    for (int k = 0; k < 3; ++k) {
        dusk->gameObject().setActive(true);
        dusk->gameObject().setActive(false);
    }
    dusk->gameObject().setActive(true);
    EXPECT_EQ(errors.count("Env4"), 2) << errors.text();
    EXPECT_EQ(errors.count("sun is not set"), 1) << errors.text();
    EXPECT_EQ(errors.count("tints has 2 colours for 1 tintMaterials"), 1) << errors.text();
    EXPECT_EQ(firstLayer(), platform::findTexture("dirt"));
    EXPECT_EQ(foliage->color.g, 0.5f) << "the tint that has its material applies";
}

}  // namespace
