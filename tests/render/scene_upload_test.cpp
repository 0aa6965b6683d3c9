// A loaded scene is copied to the device whole, inactive parts included (by itself in the first
// frame after a load on a real device), so that switching those parts on later costs no first
// uploads.

#include <gmock/gmock.h>

#include <memory>

#include "platform/render/mesh.h"
#include "platform/render/model.h"
#include "platform/render/texture.h"
#include "render_system_support.h"

namespace rendertest {
namespace {

class SceneUploadTest : public RenderSceneTest {
protected:
    void SetUp() override {
        RenderSceneTest::SetUp();
        auto d = std::make_unique<platform::NullDevice>();
        device = d.get();
        system = std::make_unique<RenderSystem>(*world, std::move(d), kWidth, kHeight);
        system->setContentFiles(files.get());
    }
    void TearDown() override {
        system.reset();
        RenderSceneTest::TearDown();
    }
    bool onDevice(const platform::Mesh* m) const { return m && m->gpu().find(*device); }

    platform::NullDevice* device = nullptr;
    std::unique_ptr<RenderSystem> system;
};

TEST_F(SceneUploadTest, InactivePartsOfALoadedSceneAreUploadedToo) {
    scenes->loadNow("Hidden");
    const platform::Mesh* car = platform::primitiveMesh("box", {1.25f, 0.75f, 3.5f});
    const platform::Model* tree = platform::loadModel(*files, "models/tree.json");
    const platform::Texture* checker = platform::findTexture("textures/pictures/checker.png", files.get());
    ASSERT_TRUE(car && tree && checker);
    EXPECT_FALSE(onDevice(car));
    frame();
    EXPECT_FALSE(onDevice(car)) << "a null device does not walk the scene by itself";
    EXPECT_GT(system->uploadScene(), 0);
    frame();
    ASSERT_TRUE(errors.empty()) << errors.text();
    // Nothing of the showroom was drawn, yet all of it is there.
    for (const auto& d : device->frame().draws) EXPECT_NE(d.mesh, car);
    EXPECT_TRUE(onDevice(car));
    for (int k = 0; k < tree->partCount(); ++k) EXPECT_TRUE(onDevice(tree->partMesh(k))) << k;
    EXPECT_TRUE(checker->gpu().find(*device));

    // Switching the showroom on uploads nothing new.
    const size_t meshes = device->liveMeshes(), textures = device->liveTextures();
    world->find("/Showroom")->setActive(true);
    frame();
    EXPECT_EQ(device->liveMeshes(), meshes);
    EXPECT_EQ(device->liveTextures(), textures);
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

// On a real device: the first frame's warm-up draws (the shadow pass into the map, every kind
// of draw with and without it, the sky) leave the picture alone and raise no GL error.
class GlSceneUploadTest : public GlRenderTest {};

TEST_F(GlSceneUploadTest, TheWarmUpDrawsLeaveThePictureAndTheGlStateSound) {
    platform::SceneManager scenes(*world, CC_TEST_DATA_DIR);
    scenes.loadBuildList();
    system->setContentFiles(&scenes.files());
    scenes.loadNow("Hidden");
    draw();
    ASSERT_TRUE(errors.empty()) << errors.text();
    const platform::Mesh* car = platform::primitiveMesh("box", {1.25f, 0.75f, 3.5f});
    ASSERT_TRUE(car);
    EXPECT_TRUE(car->gpu().find(system->device())) << "the inactive car is uploaded in the first frame";
    const Color background = world->find("/Camera")->getComponent<Camera>()->backgroundColor;
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3) ASSERT_TRUE(closeTo(pixel(x, y), background, 3)) << x << ", " << y;
    // The showroom switched on draws as usual.
    world->find("/Showroom")->setActive(true);
    draw();
    EXPECT_TRUE(errors.empty()) << errors.text();
    EXPECT_FALSE(closeTo(pixel(kWidth / 2, kHeight / 2), background, 3));
}

}  // namespace
}  // namespace rendertest
