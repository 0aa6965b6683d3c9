// The render system on OpenGL ES 3 in an offscreen context: what the pictures show. Skipped
// where no ES 3 context can be made, except on CI, where that fails.

#include <set>

#include "platform/render/gles_programs.h"
#include "platform/render/render_texture.h"
#include "platform/render/sky.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/terrain.h"
#include "render_system_support.h"

namespace rendertest {
namespace {

using platform::Light;
using platform::RenderSettings;

// The pixel (from the top-left) where a world point shows through `camera`.
void pixelOf(const Camera& camera, Vec3 world, int& x, int& y) {
    // Viewport y grows upwards while picture rows run downwards, so y is flipped: a viewport point
    // of (0.75, 0.75) lands at x = 48, y = 12 in the 64 x 48 picture. A point on the far edge
    // would give 64 or 48 and is clamped to the last pixel. Points out of view are clamped too,
    // with no sign of it, so callers must pick points the camera sees.
    const Vec3 v = camera.worldToViewportPoint(world, camera.aspect(kWidth, kHeight));
    x = std::clamp(static_cast<int>(v.x * kWidth), 0, kWidth - 1);
    y = std::clamp(static_cast<int>((1 - v.y) * kHeight), 0, kHeight - 1);
}

// Variants are built only when a draw needs them: every one must still build.
TEST_F(GlRenderTest, EveryShaderVariantBuilds) {
    using platform::ShaderKind;
    using platform::ShaderVariant;
    platform::GlesPrograms programs;
    std::string why;
    ASSERT_TRUE(programs.init(&why)) << why;
    // The loops ask for 5 x 2 x 4 x 4 x 2 = 320 combinations. Keys already met are skipped, so
    // combinations that ShaderVariant::of maps to one key are built a single time.
    std::set<uint32_t> built;
    for (ShaderKind kind : {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Terrain, ShaderKind::Shadow, ShaderKind::Sky})
        for (bool shadows : {false, true})
            for (int fog = 0; fog <= 3; ++fog)
                for (int layers = 1; layers <= 4; ++layers)
                    for (int taps : {1, 4}) {
                        const ShaderVariant v = ShaderVariant::of(kind, shadows, fog, layers, taps);
                        if (!built.insert(v.key()).second) continue;
                        // Emptied so that a failure prints the log of this variant and not text
                        // left by an earlier one.
                        why.clear();
                        EXPECT_NE(programs.get(v, &why), nullptr) << platform::shaderKindName(kind) << "\n"
                                                                   << v.defines() << why;
                    }
}

TEST_F(GlRenderTest, AnUnlitBoxShowsItsColourInTheMiddleAndTheClearColourInTheCorners) {
    Camera* cam = camera({0, 0, 0});
    // A colour unlike the helper's black, so corners that show it prove that the camera's own
    // setting was used for the clear.
    cam->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    box({0, 0, 5}, material({1, 0.5f, 0, 1}));
    draw();
    EXPECT_TRUE(closeTo(pixel(kWidth / 2, kHeight / 2), {1, 0.5f, 0, 1}));
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_TRUE(closeTo(pixel(x, y), {0.1f, 0.2f, 0.3f, 1})) << x << ", " << y;
    // closeTo leaves alpha out, so the opaque background is checked on its own.
    EXPECT_EQ(pixel(0, 0).a, 255);
}

TEST_F(GlRenderTest, TheBoxIsWhereTheCameraSeesIt) {
    // Off-centre and to the upper right: the picture's rows run top first, +X is right.
    Camera* cam = camera({0, 0, 0});
    box({1.2f, 0.8f, 5}, material(Color::green()), {0.6f, 0.6f, 0.6f});
    draw();
    int x, y;
    // The box is 0.6 deep and centred at z = 5, so its near face is at 4.7. Projecting the centre
    // instead would give a point slightly nearer the middle of the picture.
    pixelOf(*cam, {1.2f, 0.8f, 4.7f}, x, y);
    EXPECT_GT(x, kWidth / 2);
    EXPECT_LT(y, kHeight / 2);
    EXPECT_TRUE(closeTo(pixel(x, y), Color::green()));
    // The spot turned half round about the centre: a picture with both axes flipped would show the
    // box here.
    EXPECT_TRUE(closeTo(pixel(kWidth - 1 - x, kHeight - 1 - y), Color::black())) << "the mirrored spot is empty";
}

TEST_F(GlRenderTest, FogTintsDistantObjectsTowardsTheFogColour) {
    Camera* cam = camera({0, 0, 0});
    auto* settings = world->createObject("Settings")->addComponent<RenderSettings>();
    settings->fog = true;
    settings->fogColor = {0.8f, 0.8f, 0.9f, 1};
    // Fog grows linearly between these two distances. The near box, about 5 away, gets none. The
    // far box's sampled point is sqrt(15² + 54.95²) = 57 away, so its share of fog is (57 - 10) /
    // (60 - 10), a little over nine tenths.
    settings->fogStart = 10;
    settings->fogEnd = 60;
    Material* red = material(Color::red());
    // The two boxes stand on opposite sides of the view, so the near one does not hide the far
    // one.
    box({-1.2f, 0, 5}, red, {1, 1, 0.1f}, "Near");
    box({15, 0, 55}, red, {8, 8, 0.1f}, "Far");
    draw();
    int nx, ny, fx, fy;
    pixelOf(*cam, {-1.2f, 0, 4.95f}, nx, ny);
    pixelOf(*cam, {15, 0, 54.95f}, fx, fy);
    EXPECT_TRUE(closeTo(pixel(nx, ny), Color::red())) << "nearer than the fog's start";
    // About 57 m away: 93% fog.
    EXPECT_TRUE(closeTo(pixel(fx, fy), {0.81f, 0.74f, 0.84f, 1}, 16));

    // The same pixel must now be plain red, which shows that the tint came from the fog and not
    // from the material or the chosen point.
    settings->fog = false;
    draw();
    EXPECT_TRUE(closeTo(pixel(fx, fy), Color::red())) << "without fog";
}

// A crate floating over flat ground with the sun straight above. build() is not part of SetUp, so
// a test must call it before using the members. (ux, uy) is the pixel of the ground under the
// crate and (ox, oy) one of open ground; both hold just as long as the camera stays where build()
// put it.
class GlShadowTest : public GlRenderTest {
protected:
    void build() {
        cam = camera({0, 10, -6});
        cam->transform().lookAt({0, 0, 8});
        auto* settings = world->createObject("Settings")->addComponent<RenderSettings>();
        settings->ambientColor = {0.2f, 0.2f, 0.2f, 1};
        sun = world->createObject("Sun")->addComponent<Light>();
        // Ambient 0.2 plus light 0.8 makes 1.0 on a white surface that faces up, so open ground
        // reads as white and fully shadowed ground as 0.2.
        sun->color = {0.8f, 0.8f, 0.8f, 1};
        sun->intensity = 1;
        sun->shadowStrength = 1;
        sun->transform().setEulerAngles({90, 0, 0});  // straight down
        Material* white = material(Color::white(), true);
        // The ground is 0.2 thick and centred at -0.1, so its top is y = 0. The crate's underside
        // is at y = 3 and its shadow covers x from -1 to 1 and z from 7 to 9. The camera sees in
        // below the crate: its ray to (0, 0, 8) has come to z = 3.8 when it is down to y = 3, well
        // short of the crate's side at z = 7.
        box({0, -0.1f, 8}, white, {40, 0.2f, 40}, "Ground");
        box({0, 4, 8}, white, {2, 2, 2}, "Crate");
        pixelOf(*cam, {0, 0, 8}, ux, uy);
        pixelOf(*cam, {5, 0, 8}, ox, oy);
    }
    Camera* cam = nullptr;
    Light* sun = nullptr;
    int ux = 0, uy = 0, ox = 0, oy = 0;
};

TEST_F(GlShadowTest, ABoxDarkensTheGroundUnderItAndQualityZeroTurnsShadowsOff) {
    build();
    // Four reads of the map at level 3, one below it.
    for (int level : {3, 2}) {
        system->setQualityLevel(level);
        draw();
        const Rgba under = pixel(ux, uy), open = pixel(ox, oy);
        EXPECT_TRUE(closeTo(open, {1, 1, 1, 1}, 8)) << "ambient plus the full light, level " << level;
        EXPECT_TRUE(closeTo(under, {0.2f, 0.2f, 0.2f, 1}, 12)) << "ambient only, level " << level;
    }

    system->setQualityLevel(0);
    draw();
    EXPECT_TRUE(closeTo(pixel(ux, uy), {1, 1, 1, 1}, 8)) << "no shadows at level 0";

    // Level 0 would hide the strength, so shadows are brought back first. Half strength takes away
    // half of the light: 0.2 + 0.8 x 0.5 = 0.6.
    system->setQualityLevel(3);
    sun->shadowStrength = 0.5f;
    draw();
    EXPECT_TRUE(closeTo(pixel(ux, uy), {0.6f, 0.6f, 0.6f, 1}, 12)) << "half strength";
}

TEST_F(GlShadowTest, WhatLiesOutsideTheShadowBoxLooksAsItWouldWithTheMap) {
    build();
    // build() made the settings object, so it is found by its path and changed. The slab's near
    // edge is more than 70 from the camera, far past a shadow distance of 20.
    world->find("/Settings")->getComponent<RenderSettings>()->shadowDistance = 20;
    // A slab on the ground far beyond the shadow distance, and a crate over its middle.
    Material* white = material(Color::white(), true);
    box({0, 0.1f, 300}, white, {60, 0.2f, 60}, "FarSlab");
    box({0, 4, 300}, white, {4, 4, 4}, "FarCrate");
    // Moving the camera makes the pixels stored by build() stale, so this test projects a point of
    // its own.
    cam->transform().setPosition({0, 30, 200});
    cam->transform().lookAt({0, 0, 290});
    int sx = 0, sy = 0;
    // The slab's top is at 0.1 + 0.1 = 0.2. At x = 12 the point is 10 clear of the crate's side,
    // so it is in full sun with or without a shadow map.
    pixelOf(*cam, {12, 0.2f, 290}, sx, sy);
    for (int level : {3, 2}) {
        system->setQualityLevel(level);
        sun->shadows = true;
        draw();
        // Makes sure that something was drawn without the map; otherwise the comparison below
        // would say nothing about that path.
        EXPECT_GT(system->stats().unshadowedItems, 0) << "level " << level;
        const Rgba with = pixel(sx, sy);
        sun->shadows = false;
        draw();
        const Rgba without = pixel(sx, sy);
        // The three differences may add up to 3, for example one step in each channel. The check
        // for white that follows catches two pictures that are wrong in the same way.
        EXPECT_LE(std::abs(with.r - without.r) + std::abs(with.g - without.g) + std::abs(with.b - without.b), 3)
            << with << " against " << without << ", level " << level;
        EXPECT_TRUE(closeTo(with, {1, 1, 1, 1}, 8)) << "level " << level;
    }
}

TEST_F(GlRenderTest, ARenderTexturesPictureShowsOnAQuadThatUsesIt) {
    platform::RenderTexture screen(32, 32, true, "gl test screen");
    // The depth of -1 puts this camera before the outer one's 0, so its picture is there when the
    // quad samples it.
    Camera* inner = camera({100, 0, 0}, {0, 0, 0}, -1, "Inner");
    inner->targetTexture = &screen;
    inner->backgroundColor = Color::green();
    box({100, 0, 5}, material(Color::red()), {1, 1, 1}, "Subject");

    Camera* outer = camera({0, 0, 0}, {0, 0, 0}, 0, "Outer");
    outer->farClip = 50;  // the subject stays out of this camera's view
    Material* tv = material(Color::white());
    // The material refers to the render texture by the name given to its constructor, so the two
    // strings must match.
    tv->mainTexture = "gl test screen";
    box({0, 0, 5}, tv, {4, 4, 0.1f}, "Tv");
    draw();
    EXPECT_TRUE(closeTo(pixel(kWidth / 2, kHeight / 2), Color::red())) << "the middle of the inner picture";
    int x, y;
    // The quad is 4 wide with its near face at z = 4.95. x = -1.2 is therefore (2 - 1.2) / 4 = 0.2
    // of the way in from the left, and y = 1.2 as far down from the top: away from the red box in
    // the middle of the inner picture.
    pixelOf(*outer, {-1.2f, 1.2f, 4.95f}, x, y);
    EXPECT_TRUE(closeTo(pixel(x, y), Color::green())) << "the inner camera's background";
    EXPECT_TRUE(closeTo(pixel(1, 1), Color::black())) << "outside the quad";
}

TEST_F(GlRenderTest, DisablingTheCameraFreezesThePicture) {
    Camera* cam = camera({0, 0, 0});
    Material* paint = material(Color::red());
    box({0, 0, 5}, paint);
    draw();
    ASSERT_TRUE(closeTo(pixel(kWidth / 2, kHeight / 2), Color::red()));
    cam->setEnabled(false);
    // Changed after the camera is off, to tell a kept picture from a redrawn one, which would be
    // blue.
    paint->color = Color::blue();
    draw();
    EXPECT_TRUE(closeTo(pixel(kWidth / 2, kHeight / 2), Color::red())) << "the last picture stays";
    system->present(kWidth, kHeight);
    // present() does not empty the cache that pixel() reads, so the pixels are fetched again here.
    // Without this the check would look at the earlier picture.
    pixels = system->readPixels();
    EXPECT_TRUE(closeTo(pixel(kWidth / 2, kHeight / 2), Color::red())) << "presented again";
    cam->setEnabled(true);
    draw();
    EXPECT_TRUE(closeTo(pixel(kWidth / 2, kHeight / 2), Color::blue()));
}

TEST_F(GlRenderTest, InstancedPropsEachShowWhereTheyStand) {
    Camera* cam = camera({0, 0, 0});
    Material* shared = material(Color::yellow());
    const Vec3 spots[] = {{-2, 0, 8}, {2, 0, 8}, {0, 1.5f, 8}, {0, -1.5f, 8}};
    for (Vec3 p : spots) box(p, shared, {0.8f, 0.8f, 0.8f});
    draw();
    // Asserted first, since four separate draws could give the same picture and would leave the
    // placing of instances untested.
    ASSERT_EQ(system->stats().instancedDraws, 1);
    for (Vec3 p : spots) {
        int x, y;
        pixelOf(*cam, {p.x, p.y, p.z - 0.4f}, x, y);
        EXPECT_TRUE(closeTo(pixel(x, y), Color::yellow())) << p.x << ", " << p.y;
    }
    // The nearest boxes are those at y = 1.5 and -1.5; their sides end 1.5 - 0.4 = 1.1 from the
    // centre.
    EXPECT_TRUE(closeTo(pixel(kWidth / 2, kHeight / 2), Color::black())) << "nothing between them";
}

// The sum of the absolute channel differences, without alpha. The colour is cut to whole steps and
// not rounded, so a result can be off by one for each channel: fit for comparing two distances,
// not for an exact match.
int distance(Rgba p, Color c) {
    return std::abs(p.r - static_cast<int>(c.r * 255)) + std::abs(p.g - static_cast<int>(c.g * 255)) +
           std::abs(p.b - static_cast<int>(c.b * 255));
}

TEST_F(GlRenderTest, TheSkyRunsFromTheGroundThroughTheHorizonToTheZenith) {
    Camera* cam = camera({0, 0, 0});
    cam->clearFlags = CameraClearFlags::Skybox;
    // The scene names no sky of its own, so the test holds as long as the default sky looks like
    // this preset.
    const platform::SkyMaterial* day = platform::skyPreset("clearDay");
    ASSERT_NE(day, nullptr);
    draw();
    // A level camera has the horizon in the middle of the picture. Two rows up is just clear of
    // the ground, and row 0 is the highest part of the sky in view.
    const Rgba justAbove = pixel(kWidth / 2, kHeight / 2 - 2), top = pixel(kWidth / 2, 0);
    EXPECT_LT(distance(justAbove, day->horizonColor), distance(justAbove, day->zenithColor)) << justAbove;
    EXPECT_LT(distance(top, day->zenithColor), distance(justAbove, day->zenithColor)) << "bluer higher up";
    EXPECT_TRUE(closeTo(pixel(kWidth / 2, kHeight - 1), day->groundColor, 10)) << "below the horizon: the ground";
    // A negative pitch tilts the view up. At -85 the middle of the picture is 5 degrees off the
    // zenith.
    cam->transform().setEulerAngles({-85, 0, 0});  // looking up
    draw();
    EXPECT_TRUE(closeTo(pixel(kWidth / 2, kHeight / 2), day->zenithColor, 6)) << "up: the zenith";
}

TEST_F(GlRenderTest, SpritesDrawOverThePictureWithTheirClipAndGlyphCoverage) {
    camera({0, 0, 0})->backgroundColor = {0, 0, 0.5f, 1};
    draw();
    platform::SpriteBatch& batch = system->sprites();
    batch.addQuad(spriteStyle(platform::SpriteKind::Quad, Color::red()), {0, 0, 16, 16});
    platform::SpriteStyle clipped = spriteStyle(platform::SpriteKind::Quad, Color::green());
    clipped.clipped = true;
    // Of a quad that runs from x = 32 to 64 the clip keeps 40 to 48, so pixel 36 is cut and 44
    // shows.
    clipped.clip = {40, 0, 8, 48};
    batch.addQuad(clipped, {32, 0, 32, 16});
    const uint8_t coverage[2] = {255, 0};  // left half inked
    // The page is 2 texels wide and 1 high. Their centres are at u = 0.25 and 0.75, the values the
    // two text quads use, so one quad reads full coverage and the other none. The style's page
    // number has to be the 0 given here.
    batch.setAtlasPage(0, 2, 1, coverage, 1);
    platform::SpriteStyle text = spriteStyle(platform::SpriteKind::Text, Color::white(), "", 0);
    batch.addQuad(text, {0, 32, 16, 16}, {0.25f, 0, 0.25f, 1});
    batch.addQuad(text, {16, 32, 16, 16}, {0.75f, 0, 0.75f, 1});
    pixels = system->readPixels();
    EXPECT_TRUE(closeTo(pixel(4, 4), Color::red()));
    EXPECT_TRUE(closeTo(pixel(4, 20), {0, 0, 0.5f, 1})) << "below the quad";
    EXPECT_TRUE(closeTo(pixel(36, 4), {0, 0, 0.5f, 1})) << "clipped away";
    EXPECT_TRUE(closeTo(pixel(44, 4), Color::green())) << "inside the clip";
    EXPECT_TRUE(closeTo(pixel(8, 40), Color::white())) << "inked glyph texel";
    EXPECT_TRUE(closeTo(pixel(24, 40), {0, 0, 0.5f, 1})) << "empty glyph texel";

    system->present(kWidth, kHeight);
    pixels = system->readPixels();
    EXPECT_TRUE(closeTo(pixel(4, 4), Color::red())) << "reading back after presenting shows what was presented";
    draw();
    EXPECT_TRUE(closeTo(pixel(4, 4), {0, 0, 0.5f, 1})) << "the next frame starts without sprites";
}

TEST_F(GlRenderTest, ATerrainDrawsItsLayerLitFromAbove) {
    Camera* cam = camera({50, 30, 50}, {90, 0, 0});
    cam->farClip = 100;
    auto* sun = world->createObject("Sun")->addComponent<Light>();
    sun->color = {0.7f, 0.7f, 0.7f, 1};
    sun->transform().setEulerAngles({90, 0, 0});
    auto* settings = world->createObject("Settings")->addComponent<RenderSettings>();
    settings->ambientColor = {0.3f, 0.3f, 0.3f, 1};
    // 65 samples a side make 64 cells, split into 2 x 2 chunks of 32 cells: the 4 expected below.
    // Ambient 0.3 and light 0.7 add up to 1 on flat ground, so the white layer stays white.
    platform::TerrainData data(65, 65, {100, 100}, 10);
    GameObject* t = platform::createTerrain(*world, &data, {0, 0, 0});
    auto* terrain = t->getComponent<platform::Terrain>();
    ASSERT_TRUE(data.setLayers({layer("white")}));
    draw();
    EXPECT_EQ(terrain->chunkCount(), 4);
    EXPECT_TRUE(closeTo(pixel(kWidth / 2, kHeight / 2), Color::white(), 8));
}

// Chunks keep no CPU copy once the GPU has one; a new device gets them built anew.
TEST_F(GlRenderTest, TerrainChunksDropTheirVerticesOnceUploadedAndAreBuiltAgainForANewDevice) {
    Camera* cam = camera({50, 30, 50}, {90, 0, 0});
    cam->farClip = 100;
    auto* sun = world->createObject("Sun")->addComponent<Light>();
    sun->color = {0.7f, 0.7f, 0.7f, 1};
    sun->transform().setEulerAngles({90, 0, 0});
    world->createObject("Settings")->addComponent<RenderSettings>()->ambientColor = {0.3f, 0.3f, 0.3f, 1};
    platform::TerrainData data(65, 65, {100, 100}, 10);
    auto* terrain = platform::createTerrain(*world, &data, {0, 0, 0})->getComponent<platform::Terrain>();
    ASSERT_TRUE(data.setLayers({layer("white")}));
    draw();
    const Rgba drawn = pixel(kWidth / 2, kHeight / 2);
    ASSERT_TRUE(closeTo(drawn, Color::white(), 8));
    const platform::Mesh* chunk = terrain->chunkMesh(0);
    EXPECT_TRUE(chunk->dataDropped());
    EXPECT_TRUE(chunk->data().positions.empty());
    // A chunk has 32 x 32 cells of two triangles, 2048 in total. The first chunk covers half of
    // the terrain's 100 units, so its bounds end at x = 50.
    EXPECT_EQ(chunk->triangleCount(), 32u * 32 * 2) << "counts and bounds stay";
    EXPECT_NEAR(chunk->bounds().max().x, 50, 1e-3);

    std::string why;
    auto second = platform::GlesDevice::create(&why);
    ASSERT_TRUE(second) << why;
    start(std::move(second));  // the first device goes after the second is made
    draw();  // finds the chunks gone: asks for them
    // The chunks asked for in the frame before are there for this one, so the pixel is read after
    // the second draw.
    draw();
    EXPECT_NE(terrain->chunkMesh(0), chunk) << "built anew";
    EXPECT_TRUE(closeTo(pixel(kWidth / 2, kHeight / 2), Color(drawn.r / 255.0f, drawn.g / 255.0f, drawn.b / 255.0f, 1), 4));
}

TEST_F(GlRenderTest, ExponentialFogModesFollowTheirCurves) {
    camera({0, 0, 0});
    auto* settings = world->createObject("Settings")->addComponent<RenderSettings>();
    settings->fog = true;
    settings->fogColor = {0.2f, 0.2f, 0.6f, 1};
    settings->fogDensity = 0.01f;
    box({0, 0, 50}, material(Color::red()), {30, 30, 0.1f}, "Wall");
    // density x distance = 0.5: exp(-0.5) of the wall's colour shows, or exp(-0.25) when squared.
    settings->fogMode = platform::FogMode::Exponential;
    draw();
    // exp(-0.5) = 0.607 of red and 0.393 of fog: 0.607 + 0.393 x 0.2 = 0.69 in red and 0.393 x 0.6
    // = 0.24 in blue.
    EXPECT_TRUE(closeTo(pixel(kWidth / 2, kHeight / 2), {0.69f, 0.08f, 0.24f, 1}, 8)) << "exponential";
    settings->fogMode = platform::FogMode::ExponentialSquared;
    draw();
    // exp(-0.25) = 0.779 leaves 0.221 of fog: 0.779 + 0.221 x 0.2 = 0.82 in red and 0.221 x 0.6 =
    // 0.13 in blue.
    EXPECT_TRUE(closeTo(pixel(kWidth / 2, kHeight / 2), {0.82f, 0.04f, 0.13f, 1}, 8)) << "exponential squared";
}

TEST_F(GlRenderTest, ShadowedAndUnshadowedGroundAreFoggedAlike) {
    // Looking down at 45 degrees onto the middle of the ground, 141 m away, with a sun and
    // shadows on (quality 2) and off (quality 0).
    camera({32, 100, -68}, {45, 0, 0})->farClip = 400;
    auto* sun = world->createObject("Sun")->addComponent<Light>();
    sun->color = {0.7f, 0.7f, 0.7f, 1};
    sun->transform().setEulerAngles({90, 0, 0});
    auto* settings = world->createObject("Settings")->addComponent<RenderSettings>();
    settings->ambientColor = {0.3f, 0.3f, 0.3f, 1};
    settings->fog = true;
    settings->fogColor = {0.2f, 0.2f, 0.6f, 1};
    // At 141 the fog's share is (141 - 10) / 290 = 0.45, so white turns into 0.55 + 0.45 x 0.2 =
    // 0.64 in red and green and 0.55 + 0.45 x 0.6 = 0.82 in blue.
    settings->fogStart = 10;
    settings->fogEnd = 300;
    platform::TerrainData data(65, 65, {64, 64}, 10);
    platform::createTerrain(*world, &data, {0, 0, 0});
    ASSERT_TRUE(data.setLayers({layer("white")}));
    for (int level : {2, 0}) {
        system->setQualityLevel(level);
        draw();
        // Lit white, 55% of it left through the fog.
        EXPECT_TRUE(closeTo(pixel(kWidth / 2, kHeight / 2), {0.64f, 0.64f, 0.82f, 1}, 10)) << "quality " << level;
    }
}

TEST_F(GlRenderTest, EachTerrainChunkBlendsTheLayersItsSamplesShow) {
    Camera* cam = camera({32, 60, 32}, {90, 0, 0});
    cam->farClip = 100;
    auto* sun = world->createObject("Sun")->addComponent<Light>();
    sun->color = {0.7f, 0.7f, 0.7f, 1};
    sun->transform().setEulerAngles({90, 0, 0});
    world->createObject("Settings")->addComponent<RenderSettings>()->ambientColor = {0.3f, 0.3f, 0.3f, 1};
    // 2 x 2 chunks; water only east of x = 40, in the eastern chunks.
    platform::TerrainData data(65, 65, {64, 64}, 10);
    GameObject* o = platform::createTerrain(*world, &data, {0, 0, 0});
    auto* terrain = o->getComponent<platform::Terrain>();
    ASSERT_TRUE(data.setLayers({layer("white"), layer("water")}));
    terrain->blendMode = platform::TerrainBlend::Weights;
    std::vector<platform::Vec4> weights;
    // One Vec4 for each of the 65 x 65 samples, row by row along z with x running fastest; a
    // component is the weight of the layer at the same index. With 64 cells over 64 units, a
    // sample's index is also its world coordinate.
    for (int z = 0; z < 65; ++z)
        for (int x = 0; x < 65; ++x) weights.push_back(x < 40 ? platform::Vec4{1, 0, 0, 0} : platform::Vec4{0, 1, 0, 0});
    terrain->setWeights(weights);

    std::vector<platform::RenderItem> items;
    // Collected by hand to see the layer count of each chunk. Chunk centres lie at x = 16 and x =
    // 48. The western samples run from 0 to 32, short of the water at 40, so those chunks need one
    // layer and the eastern ones two.
    terrain->collect(platform::RenderView{}, items);
    ASSERT_EQ(items.size(), 4u);
    for (const auto& item : items) {
        ASSERT_NE(item.terrain, nullptr);
        EXPECT_EQ(item.terrain->count, item.bounds.center.x > 32 ? 2 : 1) << "the western chunks show no water";
    }

    draw();
    int x, y;
    pixelOf(*cam, {16, 0, 16}, x, y);
    EXPECT_TRUE(closeTo(pixel(x, y), Color::white(), 8)) << "west: the first layer";
    pixelOf(*cam, {56, 0, 16}, x, y);
    const Rgba east = pixel(x, y);
    // The white layer has red and blue about equal, so a lead of more than 40 cannot come from it.
    EXPECT_GT(east.b, east.r + 40) << "east: water " << east;
    EXPECT_GT(east.b, 80) << east;
}

TEST_F(GlRenderTest, APicturePresentedStraightToTheWindowReadsBackWithItsSprites) {
    system->setQualityLevel(2);  // no multisampling: nothing to resolve on the way
    camera({0, 0, 0})->backgroundColor = {0, 0, 0.5f, 1};
    draw();
    system->sprites().addQuad(spriteStyle(platform::SpriteKind::Quad, Color::red()), {0, 0, 16, 16});
    system->present(kWidth, kHeight);
    pixels = system->readPixels();
    EXPECT_TRUE(closeTo(pixel(4, 4), Color::red())) << "what was presented";
    EXPECT_TRUE(closeTo(pixel(30, 30), {0, 0, 0.5f, 1}));
    // A second present without a new frame must show the same sprites: it is the next frame that
    // drops them, not the presenting.
    system->present(kWidth, kHeight);
    pixels = system->readPixels();
    EXPECT_TRUE(closeTo(pixel(4, 4), Color::red())) << "presented again with nothing new";
    draw();
    EXPECT_TRUE(closeTo(pixel(4, 4), {0, 0, 0.5f, 1})) << "the next frame starts without sprites";
}

TEST_F(GlRenderTest, AMaterialsPictureIsDrawnWithItsOwnPixels) {
    // The material names its picture by path, so the system needs the fixture's content files
    // before it draws.
    system->setContentFiles(files.get());
    Camera* cam = camera({0, 0, 0});
    Material* picture = material(Color::white());
    picture->mainTexture = "textures/pictures/checker.png";
    picture->transparent = true;
    // The quad's front shows the picture's top-left (red) at the screen's top-left, and its
    // bottom-right (clear) lets the black background through.
    box({0, 0, 5}, picture, {4, 4, 0.01f}, "Quad");
    draw();
    int x, y;
    // The quad spans -2 to 2, so the points at 1 and -1 are the centres of its quarters, as far as
    // they can be from the borders where filtering mixes neighbouring colours.
    for (auto [at, want] : {std::pair{Vec3{-1, 1, 4.99f}, Color::red()}, std::pair{Vec3{1, 1, 4.99f}, Color::green()},
                            std::pair{Vec3{-1, -1, 4.99f}, Color::blue()}, std::pair{Vec3{1, -1, 4.99f}, Color::black()}}) {
        pixelOf(*cam, at, x, y);
        EXPECT_TRUE(closeTo(pixel(x, y), want, 40)) << at.x << ", " << at.y;
    }
}

}  // namespace
}  // namespace rendertest
