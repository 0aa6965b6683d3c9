// What the fog hides is not drawn: mesh and model renderers and terrain chunks beyond the fog's
// visible distance (measured to the nearest point of their box) are left out, a renderer's own
// cullDistance overrides the fog's, and without fog nothing changes.

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "platform/core/terrain_data.h"
#include "platform/render/model.h"
#include "platform/render/terrain.h"
#include "render_system_support.h"

namespace rendertest {
namespace {

using platform::FogMode;

struct FogCase {
    const char* what;
    bool fog;
    FogMode mode;
    float z;            // the box's centre straight ahead
    float size;         // its side
    float cullDistance;  // the renderer's field
    bool drawn;
};
void PrintTo(const FogCase& c, std::ostream* os) { *os << c.what; }

class FogCullTest : public NullRenderTest, public testing::WithParamInterface<FogCase> {
protected:
    void fog(bool on, FogMode mode) {
        auto* s = world->createObject("Settings")->addComponent<platform::RenderSettings>();
        s->fog = on;
        s->fogMode = mode;
        s->fogStart = 50;
        s->fogEnd = 200;
        s->fogDensity = 0.02f;  // exponential: 1/255 left at about 277 m
    }
};

TEST_P(FogCullTest, ARendererBeyondWhatTheFogLetsThroughIsNotDrawn) {
    const FogCase& c = GetParam();
    Camera* cam = camera({0, 0, 0});
    cam->farClip = 2000;
    fog(c.fog, c.mode);
    MeshRenderer* r = box({0, 0, c.z}, material(Color::red()), {c.size, c.size, c.size});
    r->cullDistance = c.cullDistance;
    frame();
    EXPECT_EQ(instancesOf(cam, r), c.drawn ? 1 : 0) << c.what;
    EXPECT_EQ(system->stats().itemsCulled, c.drawn ? 0 : 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FogCullTest,
    testing::Values(FogCase{"no fog, far out", false, FogMode::Linear, 500, 1, 0, true},
                    FogCase{"linear fog, within its end", true, FogMode::Linear, 150, 1, 0, true},
                    FogCase{"linear fog, beyond its end", true, FogMode::Linear, 300, 1, 0, false},
                    FogCase{"linear fog, a big box reaching back inside", true, FogMode::Linear, 250, 120, 0, true},
                    FogCase{"exponential fog, still showing", true, FogMode::Exponential, 250, 1, 0, true},
                    FogCase{"exponential fog, all but gone", true, FogMode::Exponential, 320, 1, 0, false},
                    FogCase{"its own distance beyond the fog's", true, FogMode::Linear, 300, 1, 400, true},
                    FogCase{"its own distance without fog", false, FogMode::Linear, 150, 1, 100, false},
                    FogCase{"within its own distance without fog", false, FogMode::Linear, 90, 1, 100, true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(NullRenderTest, ModelPartsAndTerrainChunksBeyondTheFogAreLeftOut) {
    Camera* cam = camera({0, 10, 0});
    cam->farClip = 3000;
    auto* s = world->createObject("Settings")->addComponent<platform::RenderSettings>();
    s->fog = true;
    s->fogEnd = 300;
    // A 1 km terrain of 8 x 8 chunks of 128 m, the camera at its south edge looking north.
    platform::TerrainData data(257, 257, {1024, 1024}, 1);
    GameObject* ground = platform::createTerrain(*world, &data, {-512, 0, 0});
    auto* terrain = ground->getComponent<platform::Terrain>();
    GameObject* near = world->createObject("Near");
    near->transform().setPosition({0, 0, 100});
    auto* nearModel = near->addComponent<platform::ModelRenderer>();
    nearModel->model = platform::loadModel(*files, "models/tree.json");
    GameObject* far = world->createObject("Far");
    far->transform().setPosition({0, 0, 400});
    auto* farModel = far->addComponent<platform::ModelRenderer>();
    farModel->model = nearModel->model;
    // Copies of its own, so that the two are drawn apart.
    for (int k = 0; k < nearModel->model->materialCount(); ++k) farModel->material(k);
    frame();
    auto chunksDrawn = [&] {
        int n = 0;
        for (const auto* d : meshDraws(cam))
            if (d->renderer == terrain) n += static_cast<int>(d->instanceCount);
        return n;
    };
    const int withFog = chunksDrawn();
    // Chunk rows start every 128 m: those starting beyond 300 m (rows 3 to 7) are left out.
    EXPECT_GT(withFog, 0);
    EXPECT_LE(withFog, 3 * 8);
    EXPECT_EQ(instancesOf(cam, nearModel), nearModel->model->partCount());
    EXPECT_EQ(instancesOf(cam, farModel), 0);

    s->fog = false;
    frame();
    EXPECT_GT(chunksDrawn(), withFog);
    EXPECT_EQ(instancesOf(cam, farModel), farModel->model->partCount());
}

}  // namespace
}  // namespace rendertest
