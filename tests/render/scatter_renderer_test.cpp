// ScatterRenderer on the null device: cells culled as a whole, the far model beyond the LOD
// distance, instance placements in the drawn matrices, few draws for many copies, bad fields.

#include <gmock/gmock.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/model.h"
#include "platform/render/render_item.h"
#include "platform/render/scatter_renderer.h"
#include "render_system_support.h"

namespace rendertest {
namespace {

using platform::Mat4;
using platform::Model;
using platform::ScatterInstance;
using platform::ScatterRenderer;

ScatterInstance at(Vec3 p, float yaw = 0, float scale = 1) { return ScatterInstance::at(p, yaw, scale); }

class ScatterTest : public NullRenderTest {
protected:
    void SetUp() override {
        NullRenderTest::SetUp();
        tree = platform::loadModel(*files, "models/tree.json");
        farTree = platform::loadModel(*files, "models/tree_far.json");
    }
    ScatterRenderer* scatter(std::vector<ScatterInstance> instances, Vec3 position = Vec3::zero(),
                             const char* name = "Trees") {
        GameObject* o = world->createObject(name);
        o->transform().setPosition(position);
        auto* r = o->addComponent<ScatterRenderer>();
        r->model = tree;
        r->instances = std::move(instances);
        return r;
    }
    // The meshes a camera's draws of `r` used, and how many copies in all.
    std::set<const platform::Mesh*> meshesDrawn(const Camera* cam, const platform::Renderer* r) const {
        std::set<const platform::Mesh*> out;
        for (const auto* d : meshDraws(cam))
            if (d->renderer == r) out.insert(d->mesh);
        return out;
    }
    std::set<const platform::Mesh*> meshesOf(const Model* m) const {
        std::set<const platform::Mesh*> out;
        for (int k = 0; k < m->partCount(); ++k) out.insert(m->partMesh(k));
        return out;
    }

    Model* tree = nullptr;
    Model* farTree = nullptr;
};

struct CullCase {
    const char* what;
    Vec3 cameraEuler;
    float scatterZ;     // where the cluster of trees stands in front of the camera at the origin
    float cullDistance;  // the renderer's field
    float farClip;
    float fogEnd;       // 0: no fog
    bool drawn;
};
void PrintTo(const CullCase& c, std::ostream* os) { *os << c.what; }

class ScatterCullTest : public ScatterTest, public testing::WithParamInterface<CullCase> {};

TEST_P(ScatterCullTest, ACellIsDrawnOnlyInViewAndWithinTheCullDistance) {
    const CullCase& c = GetParam();
    Camera* cam = camera({0, 2, 0}, c.cameraEuler);
    cam->farClip = c.farClip;
    if (c.fogEnd > 0) {
        auto* s = world->createObject("Settings")->addComponent<platform::RenderSettings>();
        s->fog = true;
        s->fogStart = 10;
        s->fogEnd = c.fogEnd;
    }
    // Four trees within one 64 m cell.
    ScatterRenderer* r = scatter({at({1, 0, 1}), at({3, 0, 2}), at({2, 0, 5}), at({5, 0, 3})}, {0, 0, c.scatterZ});
    r->lodModel = farTree;
    r->lodDistance = 1000;
    r->cullDistance = c.cullDistance;
    frame();
    EXPECT_EQ(instancesOf(cam, r), c.drawn ? 4 * tree->partCount() : 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScatterCullTest,
    testing::Values(CullCase{"in front", {0, 0, 0}, 40, 0, 1000, 0, true},
                    CullCase{"the camera looking away", {0, 180, 0}, 40, 0, 1000, 0, false},
                    CullCase{"the camera looking to the side", {0, 90, 0}, 40, 0, 1000, 0, false},
                    CullCase{"beyond its cullDistance", {0, 0, 0}, 300, 250, 1000, 0, false},
                    CullCase{"within its cullDistance", {0, 0, 0}, 200, 250, 1000, 0, true},
                    CullCase{"beyond the fog's end", {0, 0, 0}, 300, 0, 1000, 250, false},
                    CullCase{"within the fog's end", {0, 0, 0}, 200, 0, 1000, 250, true},
                    CullCase{"its own cullDistance over the fog's", {0, 0, 0}, 300, 400, 1000, 250, true},
                    CullCase{"beyond the far plane without fog", {0, 0, 0}, 300, 0, 250, 0, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ScatterTest, CellsBeyondTheLodDistanceDrawTheFarModelOrNothingWithoutOne) {
    Camera* cam = camera({0, 2, 0});
    cam->farClip = 2000;
    // Cells of 16 m: one near (nearest point about 20 m away), one far (about 100 m away).
    ScatterRenderer* r = scatter({at({0, 0, 20}), at({2, 0, 22}), at({0, 0, 100})});
    r->cellSize = 16;
    r->lodModel = farTree;
    r->lodDistance = 80;
    frame();
    std::set<const platform::Mesh*> both = meshesOf(tree);
    both.merge(meshesOf(farTree));
    EXPECT_EQ(meshesDrawn(cam, r), both);
    EXPECT_EQ(instancesOf(cam, r), 2 * tree->partCount() + 1 * farTree->partCount());

    // Walk up to the far cell: it turns near, the near one (now 60 m behind) leaves the view.
    cam->transform().setPosition({0, 2, 85});
    frame();
    EXPECT_EQ(meshesDrawn(cam, r), meshesOf(tree));
    EXPECT_EQ(instancesOf(cam, r), tree->partCount());

    // Back, without a far model: the far cell draws nothing.
    cam->transform().setPosition({0, 2, 0});
    r->lodModel = nullptr;
    frame();
    EXPECT_EQ(meshesDrawn(cam, r), meshesOf(tree));
    EXPECT_EQ(instancesOf(cam, r), 2 * tree->partCount());
}

TEST_F(ScatterTest, EachCopyIsDrawnWhereItsInstancePutsIt) {
    Camera* cam = camera({100, 5, -30});
    // The object at (100, 0, 0); an instance 2 m along +z, turned 90 degrees, twice the size.
    ScatterRenderer* r = scatter({at({0, 0, 2}, 90, 2)}, {100, 0, 0});
    frame();
    const int trunk = tree->findPart("Trunk"), crown = tree->findPart("Crown");
    ASSERT_GE(trunk, 0);
    ASSERT_GE(crown, 0);
    const platform::NullDevice::DrawRecord* trunkDraw = nullptr;
    const platform::NullDevice::DrawRecord* crownDraw = nullptr;
    for (const auto* d : meshDraws(cam)) {
        if (d->mesh == tree->partMesh(trunk)) trunkDraw = d;
        if (d->mesh == tree->partMesh(crown)) crownDraw = d;
    }
    ASSERT_TRUE(trunkDraw && crownDraw);
    ASSERT_EQ(trunkDraw->instances.size(), 1u);
    ASSERT_EQ(crownDraw->instances.size(), 1u);
    // The trunk's middle is 1 m up in the model: 2 m up at double size.
    EXPECT_TRUE(near(trunkDraw->instances[0].transformPoint({0, 0, 0}), Vec3{100, 2, 2}));
    // A point 1 m along the model's +x turns onto -z, and is 2 m long.
    EXPECT_TRUE(near(crownDraw->instances[0].transformPoint({1, 0, 0}), Vec3{100, 7, 0}));
    EXPECT_TRUE(near(crownDraw->instances[0].transformPoint({0, 0, 1}), Vec3{102, 7, 2}));
    // The item's box covers the copy as drawn (so culling sees it where it is).
    const platform::Bounds b = r->bounds();
    EXPECT_NEAR(b.max().y, 10, 0.05f);
    EXPECT_NEAR(b.min().y, 0, 0.05f);
}

TEST_F(ScatterTest, ManyCopiesInViewAreOneDrawPerPartAndTheDrawsDoNotGrowWithCopies) {
    Camera* cam = camera({0, 40, -60}, {30, 0, 0});
    cam->farClip = 3000;
    std::vector<ScatterInstance> many;
    for (int k = 0; k < 2000; ++k) many.push_back(at({(k % 50) * 4.0f - 100, 0, (k / 50) * 4.0f}, k * 7.0f));
    ScatterRenderer* r = scatter(many);
    r->lodDistance = 10000;
    frame();
    const int drawnWithMany = static_cast<int>(meshDraws(cam).size());
    EXPECT_EQ(drawnWithMany, tree->partCount());
    EXPECT_EQ(instancesOf(cam, r), 2000 * tree->partCount());
    EXPECT_GT(r->cellCount(), 4);
    // Items are one per cell and part, not one per copy.
    EXPECT_LE(system->stats().itemsCollected, r->cellCount() * tree->partCount());
}

TEST_F(ScatterTest, ShadowsComeFromCastingPartsNearTheCameraOnly) {
    auto* sun = world->createObject("Sun")->addComponent<platform::Light>();
    sun->transform().setEulerAngles({50, 30, 0});
    sun->shadows = true;
    camera({0, 2, 0});
    ScatterRenderer* r = scatter({at({0, 0, 20})});
    r->lodModel = farTree;
    r->lodDistance = 80;
    frame();
    auto shadowInstances = [&] {
        int n = 0;
        for (const auto& d : device->frame().draws)
            if (d.shadowPass && d.renderer == r) n += static_cast<int>(d.instanceCount);
        return n;
    };
    EXPECT_EQ(shadowInstances(), tree->partCount());
    r->castShadows = false;
    frame();
    EXPECT_EQ(shadowInstances(), 0);
}

struct BadCase {
    const char* what;
    float cellSize;
    std::vector<ScatterInstance> instances;
    bool model;
    std::vector<const char*> logged;  // pieces of the one line about the object
    int drawn;                        // copies drawn
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class ScatterBadFieldTest : public ScatterTest, public testing::WithParamInterface<BadCase> {};

TEST_P(ScatterBadFieldTest, GivesOneLineNamingTheObjectAndDrawsWhatIsSound) {
    const BadCase& c = GetParam();
    Camera* cam = camera({0, 2, 0});
    ScatterRenderer* r = scatter(c.instances, Vec3::zero(), "Odd");
    if (!c.model) r->model = nullptr;
    r->cellSize = c.cellSize;
    for (int k = 0; k < 5; ++k) frame();
    EXPECT_EQ(errors.count("/Odd'"), 1) << errors.text();
    std::vector<std::string_view> pieces{"/Odd'"};
    for (const char* p : c.logged) pieces.push_back(p);
    bool found = false;
    for (const std::string& line : errors) {
        bool all = true;
        for (std::string_view p : pieces) all = all && line.find(p) != std::string::npos;
        found = found || all;
    }
    EXPECT_TRUE(found) << errors.text();
    EXPECT_EQ(instancesOf(cam, r), c.drawn * tree->partCount());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScatterBadFieldTest,
    testing::Values(BadCase{"no model", 64, {at({0, 0, 20})}, false, {"no model"}, 0},
                    BadCase{"a negative cellSize", -5, {at({0, 0, 20}), at({1, 0, 21})}, true, {"cellSize", "64"}, 2},
                    BadCase{"a zero cellSize", 0, {at({0, 0, 20})}, true, {"cellSize"}, 1},
                    BadCase{"scales that are not positive",
                            64,
                            {at({0, 0, 20}, 0, -1), at({1, 0, 21}, 0, 0), at({2, 0, 22})},
                            true,
                            {"2 instance(s)", "index 0"},
                            1}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ScatterTest, MovingTheObjectOrChangingInstancesMovesTheCopies) {
    Camera* cam = camera({0, 2, 0});
    ScatterRenderer* r = scatter({at({0, 0, 20})});
    frame();
    ASSERT_EQ(instancesOf(cam, r), tree->partCount());
    r->gameObject().transform().setPosition({0, 0, -50});  // behind the camera
    frame();
    EXPECT_EQ(instancesOf(cam, r), 0);
    r->instances[0].position = {0, 0, 80};  // 30 m in front again
    r->fieldsChanged();
    frame();
    EXPECT_EQ(instancesOf(cam, r), tree->partCount());
}

class ScatterSceneTest : public RenderSceneTest {};

TEST_F(ScatterSceneTest, AScatterLoadsFromASceneFile) {
    auto d = std::make_unique<platform::NullDevice>();
    platform::NullDevice* device = d.get();
    RenderSystem system(*world, std::move(d), kWidth, kHeight);
    scenes->loadNow("Scatter");
    frameTime = 1.0 / 60;
    frame();
    ASSERT_TRUE(errors.empty()) << errors.text();
    GameObject* o = world->find("Trees");
    ASSERT_TRUE(o);
    auto* r = o->getComponent<ScatterRenderer>();
    ASSERT_TRUE(r);
    ASSERT_EQ(r->instances.size(), 3u);
    EXPECT_FLOAT_EQ(r->instances[0].yaw, 30);
    EXPECT_FLOAT_EQ(r->instances[0].scale, 1.1f);
    EXPECT_FLOAT_EQ(r->instances[1].scale, 1);
    EXPECT_FLOAT_EQ(r->lodDistance, 60);
    EXPECT_FLOAT_EQ(r->cellSize, 16);
    // Two near trees with the full model, the far one (100 m out) with the far model.
    int near = 0, far = 0;
    for (const auto& draw : device->frame().draws) {
        if (draw.renderer != r || draw.shadowPass) continue;
        if (draw.mesh == r->lodModel->partMesh(0)) far += static_cast<int>(draw.instanceCount);
        else near += static_cast<int>(draw.instanceCount);
    }
    EXPECT_EQ(near, 2 * r->model->partCount());
    EXPECT_EQ(far, 1);
}

}  // namespace
}  // namespace rendertest
