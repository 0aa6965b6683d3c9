// The render system on the null device: what is drawn, in which order, grouped how.

#include <gmock/gmock.h>

#include <map>

#include "platform/core/log.h"
#include "platform/core/procedural_mesh.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_item.h"
#include "platform/render/render_texture.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/texture.h"
#include "render_system_support.h"

namespace rendertest {
namespace {

using platform::NullDevice;
using platform::ShaderKind;

// One row of the culling table. The drawn flag is the combined outcome of the camera's layer mask,
// its view and the draw distance of the quality level, so a row must fail at most one of the three
// for its text to name the reason.
struct CullCase {
    const char* what;
    Vec3 position;
    int layer;
    int quality;
    bool drawn;
};
// Googletest finds this overload by argument-dependent lookup and prints the row's text in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const CullCase& c, std::ostream* os) { *os << c.what; }

class RenderCullingTest : public NullRenderTest, public testing::WithParamInterface<CullCase> {};

// Draws one box with one camera per row, then checks both the recorded draw and the culling
// counter, so that an item dropped for the wrong reason shows up too.
TEST_P(RenderCullingTest, OnlyWhatTheCameraSeesOnItsLayersWithinTheDrawDistanceIsDrawn) {
    const CullCase& c = GetParam();
    Camera* cam = camera({0, 0, 0});
    // The far plane lies beyond every position in the table, so the rows at 350 m and 900 m are
    // decided by the quality level's draw distance and not by clipping.
    cam->farClip = 2000;
    // All bits are set except bit 3: an object on layer 3 is skipped while layers 0 and 4 still
    // draw.
    cam->cullingMask = ~(1 << 3);
    MeshRenderer* r = box(c.position, material(Color::red()));
    r->gameObject().setLayer(c.layer);
    system->setQualityLevel(c.quality);
    frame();
    EXPECT_EQ(instancesOf(cam, r), c.drawn ? 1 : 0) << c.what;
    // The condition reads as (drawn or layer 3) ? 0 : 1. An object on a masked layer is expected
    // not to count as culled, because the counter covers what fails the view or distance test.
    EXPECT_EQ(system->stats().itemsCulled, c.drawn || c.layer == 3 ? 0 : 1) << c.what;
}

// The distance rows rest on the draw distances in the quality table further down: 900 m exceeds
// the 800 of level 3 but not the 1500 of level 5, and 350 m exceeds the 300 of level 0. Test names
// are built from the index because googletest allows no spaces in them.
INSTANTIATE_TEST_SUITE_P(Cases, RenderCullingTest,
                         testing::Values(CullCase{"in front", {0, 0, 10}, 0, 3, true},
                                         CullCase{"behind", {0, 0, -10}, 0, 3, false},
                                         CullCase{"off to the right", {40, 0, 10}, 0, 3, false},
                                         CullCase{"above the view", {0, 30, 10}, 0, 3, false},
                                         CullCase{"half inside the left edge", {-8, 0, 10}, 0, 3, true},
                                         CullCase{"on a masked layer", {0, 0, 10}, 3, 3, false},
                                         CullCase{"on another drawn layer", {0, 0, 10}, 4, 3, true},
                                         CullCase{"beyond the draw distance of level 3", {0, 0, 900}, 0, 3, false},
                                         CullCase{"within the draw distance of level 5", {0, 0, 900}, 0, 5, true},
                                         CullCase{"beyond the draw distance of level 0", {0, 0, 350}, 0, 0, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(NullRenderTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    Camera* cam = camera({0, 0, 0});
    // Materials of their own, so that each draws on its own.
    MeshRenderer* shown = box({0, 0, 10}, material(Color::red()), {1, 1, 1}, "Shown");
    MeshRenderer* off = box({1, 0, 10}, material(Color::red()), {1, 1, 1}, "Off");
    MeshRenderer* hidden = box({-1, 0, 10}, material(Color::red()), {1, 1, 1}, "Hidden");
    // Two different ways to vanish: the first switches off the renderer component alone, the
    // second deactivates the whole object that carries it.
    off->setEnabled(false);
    hidden->gameObject().setActive(false);
    frame();
    EXPECT_EQ(instancesOf(cam, shown), 1);
    EXPECT_EQ(instancesOf(cam, off), 0);
    EXPECT_EQ(instancesOf(cam, hidden), 0);

    // Being disabled must not drop the renderer for good; the very next frame has to pick it up
    // again.
    off->setEnabled(true);
    frame();
    EXPECT_EQ(instancesOf(cam, off), 1) << "enabled again";
}

TEST_F(NullRenderTest, CamerasDrawInOrderOfDepthIntoTheirRects) {
    // The cameras are created out of depth order, so a system that drew them in creation order
    // would put the overlay first. Main and SameDepth share depth 0 to pin down how ties are
    // settled.
    Camera* overlay = camera({0, 0, 0}, {0, 0, 0}, 5, "Overlay");
    Camera* main = camera({0, 0, 0}, {0, 0, 0}, 0, "Main");
    Camera* background = camera({0, 0, 0}, {0, 0, 0}, -2, "Background");
    Camera* sameDepth = camera({0, 0, 0}, {0, 0, 0}, 0, "SameDepth");
    // The rect is in fractions of the picture. The expected pixels follow from a picture of 64 by
    // 48: x = 0.75 * 64 = 48, y = 0.5 * 48 = 24, width = 0.25 * 64 = 16, height = 0.5 * 48 = 24.
    overlay->rect = {0.75f, 0.5f, 0.25f, 0.5f};
    overlay->clearFlags = CameraClearFlags::Depth;
    frame();
    const auto& passes = device->frame().passes;
    std::vector<const Camera*> order;
    // Passes that belong to no camera carry a null camera and are left out of the order.
    for (const auto& p : passes)
        if (p.desc.camera) order.push_back(p.desc.camera);
    EXPECT_THAT(order, testing::ElementsAre(background, main, sameDepth, overlay)) << "ties keep the order they were enabled in";
    const auto& last = passes.back().desc;
    EXPECT_EQ(last.x, 48);
    EXPECT_EQ(last.y, 24);
    EXPECT_EQ(last.width, 16);
    EXPECT_EQ(last.height, 24);
    // The overlay clears depth but not colour: what the earlier cameras drew stays visible around
    // its objects, and their depth values can't hide them.
    EXPECT_FALSE(last.clearColor);
    EXPECT_TRUE(last.clearDepth);
    EXPECT_EQ(passes.front().desc.width, kWidth);
    EXPECT_EQ(passes.front().desc.target, system->pictureTarget());
}

// Runs one frame per clear mode and compares the pass description and the presence of a sky draw
// with the expected row.
TEST_F(NullRenderTest, ClearFlagsDecideWhatACameraClearsAndWhetherTheSkyIsDrawn) {
    struct Case {
        CameraClearFlags flags;
        bool color, depth, sky;
    };
    for (const Case& c : {Case{CameraClearFlags::Skybox, true, true, true}, Case{CameraClearFlags::SolidColor, true, true, false},
                          Case{CameraClearFlags::Depth, false, true, false}, Case{CameraClearFlags::Nothing, false, false, false}}) {
        // Each case gets a fresh camera, and the previous one is deactivated at the end of the
        // loop. Thus the last pass of the frame belongs to the camera under test.
        Camera* cam = camera({0, 0, 0});
        cam->clearFlags = c.flags;
        cam->backgroundColor = Color::green();
        frame();
        const NullDevice::PassRecord& pass = device->frame().passes.back();
        EXPECT_EQ(pass.desc.clearColor, c.color) << static_cast<int>(c.flags);
        EXPECT_EQ(pass.desc.clearDepth, c.depth) << static_cast<int>(c.flags);
        bool sky = false;
        for (const auto* d : device->drawsFor(cam)) sky = sky || d->shader == ShaderKind::Sky;
        EXPECT_EQ(sky, c.sky) << static_cast<int>(c.flags);
        // The background colour is compared for this mode alone; for the others the test makes no
        // claim about the value stored in the pass.
        if (c.flags == CameraClearFlags::SolidColor) {
            EXPECT_EQ(pass.desc.clearColorValue, Color::green());
        }
        // Without this the cameras of earlier cases would go on drawing in later frames.
        cam->gameObject().setActive(false);
    }
}

TEST_F(NullRenderTest, AHundredIdenticalPropsAreOneInstancedDraw) {
    Camera* cam = camera({0, 20, -30}, {30, 0, 0});
    Material* shared = material(Color::yellow(), true);
    std::vector<MeshRenderer*> props;
    // A grid of ten columns and ten rows, 3 m apart. For k = 37 the column is 7 and the row 3,
    // which gives x = 7 * 3 - 15 = 6 and z = 9.
    for (int k = 0; k < 100; ++k) props.push_back(box({(k % 10) * 3.0f - 15, 0, (k / 10) * 3.0f}, shared, {1, 2, 1}));
    // Another mesh and another material each make their own group.
    MeshRenderer* bigger = box({0, 0, 5}, shared, {2, 2, 2});
    MeshRenderer* painted = box({3, 0, 5}, shared, {1, 2, 1});
    // Asking for material() has to give this renderer a material of its own. If it handed out the
    // shared one, the blue would reach all the props and this box, having the same mesh size,
    // would join their group and make it 101.
    painted->material()->color = Color::blue();
    frame();
    const auto draws = meshDraws(cam);
    // One group of a hundred props, plus the bigger box and the painted box. This is an assertion
    // that stops the test, as the code below relies on the group being there.
    ASSERT_EQ(draws.size(), 3u);
    int hundred = 0;
    for (const auto* d : draws) {
        if (d->instanceCount == 100) {
            ++hundred;
            EXPECT_EQ(d->material, shared);
        } else {
            EXPECT_EQ(d->instanceCount, 1u);
            EXPECT_TRUE(d->renderer == bigger || d->renderer == painted);
        }
    }
    EXPECT_EQ(hundred, 1);
    // The two draws with a single instance don't count as instanced.
    EXPECT_EQ(system->stats().instancedDraws, 1);
    // Each instance is drawn where its object is.
    const auto* group = *std::find_if(draws.begin(), draws.end(), [](auto* d) { return d->instanceCount == 100; });
    std::vector<Vec3> positions;
    for (const auto& m : group->instances) positions.push_back(m.getPosition());
    // The positions are compared exactly, without tolerance. That works because the grid
    // coordinates are small whole numbers, which a float holds without rounding.
    for (MeshRenderer* p : props)
        EXPECT_NE(std::find(positions.begin(), positions.end(), p->transform().position()), positions.end());
}

// One shared mesh drawn at several places, each place with its own terrain layers.
class LayeredTiles : public platform::Renderer {
public:
    // Borrowed, not owned: the mesh must outlive the frames that draw it, and it must be set
    // before any tile is listed, since collect() reads its bounds.
    const platform::Mesh* mesh = nullptr;
    // Place and layers of each tile. The layers are kept by address, so the structures they point
    // to must stay alive while frames are drawn.
    std::vector<std::pair<Vec3, const platform::TerrainLayers*>> tiles;

    // Emits one item per tile in list order. Mesh, material and renderer are the same in all of
    // them, so the terrain pointer is the one thing besides the placement that can split them into
    // separate draws.
    void collect(const platform::RenderView&, std::vector<platform::RenderItem>& out) const override {
        for (const auto& [at, layers] : tiles) {
            platform::RenderItem item;
            item.mesh = mesh;
            item.world = platform::Mat4::trs(at, platform::Quat::identity(), Vec3::one());
            // The item's bounds are in world space, so the mesh's own box has to be carried
            // through the tile's matrix first.
            item.bounds = platform::transformBounds(item.world, mesh->bounds());
            item.material = materialToDraw(0);
            item.renderer = this;
            item.terrain = layers;
            out.push_back(item);
        }
    }
};

TEST_F(NullRenderTest, DrawsGroupByTheirLayersWhateverOrderTheyCameIn) {
    Camera* cam = camera({0, 0, -20});
    const platform::Mesh tile(platform::mesh::box({1, 1, 1}), "Tile");
    platform::TerrainLayers grass, sand;
    grass.count = 1;
    sand.count = 2;
    auto* tiles = world->createObject("Tiles")->addComponent<LayeredTiles>();
    tiles->mesh = &tile;
    // The two sets alternate on purpose. Merging only neighbours would give four draws; two draws
    // require that the items are first brought together by their layers.
    tiles->tiles = {{{-2, 0, 0}, &grass}, {{0, 0, 0}, &sand}, {{2, 0, 0}, &grass}, {{4, 0, 0}, &sand}};
    frame();
    const auto draws = meshDraws(cam);
    ASSERT_EQ(draws.size(), 2u) << "one draw for each set of layers";
    for (const auto* d : draws) {
        EXPECT_EQ(d->shader, ShaderKind::Terrain);
        ASSERT_EQ(d->instanceCount, 2u);
        std::vector<float> xs;
        for (const auto& m : d->instances) xs.push_back(m.getPosition().x);
        // The order of instances within a draw is left open, so the x values are sorted before
        // they are compared. Grass must hold -2 and 2, sand 0 and 4; a mixed group matches
        // neither.
        std::sort(xs.begin(), xs.end());
        EXPECT_TRUE(xs == std::vector<float>({-2, 2}) || xs == std::vector<float>({0, 4})) << xs[0] << ", " << xs[1];
    }
    // Both groups hold two instances, so both count as instanced.
    EXPECT_EQ(system->stats().instancedDraws, 2);
}

TEST_F(NullRenderTest, TransparentObjectsComeAfterTheOpaqueAndTheSkyFarthestFirst) {
    Camera* cam = camera({0, 0, 0});
    cam->clearFlags = CameraClearFlags::Skybox;
    // The third argument makes the material transparent. The boxes are created in the order near,
    // far, mid, so that neither creation order nor its reverse gives the expected result.
    MeshRenderer* nearGlass = box({0, 0, 5}, material({1, 1, 1, 0.5f}, false, true), {1, 1, 1}, "Near");
    MeshRenderer* farGlass = box({0, 0, 30}, material({1, 1, 1, 0.5f}, false, true), {1, 1, 1}, "Far");
    MeshRenderer* midGlass = box({1, 0, 15}, material({1, 1, 1, 0.5f}, false, true), {1, 1, 1}, "Mid");
    // The opaque wall stands behind all the glass. Sorted by distance alone it would still come
    // first, but the sky would then have no fixed place; the check below puts the sky between the
    // wall and the glass.
    MeshRenderer* wall = box({0, 0, 40}, material(Color::gray()), {30, 30, 1}, "Wall");
    frame();
    std::vector<const void*> order;
    // The sky draw is entered as a null pointer, which gives it a place in the list that can be
    // compared.
    for (const auto* d : device->drawsFor(cam)) order.push_back(d->shader == ShaderKind::Sky ? nullptr : d->renderer);
    EXPECT_THAT(order, testing::ElementsAre(wall, nullptr, farGlass, midGlass, nearGlass));
    for (const auto* d : device->drawsFor(cam))
        if (d->renderer != wall && d->shader != ShaderKind::Sky) {
            EXPECT_EQ(d->blend, platform::BlendMode::Alpha);
        }

    // Moving the camera past them turns the order round.
    cam->transform().setPosition({0, 0, 60});
    cam->transform().setEulerAngles({0, 180, 0});
    frame();
    order.clear();
    for (const auto* d : device->drawsFor(cam))
        if (d->renderer != wall && d->shader != ShaderKind::Sky) order.push_back(d->renderer);
    EXPECT_THAT(order, testing::ElementsAre(nearGlass, midGlass, farGlass));
}

TEST_F(NullRenderTest, LitUnlitAndTexturedMaterialsPickTheirShaderAndTexture) {
    Camera* cam = camera({0, 0, 0});
    MeshRenderer* lit = box({-2, 0, 10}, material(Color::white(), true));
    // The second argument of material() selects lighting: false gives the unlit shader, true the
    // lit one used by the other box.
    Material* road = material(Color::white(), false);
    road->mainTexture = "road";
    road->setMainTextureScale({1, 8});
    road->setMainTextureOffset({0, 0.5f});
    MeshRenderer* unlit = box({2, 0, 10}, road);
    frame();
    for (const auto* d : meshDraws(cam)) {
        if (d->renderer == lit) {
            EXPECT_EQ(d->shader, ShaderKind::Lit);
            // Handle 0 means no texture, which is what a material without a texture name must
            // give.
            EXPECT_EQ(d->texture, 0u);
        } else {
            EXPECT_EQ(d->renderer, unlit);
            EXPECT_EQ(d->shader, ShaderKind::Unlit);
            // This has to stop the test on failure, because the next line dereferences the texture
            // found under the handle.
            ASSERT_NE(d->texture, 0u);
            EXPECT_EQ(device->texture(d->texture)->width, 256);
            EXPECT_GT(device->textureLevels(d->texture), 1) << "mipmapped";
        }
    }
}

TEST_F(NullRenderTest, ADisabledCameraKeepsTheLastPictureOnScreen) {
    Camera* cam = camera({0, 0, 0});
    box({0, 0, 10}, material(Color::red()));
    frame();
    EXPECT_TRUE(system->stats().pictureDrawn);
    // The window is twice the picture's size, so presenting has to scale it.
    system->present(kWidth * 2, kHeight * 2);
    ASSERT_FALSE(device->frame().blits.empty());

    // With its one camera off, the next frame has nothing to draw into the picture. The picture
    // must then be left alone, since even a clear would wipe out what the window still shows.
    cam->setEnabled(false);
    frame();
    EXPECT_FALSE(system->stats().pictureDrawn);
    EXPECT_EQ(system->stats().camerasDrawn, 0);
    for (const auto& p : device->frame().passes) EXPECT_NE(p.desc.target, system->pictureTarget()) << "nothing draws over it";
    system->present(kWidth * 2, kHeight * 2);
    // The kept picture still goes to the window, scaled to its size.
    const auto& blits = device->frame().blits;
    ASSERT_FALSE(blits.empty());
    // Target 0 is the window itself.
    EXPECT_EQ(blits.back().to, 0u);
    EXPECT_EQ(blits.back().toWidth, kWidth * 2);
    EXPECT_EQ(blits.back().toHeight, kHeight * 2);
}

TEST_F(NullRenderTest, ACameraWithATargetTextureDrawsIntoItAndNotOnScreen) {
    platform::RenderTexture minimap(128, 96, true, "test minimap");
    Camera* map = camera({0, 50, 0}, {90, 0, 0}, -1, "MapCamera");
    // The camera holds the address of the texture, so the texture must outlive the frames drawn
    // with it.
    map->targetTexture = &minimap;
    box({0, 0, 0}, material(Color::green()));
    frame();
    std::vector<platform::PassDesc> cameraPasses;
    for (const auto& p : device->frame().passes)
        if (p.desc.camera) cameraPasses.push_back(p.desc);
    // Exactly one pass with a camera shows that the map isn't drawn a second time to the screen;
    // it also protects the front() below from an empty list.
    ASSERT_EQ(cameraPasses.size(), 1u);
    const platform::PassDesc& pass = cameraPasses.front();
    EXPECT_EQ(pass.camera, map);
    EXPECT_NE(pass.target, system->pictureTarget());
    ASSERT_NE(device->target(pass.target), nullptr);
    EXPECT_EQ(device->target(pass.target)->width, 128);
    EXPECT_EQ(device->target(pass.target)->height, 96);
    EXPECT_FALSE(system->stats().pictureDrawn) << "a minimap alone leaves the screen picture as it was";
    // One frame drawn into the texture raises its content version once.
    EXPECT_EQ(minimap.contentVersion(), 1u);
    // Materials and sprites can use it by name.
    EXPECT_EQ(system->resolveTexture("test minimap"), device->targetTexture(pass.target));
}

TEST_F(NullRenderTest, ALiveTextureIsDrawnByItsNameUntilItIsRemoved) {
    // A picture made at run time (a downloaded icon): sprites name it like a texture file.
    platform::Texture icon;
    icon.name = "live icon";
    // Four bytes per RGBA8 pixel, so 3 by 2 pixels need 24 bytes.
    icon.setPixels(3, 2, platform::TextureFormat::RGBA8, std::vector<uint8_t>(3 * 2 * 4, 200), false);
    platform::log::setStderrEnabled(false);
    // The failed lookup must not be remembered: the same name has to resolve as soon as the
    // texture is registered below.
    EXPECT_EQ(system->resolveTexture("live icon"), 0u) << "nothing of that name yet";
    platform::addLiveTexture(icon);
    const platform::GpuHandle h = system->resolveTexture("live icon");
    ASSERT_NE(h, 0u);
    ASSERT_NE(device->texture(h), nullptr);
    EXPECT_EQ(device->texture(h)->width, 3);
    EXPECT_EQ(device->texture(h)->height, 2);
    // Of two with one name the newer is drawn; with it gone, the older again.
    platform::Texture newer;
    newer.name = "live icon";
    newer.setPixels(5, 5, platform::TextureFormat::RGBA8, std::vector<uint8_t>(5 * 5 * 4, 9), false);
    platform::addLiveTexture(newer);
    EXPECT_EQ(device->texture(system->resolveTexture("live icon"))->width, 5);
    platform::removeLiveTexture(newer);
    // Getting the same handle back means that the older texture kept its upload while the newer
    // one covered its name.
    EXPECT_EQ(system->resolveTexture("live icon"), h);
    // The registered textures are locals of this test, so both are taken off the list before they
    // go out of scope.
    platform::removeLiveTexture(icon);
    EXPECT_EQ(platform::findLiveTexture("live icon"), nullptr);
    platform::log::setStderrEnabled(true);
}

// The settings expected at one quality level. A shadow map size of 0 means that the level has no
// shadow pass at all.
struct QualityCase {
    int level;
    int shadowMap;
    float drawDistance;
    int samples;
    int shadowTaps;
};
void PrintTo(const QualityCase& c, std::ostream* os) { *os << "level " << c.level; }

class RenderQualityTest : public NullRenderTest, public testing::WithParamInterface<QualityCase> {};

// Checks each setting twice: as the system reports it, and as it arrives at the device in the
// shadow pass, the picture's sample count and the frame data of the camera passes.
TEST_P(RenderQualityTest, QualityLevelsSetShadowsDrawDistanceAndMultisampling) {
    const QualityCase& c = GetParam();
    system->setQualityLevel(c.level);
    EXPECT_EQ(system->quality().shadowMapSize, c.shadowMap);
    EXPECT_EQ(system->quality().drawDistance, c.drawDistance);
    EXPECT_EQ(system->quality().msaaSamples, c.samples);

    camera({0, 5, -10}, {20, 0, 0});
    auto* sun = world->createObject("Sun")->addComponent<platform::Light>();
    sun->transform().setEulerAngles({50, 30, 0});
    box({0, 0.5f, 0}, material(Color::white(), true));
    frame();
    int shadowPasses = 0;
    for (const auto& p : device->frame().passes)
        if (p.desc.shadowPass) {
            ++shadowPasses;
            EXPECT_EQ(p.desc.width, c.shadowMap);
            EXPECT_EQ(device->target(p.desc.target)->width, c.shadowMap);
        }
    // A single light gives one shadow pass, or none where the map size is 0.
    EXPECT_EQ(shadowPasses, c.shadowMap > 0 ? 1 : 0);
    EXPECT_EQ(device->target(system->pictureTarget())->samples, c.samples);
    EXPECT_EQ(system->quality().shadowTaps, c.shadowTaps);
    for (const auto& p : device->frame().passes) {
        // Taps matter where a pass samples a shadow map. At level 0 no pass does, so the reported
        // setting above is the one check made there.
        if (!p.desc.shadowPass && p.desc.frame.shadows) {
            EXPECT_EQ(p.desc.frame.shadowTaps, c.shadowTaps);
        }
    }
}

// The last two rows are out of range and must be clamped: -3 behaves as level 0 and 9 as level 5.
INSTANTIATE_TEST_SUITE_P(Levels, RenderQualityTest,
                         testing::Values(QualityCase{0, 0, 300, 1, 1}, QualityCase{1, 512, 400, 1, 1},
                                         QualityCase{2, 1024, 600, 1, 1}, QualityCase{3, 1024, 800, 2, 4},
                                         QualityCase{4, 2048, 1000, 4, 4}, QualityCase{5, 4096, 1500, 4, 4},
                                         QualityCase{-3, 0, 300, 1, 1}, QualityCase{9, 4096, 1500, 4, 4}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Four boxes, of which one may cast. The others are each ruled out by a single cause: the
// castShadows flag, a place far outside the light's box, and a transparent material.
TEST_F(NullRenderTest, OnlyShadowCastersInTheLightsBoxDrawIntoTheShadowMap) {
    camera({0, 5, -10}, {20, 0, 0});
    auto* sun = world->createObject("Sun")->addComponent<platform::Light>();
    sun->transform().setEulerAngles({60, 0, 0});
    MeshRenderer* caster = box({0, 0.5f, 5}, material(Color::white(), true), {1, 1, 1}, "Caster");
    MeshRenderer* noCaster = box({2, 0.5f, 5}, material(Color::white(), true), {1, 1, 1}, "NoCaster");
    noCaster->castShadows = false;
    MeshRenderer* farAway = box({0, 0.5f, 900}, material(Color::white(), true), {1, 1, 1}, "FarAway");
    MeshRenderer* glass = box({-2, 0.5f, 5}, material({1, 1, 1, 0.5f}, true, true), {1, 1, 1}, "Glass");
    frame();
    std::vector<const void*> casters;
    for (const auto& d : device->frame().draws)
        if (d.shadowPass) casters.push_back(d.renderer);
    EXPECT_THAT(casters, testing::ElementsAre(caster));
    (void)farAway;
    (void)glass;

    sun->shadows = false;
    frame();
    // Without this the loops below would pass on an empty frame and prove nothing.
    ASSERT_FALSE(device->frame().passes.empty()) << "the camera still draws";
    for (const auto& p : device->frame().passes) EXPECT_FALSE(p.desc.shadowPass) << "the light casts no shadows";
    for (const auto& p : device->frame().passes) EXPECT_FALSE(p.desc.frame.shadows);
}

// Below level 3 the shadow box is shorter than the scene asks: a caster 100 m ahead is left
// out of the map (and drawn without it), one 20 m ahead is in.
TEST_F(NullRenderTest, LowerQualityLevelsShortenTheShadowBox) {
    camera({0, 5, -10}, {20, 0, 0});
    auto* sun = world->createObject("Sun")->addComponent<platform::Light>();
    // The light points straight down, so the height of the boxes doesn't shift where they fall in
    // the shadow box; their distance ahead decides.
    sun->transform().setEulerAngles({90, 0, 0});
    MeshRenderer* near = box({0, 0.5f, 10}, material(Color::white(), true), {1, 1, 1}, "Near");
    MeshRenderer* far = box({0, 0.5f, 90}, material(Color::white(), true), {1, 1, 1}, "Far");
    struct Case {
        int level;
        bool farCasts;
    };
    // Level 0 is left out because it has no shadow map, so even the near box would not cast there.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{5, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        system->setQualityLevel(c.level);
        frame();
        uint32_t casters = 0;  // the two boxes share a mesh: one instanced draw
        std::map<const void*, bool> withMap;
        // The shadow pass may merge both boxes, hence the sum of instance counts. In the camera
        // pass each box has its own material and so its own draw, which lets the map be keyed by
        // renderer.
        for (const auto& d : device->frame().draws) {
            if (d.shadowPass) casters += d.instanceCount;
            else withMap[d.renderer] = d.receiveShadows;
        }
        EXPECT_EQ(casters, c.farCasts ? 2u : 1u);
        EXPECT_TRUE(withMap[near]);
        EXPECT_EQ(withMap[far], c.farCasts);
    }
}

TEST_F(NullRenderTest, WhatLiesWhollyOutsideTheShadowBoxIsDrawnWithoutTheMap) {
    camera({0, 5, -10}, {10, 0, 0});
    auto* sun = world->createObject("Sun")->addComponent<platform::Light>();
    sun->transform().setEulerAngles({60, 0, 0});
    MeshRenderer* near = box({0, 0.5f, 5}, material(Color::white(), true), {1, 1, 1}, "Near");
    MeshRenderer* far = box({0, 0.5f, 400}, material(Color::white(), true), {1, 1, 1}, "Far");
    // Long enough to reach from outside the box into it.
    MeshRenderer* wall = box({0, 0.5f, 200}, material(Color::white(), true), {2, 1, 400}, "Wall");
    MeshRenderer* own = box({3, 0.5f, 5}, material(Color::white(), true), {1, 1, 1}, "Own");
    // This box stands well inside the shadow box; its own flag is what keeps the shadows off it.
    own->receiveShadows = false;
    frame();
    std::map<const void*, bool> received;
    for (const auto& d : device->frame().draws)
        if (!d.shadowPass) received[d.renderer] = d.receiveShadows;
    // Four entries mean that each box reached a camera draw. The lookups below would otherwise
    // insert a false entry for a missing box and read it as unshadowed.
    ASSERT_EQ(received.size(), 4u) << "every box is drawn";
    EXPECT_TRUE(received[near]);
    EXPECT_TRUE(received[wall]);
    EXPECT_FALSE(received[far]);
    EXPECT_FALSE(received[own]);
    // Just the far box counts here. The one that opted out through its flag isn't included,
    // although it is drawn without the map as well.
    EXPECT_EQ(system->stats().unshadowedItems, 1);

    // Without a shadow map nothing is told apart.
    sun->shadows = false;
    frame();
    for (const auto& d : device->frame().draws) {
        if (d.renderer == near || d.renderer == far) {
            EXPECT_TRUE(d.receiveShadows);
        }
    }
    EXPECT_EQ(system->stats().unshadowedItems, 0);
}

TEST_F(NullRenderTest, CombinedBoundsCoverTheObjectAndItsChildrenButNotTheirEffects) {
    MeshRenderer* body = box({0, 1, 0}, nullptr, {2, 2, 6}, "Truck");
    MeshRenderer* trailer = box({0, 1.5f, -7}, nullptr, {2, 3, 8}, "Trailer");
    // Parenting has to keep the world position. If (0, 1.5, -7) were taken as an offset from the
    // truck at y = 1, the trailer would rise to y = 2.5 and the top of the box would be 4, not 3.
    trailer->transform().setParent(&body->transform());
    GameObject* smoke = world->createObject("Exhaust");
    smoke->transform().setParent(&body->transform());
    smoke->transform().setLocalPosition({0, 0, 0});
    auto* ps = smoke->addComponent<platform::ParticleSystem>();
    smoke->addComponent<platform::ParticleRenderer>();
    ps->startSpeed = 0;
    ps->Emit(1);
    // Move the particle far away so it would widen the box if it counted.
    const_cast<platform::Particle&>(ps->particles()[0]).position = {0, 0, 500};
    MeshRenderer* hidden = box({0, 50, 0}, nullptr, {1, 1, 1}, "HiddenLamp");
    hidden->transform().setParent(&body->transform());
    // An inactive child must not count. Included, the lamp at y = 50 would lift the top of the box
    // to 50.5.
    hidden->gameObject().setActive(false);

    const platform::Bounds b = platform::combinedRendererBounds(body->gameObject());
    // The truck spans y 0 to 2 and z -3 to 3, the trailer y 0 to 3 and z -11 to -3. Their union
    // runs from (-1, 0, -11) to (1, 3, 3).
    EXPECT_TRUE(near(b.min(), {-1, 0, -11}));
    EXPECT_TRUE(near(b.max(), {1, 3, 3}));

    GameObject* empty = world->createObject("Empty");
    empty->transform().setPosition({4, 5, 6});
    // With no renderer to cover, the result is a box of zero size at the object's own position,
    // not at the world origin.
    const platform::Bounds none = platform::combinedRendererBounds(*empty);
    EXPECT_TRUE(near(none.center, {4, 5, 6}));
    EXPECT_TRUE(near(none.extents, {0, 0, 0}));
}

TEST_F(NullRenderTest, ParticlesAreCameraFacingQuadsDrawnWithTheirBlending) {
    Camera* cam = camera({0, 0, 0});
    GameObject* fire = world->createObject("Fire");
    fire->transform().setPosition({0, 0, 10});
    auto* ps = fire->addComponent<platform::ParticleSystem>();
    // Nothing may be emitted except by the explicit Emit(3), or the triangle count of 3 * 2 = 6
    // would be off.
    ps->playOnAwake = false;
    // Without speed the three particles stay at one spot. Their quads coincide, so the bounds of
    // the whole mesh are those of a single quad with side startSize.
    ps->startSpeed = 0;
    ps->startSize = 2;
    auto* pr = fire->addComponent<platform::ParticleRenderer>();
    pr->blend = platform::ParticleBlend::Additive;
    ps->Emit(3);
    frame();
    const auto draws = meshDraws(cam);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->blend, platform::BlendMode::Additive);
    EXPECT_EQ(draws[0]->shader, ShaderKind::Unlit);
    EXPECT_EQ(draws[0]->triangleCount, 6u) << "two triangles a particle";
    // The quad faces the camera: its corners lie in the plane z = 10, 2 m across.
    const platform::Bounds quad = draws[0]->mesh->bounds();
    EXPECT_NEAR(quad.size().x, 2, 1e-4);
    EXPECT_NEAR(quad.size().y, 2, 1e-4);
    EXPECT_NEAR(quad.size().z, 0, 1e-4);
}

TEST_F(NullRenderTest, TheSpriteBatchDrawsAfterTheCamerasInOrderMergingRuns) {
    camera({0, 0, 0});
    frame();
    platform::SpriteBatch& batch = system->sprites();
    // A 2 by 2 page with one coverage byte per pixel, which is why the uploaded texture is
    // expected to have the R8 format.
    const uint8_t coverage[4] = {0, 255, 255, 0};
    batch.setAtlasPage(0, 2, 2, coverage, 1);
    batch.addQuad(spriteStyle(platform::SpriteKind::Quad, Color::red()), {0, 0, 10, 10});
    batch.addQuad(spriteStyle(platform::SpriteKind::Quad, Color::green()), {10, 0, 10, 10});  // same texture: merged
    platform::SpriteStyle text = spriteStyle(platform::SpriteKind::Text, Color::white(), "", 0);
    batch.addQuad(text, {0, 20, 8, 8});
    platform::SpriteStyle sign = spriteStyle(platform::SpriteKind::Quad, Color::white(), "stop");
    sign.clipped = true;
    // The clip is given from the top left: y = 6 and height 10 put its lower edge at 16. Measured
    // from the bottom, as the scissor is, it starts at kHeight - 16.
    sign.clip = {4, 6, 20, 10};
    batch.addQuad(sign, {0, 0, 30, 30});
    system->present(kWidth, kHeight);

    const auto& sprites = device->frame().sprites;
    // Red and green merge into one run, while the text and the textured sign need draws of their
    // own. The run holds 2 quads * 6 vertices = 12.
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0].draw.vertexCount, 12u);
    EXPECT_EQ(sprites[0].draw.texture, 0u);
    EXPECT_TRUE(sprites[1].draw.coverage);
    EXPECT_NE(sprites[1].draw.texture, 0u);
    EXPECT_EQ(device->texture(sprites[1].draw.texture)->format, platform::TextureFormat::R8);
    EXPECT_FALSE(sprites[2].draw.coverage);
    EXPECT_NE(sprites[2].draw.texture, 0u);
    EXPECT_TRUE(sprites[2].draw.clipped);
    // Scissor rectangles are flipped to a bottom-left origin.
    EXPECT_EQ(sprites[2].draw.clipX, 4);
    EXPECT_EQ(sprites[2].draw.clipY, kHeight - 16);
    EXPECT_EQ(sprites[2].draw.clipWidth, 20);
    EXPECT_EQ(sprites[2].draw.clipHeight, 10);
    // Colours travel with the vertices.
    const auto& v = device->frame().spriteVertices;
    EXPECT_EQ(v[sprites[0].draw.firstVertex].rgba[0], 255);
    // The second quad of the merged run starts six vertices on, and its green channel shows that
    // merging kept each quad's colour.
    EXPECT_EQ(v[sprites[0].draw.firstVertex + 6].rgba[1], 255);
    for (const auto& s : sprites) EXPECT_NE(s.target, system->pictureTarget()) << "the camera picture stays clean";
    EXPECT_TRUE(batch.empty()) << "presenting empties the batch";
}

TEST_F(NullRenderTest, WithoutMultisamplingThePictureIsCopiedToTheWindowOnceAndTheSpritesDrawnThere) {
    // Level 2 has one sample per pixel, so the picture needs no resolve step before it is copied.
    system->setQualityLevel(2);
    camera({0, 0, 0});
    frame();
    system->sprites().addQuad(spriteStyle(platform::SpriteKind::Quad, Color::red()), {0, 0, 10, 10});
    system->present(kWidth, kHeight);
    const auto& blits = device->frame().blits;
    ASSERT_EQ(blits.size(), 1u) << "one full-screen copy";
    EXPECT_EQ(blits[0].from, system->pictureTarget());
    EXPECT_EQ(blits[0].to, 0u);
    ASSERT_EQ(device->frame().sprites.size(), 1u);
    // With the sizes equal, the sprites go straight onto the window after the copy, which leaves
    // the camera picture without them.
    EXPECT_EQ(device->frame().sprites[0].target, 0u);

    // A window of another size gets the picture with its sprites scaled.
    frame();
    system->sprites().addQuad(spriteStyle(platform::SpriteKind::Quad, Color::red()), {0, 0, 10, 10});
    system->present(kWidth * 2, kHeight * 2);
    // The device's record starts afresh with each frame, so these two copies belong to this
    // present: the first takes the picture to an intermediate target, the second scales that
    // target to the window.
    ASSERT_EQ(device->frame().blits.size(), 2u);
    EXPECT_EQ(device->frame().blits[0].from, system->pictureTarget());
    EXPECT_EQ(device->frame().blits[1].to, 0u);
    EXPECT_EQ(device->frame().blits[1].toWidth, kWidth * 2);
    ASSERT_EQ(device->frame().sprites.size(), 1u);
    EXPECT_EQ(device->frame().sprites[0].target, device->frame().blits[1].from) << "drawn over the copy that is scaled";
}

}  // namespace
}  // namespace rendertest
