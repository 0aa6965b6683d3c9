// Render assets: generated textures, model files, skies, render textures and terrain meshes.

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

#include "platform/render/mesh.h"
#include "platform/render/model.h"
#include "platform/render/render_item.h"
#include "platform/render/render_texture.h"
#include "platform/render/sky.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/render/particle_renderer.h"
#include "render_system_support.h"

namespace rendertest {
namespace {

using platform::TextureRecipe;

// Fixed in the code: any change to a generator shows here, and a platform that paints other
// bytes fails. Level 0, default size, seed 1.
struct GoldenTexture {
    const char* generator;
    int size;
    uint64_t hash;
};
// Makes a failing case print its generator name; without a PrintTo, the test library would dump
// the raw bytes of the struct.
void PrintTo(const GoldenTexture& g, std::ostream* os) { *os << g.generator; }

class RenderTextureGoldenTest : public testing::TestWithParam<GoldenTexture> {};

// Only the generator name is set, so size and seed come from the recipe's defaults. The size in
// the table is therefore each generator's own default: 256 for "grass", 64 for "checker", 8 for
// "white".
TEST_P(RenderTextureGoldenTest, EveryGeneratorPaintsTheSameBytesInEveryRun) {
    const GoldenTexture& g = GetParam();
    TextureRecipe recipe;
    recipe.generator = g.generator;
    std::unique_ptr<platform::Texture> t = platform::generateTexture(recipe);
    // This has to stop the test, since the lines below dereference the pointer.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), g.size);
    EXPECT_EQ(t->height(), g.size);
    EXPECT_EQ(t->hash(), g.hash) << std::hex << "0x" << t->hash();
    // A second, separate generation must give the same hash. That catches state left over from the
    // first call, even where the table's value happens to match.
    EXPECT_EQ(platform::generateTexture(recipe)->hash(), t->hash()) << "again in the same run";
}

// One test per generator, named after it through the lambda at the end. Test names must be unique
// and made of letters, digits and underscores, so a generator can have just one row here. Changing
// a generator's picture on purpose means replacing its hash.
INSTANTIATE_TEST_SUITE_P(Generators, RenderTextureGoldenTest,
                         testing::Values(GoldenTexture{"grass", 256, 0xd1bced3d481d0759ull}, GoldenTexture{"dirt", 256, 0x345ad8a13907cd9full},
                                         GoldenTexture{"sand", 256, 0xbe36b34462148440ull}, GoldenTexture{"snow", 256, 0xaea69bc08a33ec20ull},
                                         GoldenTexture{"rock", 256, 0x7ab4dfba55574cc0ull}, GoldenTexture{"asphalt", 256, 0x269dd5b14a9f1aaull},
                                         GoldenTexture{"road", 256, 0x2e969ee89b7150c3ull}, GoldenTexture{"water", 256, 0xf35a0eb5f1a5b5b5ull},
                                         GoldenTexture{"concrete", 256, 0x3eb79ed9150e2525ull}, GoldenTexture{"metal", 256, 0x14c49b95a5d9d47aull},
                                         GoldenTexture{"checker", 64, 0x9bc3f67a431795e3ull}, GoldenTexture{"white", 8, 0x5f6438f526caa363ull},
                                         GoldenTexture{"particle", 64, 0xfeeeb4b157f1c213ull}, GoldenTexture{"arrow", 128, 0x4b6b0787896f715full},
                                         GoldenTexture{"warning", 128, 0xb3fa355fb2021ccbull}, GoldenTexture{"stop", 128, 0xc01bed870ca21e28ull}),
                         [](const auto& info) { return std::string(info.param.generator); });

TEST(RenderTextureTest, EveryGeneratorIsCoveredByTheGoldenTable) {
    std::set<std::string> names;
    for (std::string_view n : platform::textureGeneratorNames()) names.insert(std::string(n));
    // The set drops duplicates, so 16 means sixteen different names, as many as the golden table
    // has rows. A new generator needs both a row there and a higher count here.
    EXPECT_EQ(names.size(), 16u);
}

TEST(RenderTextureTest, SeedsSizesAndTintsChangeThePictureAndMipmapsGoDownToOnePixel) {
    TextureRecipe a;
    a.generator = "grass";
    TextureRecipe b = a;
    b.seed = 2;
    // Both recipes have the same size, so the difference has to come from the seed alone.
    EXPECT_NE(platform::generateTexturePixels(a), platform::generateTexturePixels(b));
    TextureRecipe small = a;
    small.size = 32;
    auto t = platform::generateTexture(small);
    EXPECT_EQ(t->width(), 32);
    EXPECT_EQ(t->levelCount(), 6);  // 32, 16, 8, 4, 2, 1
    EXPECT_EQ(t->levels().back().width, 1);
    // Level 5 is the 1 x 1 level, and one pixel takes four bytes, one per channel.
    EXPECT_EQ(t->pixels(5).size(), 4u);
    TextureRecipe red = a;
    // The tint scales each channel: red times 1 keeps its byte, green and blue times 0 become 0.
    // The first pixel, bytes 0 to 2, stands for the whole picture.
    red.tint = {1, 0, 0, 1};
    const auto tinted = platform::generateTexturePixels(red);
    const auto plain = platform::generateTexturePixels(a);
    EXPECT_EQ(tinted[0], plain[0]);
    EXPECT_EQ(tinted[1], 0);
    EXPECT_EQ(tinted[2], 0);
}

TEST(RenderTextureTest, ShapesHaveTheirColoursWhereTheyBelong) {
    // One pixel to look up and the exact RGBA bytes expected there. The points lie well inside
    // flat areas or in the outer corners, so they tell the shapes apart without a whole-picture
    // hash.
    struct Probe {
        const char* generator;
        int x, y;  // in a 128 texture
        int r, g, b, a;
    };
    for (const Probe& p : {Probe{"arrow", 64, 30, 255, 255, 255, 255},   // the arrow's head
                           Probe{"arrow", 20, 64, 22, 82, 170, 255},     // blue field
                           Probe{"warning", 2, 2, 0, 0, 0, 0},           // transparent corner
                           Probe{"warning", 64, 108, 200, 24, 24, 255},  // red border at the base
                           Probe{"stop", 64, 20, 196, 20, 24, 255},      // red field above the letters
                           Probe{"stop", 1, 1, 0, 0, 0, 0}}) {
        TextureRecipe recipe;
        recipe.generator = p.generator;
        const auto px = platform::generateTexturePixels(recipe);
        // Pixels are stored row by row, four bytes each. For the arrow's head at 64, 30 this gives
        // (30 * 128 + 64) * 4 = 15616. The width 128 is fixed here, so a probe only works for a
        // generator whose default size is 128.
        const size_t k = (static_cast<size_t>(p.y) * 128 + p.x) * 4;
        // Widening the bytes to int compares all four channels at once and prints them as plain
        // numbers when they differ.
        EXPECT_EQ((std::vector<int>{px[k], px[k + 1], px[k + 2], px[k + 3]}), (std::vector<int>{p.r, p.g, p.b, p.a}))
            << p.generator << " at " << p.x << ", " << p.y;
    }
}

class RenderAssetFileTest : public RenderTest {
protected:
    // Runs the call and returns the text of the SceneError it throws. A call that goes through
    // gives "(accepted)", so a missing refusal shows up as a text mismatch. Exceptions of another
    // type are not caught here and fail the test by themselves.
    std::string refusal(const std::function<void()>& f) {
        try {
            f();
        } catch (const platform::SceneError& e) {
            return e.what();
        }
        return "(accepted)";
    }
};

// Goes through the three forms of reference in turn: a bare generator name, a JSON recipe file,
// and a picture path whose stem is a generator's name.
TEST_F(RenderAssetFileTest, TextureReferencesNameAGeneratorAFileOrAFileNamedAfterAGenerator) {
    platform::Texture* byName = platform::findTexture("checker", files.get());
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->width(), 64);
    platform::Texture* file = platform::findTexture("textures/striped_road.json", files.get());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->width(), 64);
    EXPECT_FALSE(file->repeat);
    // The same recipe built by hand. Equal hashes show that the file's generator, size and seed
    // all reached the generator; a dropped seed would leave the size right but change the hash.
    TextureRecipe recipe;
    recipe.generator = "road";
    recipe.size = 64;
    recipe.seed = 9;
    recipe.wrap = 0;
    EXPECT_EQ(file->hash(), platform::generateTexture(recipe)->hash());
    platform::Texture* stem = platform::findTexture("textures/road.png", files.get());
    ASSERT_NE(stem, nullptr);
    // 256 is the default size of "road", as opposed to the 64 that the striped road file asks for.
    EXPECT_EQ(stem->width(), 256);
    EXPECT_EQ(platform::findTexture("textures/road.png", files.get()), stem) << "made once";
    // An unknown bare name gives null and one logged error here, while AssetCache::check refuses
    // the same name with an exception, as the "marble" case further down expects.
    EXPECT_EQ(platform::findTexture("marble", files.get()), nullptr);
    EXPECT_EQ(errors.count("unknown texture generator 'marble'"), 1);
}

// One broken asset: the kind and path handed to AssetCache::check, and the complete message
// expected back.
struct Refusal {
    const char* kind;
    const char* path;
    const char* message;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.kind << ":" << r.path; }

// The fixture already derives from the test base class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in that base a second time.
class RenderAssetRefusalTest : public RenderAssetFileTest, public testing::WithParamInterface<Refusal> {};

// The whole message is compared, not a part of it. Each case gets a cache of its own, so no
// earlier case can influence the result.
TEST_P(RenderAssetRefusalTest, ABrokenAssetIsRefusedNamingTheFileAndTheJsonPath) {
    const Refusal& r = GetParam();
    platform::AssetCache assets(*files);
    EXPECT_EQ(refusal([&] { assets.check(r.kind, r.path); }), r.message);
}

// Messages read file, JSON path, reason. When one file refers to another, the inner message
// follows the outer path, as with the model whose material file has a bad /lit. The lists of known
// names are spelled out in order, so adding a generator, primitive or sky preset changes several
// rows. Cases are named by index because paths hold slashes and dots, which test names can't; a
// row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Files, RenderAssetRefusalTest,
    testing::Values(
        Refusal{"texture", "textures/bad/unknown_generator.json",
                "textures/bad/unknown_generator.json: /generator: unknown texture generator 'plaid' (known: grass, dirt, "
                "sand, snow, rock, asphalt, road, water, concrete, metal, checker, white, particle, arrow, warning, stop)"},
        Refusal{"texture", "textures/bad/odd_size.json",
                "textures/bad/odd_size.json: /size: expected a power of two from 8 to 2048, got 100"},
        Refusal{"texture", "textures/bad/no_generator.json",
                "textures/bad/no_generator.json: /: a texture needs a \"generator\" (one of grass, dirt, sand, snow, "
                "rock, asphalt, road, water, concrete, metal, checker, white, particle, arrow, warning, stop)"},
        Refusal{"texture", "marble",
                "marble: /: unknown texture generator 'marble' (known: grass, dirt, sand, snow, rock, asphalt, road, "
                "water, concrete, metal, checker, white, particle, arrow, warning, stop)"},
        Refusal{"model", "models/bad/unknown_primitive.json",
                "models/bad/unknown_primitive.json: /parts/1/primitive: unknown primitive 'pyramid' (known: box, sphere, "
                "cylinder, cone, plane, wheel, roundedBox, ring)"},
        Refusal{"model", "models/bad/unknown_material.json",
                "models/bad/unknown_material.json: /parts/0/material: no material 'chrome' in \"materials\""},
        Refusal{"model", "models/bad/flat_box.json",
                "models/bad/flat_box.json: /parts/0/size: every side of a part must be above 0"},
        Refusal{"model", "models/bad/later_parent.json",
                "models/bad/later_parent.json: /parts/0/parent: no earlier part named 'Arm'"},
        Refusal{"model", "models/bad/unknown_key.json", "models/bad/unknown_key.json: /parts/0/colour: unknown key 'colour'"},
        Refusal{"model", "models/bad/bad_colour.json",
                "models/bad/bad_colour.json: /materials/paint/color: expected a colour [r, g, b, a] or \"#RRGGBB\", got a "
                "string"},
        Refusal{"model", "models/bad/no_parts.json", "models/bad/no_parts.json: /parts: a model needs at least one part"},
        Refusal{"model", "models/bad/missing_picture.json",
                "models/bad/missing_picture.json: /materials/paint/mainTexture: textures/pictures/missing.png: there is "
                "no such picture file in the content folder"},
        Refusal{"texture", "textures/pictures/gone.jpg",
                "textures/pictures/gone.jpg: there is no such picture file in the content folder"},
        Refusal{"model", "models/bad/bad_material_file.json",
                "models/bad/bad_material_file.json: /materials/road: materials/bad/lit_text.json: /lit: expected true or "
                "false, got a string"},
        Refusal{"sky", "skies/bad_preset.json",
                "skies/bad_preset.json: /preset: unknown sky preset 'midnight' (known: clearDay, evening, overcast, "
                "desertHaze, snow)"},
        Refusal{"sky", "midnight",
                "midnight: /: unknown sky preset 'midnight' (known: clearDay, evening, overcast, desertHaze, snow)"},
        Refusal{"renderTexture", "textures/bad/huge_render_texture.json",
                "textures/bad/huge_render_texture.json: /width: expected 1 to 4096 pixels, got 10000"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(RenderAssetFileTest, AModelPlacesItsPartsWithTheirParentsAndMaterials) {
    platform::Model* gate = platform::loadModel(*files, "models/gate.json");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->name(), "Test gate");
    ASSERT_EQ(gate->partCount(), 3);
    ASSERT_EQ(gate->materialCount(), 2);
    EXPECT_EQ(gate->material(0)->color, Color::yellow());
    EXPECT_EQ(gate->material(1)->mainTexture, "textures/road.png") << "from the material file";
    const int stripe = gate->findPart("Stripe");
    // The index is fixed to the order of parts in the file, and later checks rely on it: part 2 is
    // the stripe. The arm gives it a height of 1, and the arm's turn carries its 1 m offset from
    // the arm's own axis over to -Z.
    ASSERT_EQ(stripe, 2);
    // The stripe sits 1 m along the arm, which stands 1 m up and is turned 90 degrees about Y.
    EXPECT_TRUE(near(gate->partMatrix(stripe).getPosition(), {0, 1, -1}));
    // Indices into the model's material list: the stripe uses the yellow material 0, and part 0
    // uses material 1, the one with the road texture.
    EXPECT_EQ(gate->data().parts[stripe].material, 0);
    EXPECT_EQ(gate->data().parts[0].material, 1);
    EXPECT_FALSE(gate->data().parts[1].castShadows);
    // Twelve triangles are the six sides of a box, two for each.
    EXPECT_EQ(gate->partMesh(0)->triangleCount(), 12u);
    // The pointers are compared, so a second load must return the very same model and not an equal
    // copy.
    EXPECT_EQ(platform::loadModel(*files, "models/gate.json"), gate) << "one model per file";
}

TEST_F(RenderAssetFileTest, AModelRendererDrawsEveryPartAndInstantiatingBuildsTheParts) {
    platform::Model* gate = platform::loadModel(*files, "models/gate.json");
    GameObject* o = world->createObject("Gate");
    o->transform().setPosition({10, 0, 0});
    auto* r = o->addComponent<platform::ModelRenderer>();
    r->model = gate;
    // The model is assigned after addComponent, so the renderer is switched off and on again
    // before its material slots are read.
    r->setEnabled(false);
    r->setEnabled(true);
    ASSERT_EQ(r->materials.size(), 2u) << "slots start as the model's materials";
    // Changes the renderer's slot only. The stripe uses material 0, so item 2 must turn blue,
    // while the model's own material has to stay yellow for other users of the same model.
    r->material(0)->color = Color::blue();
    std::vector<platform::RenderItem> items;
    r->collect(platform::RenderView{}, items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].material->color, Color::blue());
    EXPECT_EQ(gate->material(0)->color, Color::yellow()) << "the model keeps its own";
    // The object's position is added to the part's place in the model: {10, 0, 0} plus {0, 1, -1}.
    EXPECT_TRUE(near(items[2].world.getPosition(), {10, 1, -1}));
    // Emptied so that the next count covers the shadow pass alone.
    items.clear();
    platform::RenderView shadow;
    shadow.shadowPass = true;
    r->collect(shadow, items);
    // Three parts less part 1, whose castShadows is false.
    EXPECT_EQ(items.size(), 2u) << "the part that casts no shadow is left out";

    GameObject* built = platform::instantiateModel(*world, *gate);
    // Three parts but two direct children, because the stripe hangs under the arm and not under
    // the root.
    ASSERT_EQ(built->transform().childCount(), 2);
    // The lookup may give null, so it is tested before the game object is taken from it; the
    // ASSERT below then ends the test cleanly.
    GameObject* arm = built->transform().find("Arm") ? &built->transform().find("Arm")->gameObject() : nullptr;
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(arm->transform().find("Stripe"), nullptr);
    // The built object stands at the origin, so world positions equal the positions inside the
    // model. The bounds comparison below depends on that too.
    EXPECT_TRUE(near(arm->transform().find("Stripe")->position(), {0, 1, -1}));
    const platform::Bounds b = platform::combinedRendererBounds(*built);
    EXPECT_TRUE(near(b.min(), gate->bounds().min()));
    EXPECT_TRUE(near(b.max(), gate->bounds().max()));
}

TEST_F(RenderAssetFileTest, SkyPresetsAndFiles) {
    for (std::string_view name : platform::skyPresetNames()) EXPECT_NE(platform::skyPreset(name), nullptr) << name;
    EXPECT_EQ(platform::skyPresetNames().size(), 5u);
    // An unknown preset name gives null here and false from applySkyPreset below; neither throws.
    EXPECT_EQ(platform::skyPreset("noon"), nullptr);
    platform::SkyMaterial* dusk = platform::loadSky(*files, "skies/dusk.json");
    ASSERT_NE(dusk, nullptr);
    // The file sets its own zenith colour over the "evening" preset it starts from.
    EXPECT_EQ(dusk->zenithColor, (Color{0, 0, 0.5f, 1}));
    EXPECT_EQ(dusk->horizonColor, platform::skyPreset("evening")->horizonColor) << "the rest from the preset";
    auto* settings = world->createObject("Settings")->addComponent<platform::RenderSettings>();
    EXPECT_TRUE(settings->applySkyPreset("snow"));
    // The settings point at the preset itself, not at a copy, and take over its fog colour as
    // well.
    EXPECT_EQ(settings->skybox.get(), platform::skyPreset("snow"));
    EXPECT_EQ(settings->fogColor, platform::skyPreset("snow")->fogColor);
    EXPECT_FALSE(settings->applySkyPreset("noon"));
}

TEST_F(RenderAssetFileTest, RenderTexturesAreFoundByName) {
    platform::AssetCache assets(*files);
    // The cache returns a general asset pointer. The cast gives null if the file was loaded as
    // some other type, and the ASSERT catches that.
    auto* minimap = dynamic_cast<platform::RenderTexture*>(assets.load(*world, "renderTexture", "textures/minimap.json"));
    ASSERT_NE(minimap, nullptr);
    EXPECT_EQ(minimap->width(), 128);
    EXPECT_EQ(minimap->height(), 64);
    EXPECT_FALSE(minimap->depth());
    EXPECT_EQ(platform::RenderTexture::find("textures/minimap.json"), minimap);
    {
        // A texture can be found by name from its construction until its destruction. If the name
        // outlived the object, find would hand out a dangling pointer after this block.
        platform::RenderTexture temporary(8, 8, true, "short lived");
        EXPECT_EQ(platform::RenderTexture::find("short lived"), &temporary);
    }
    EXPECT_EQ(platform::RenderTexture::find("short lived"), nullptr);
}

TEST_F(RenderAssetFileTest, TerrainLayersBlendByHeightAndSlopeOrByWeights) {
    // A ramp: flat and low along the first columns, then a 45 degree climb.
    platform::TerrainData data(41, 9, {40, 8}, 1);
    // Heights are stored row by row, x running fastest. They stay 0 up to x = 20 and then rise by
    // 1 per sample, giving 5 at x = 25 and 20 at x = 40. 41 samples span 40 m, so each cell is 1 m
    // wide and the climb is 45 degrees.
    std::vector<float> heights;
    for (int z = 0; z < 9; ++z)
        for (int x = 0; x < 41; ++x) heights.push_back(x < 20 ? 0.0f : static_cast<float>(x - 20));
    ASSERT_TRUE(data.setGrid(41, 9, heights));
    GameObject* o = platform::createTerrain(*world, &data, {0, 0, 0});
    auto* t = o->getComponent<platform::Terrain>();
    ASSERT_NE(t, nullptr);
    // Grass keeps the default limits and counts everywhere. Rock needs a slope of at least 30
    // degrees and snow a height of at least 15.
    platform::TerrainLayer grass;
    grass.texture = platform::findTexture("grass");
    platform::TerrainLayer rock;
    rock.texture = platform::findTexture("rock");
    rock.minSlope = 30;
    platform::TerrainLayer snow;
    snow.texture = platform::findTexture("snow");
    snow.minHeight = 15;
    ASSERT_TRUE(data.setLayers({grass, rock, snow}));
    // With no blend range the limits are sharp: a layer counts fully or not at all, so the weights
    // come out as exact fractions.
    t->heightBlend = 0;
    t->slopeBlend = 0;
    EXPECT_TRUE(near(Vec3{t->sampleWeights(5, 4).x, t->sampleWeights(5, 4).y, t->sampleWeights(5, 4).z}, {1, 0, 0}))
        << "flat and low: grass";
    // Height 5 on a 45 degree slope: grass and rock apply, snow does not, so each gets 1/2.
    const platform::Vec4 slope = t->sampleWeights(25, 4);
    EXPECT_NEAR(slope.x, 0.5f, 1e-5) << "grass everywhere, rock on the slope, shared";
    EXPECT_NEAR(slope.y, 0.5f, 1e-5);
    // Height 18 on the same slope is above the snow limit, so three layers share the weight.
    const platform::Vec4 high = t->sampleWeights(38, 4);
    EXPECT_NEAR(high.z, 1.0f / 3, 1e-5) << "high up all three";

    t->blendMode = platform::TerrainBlend::Weights;
    // Without weights of its own the terrain draws the ones its data carries.
    ASSERT_TRUE(data.setWeights(std::vector<platform::Vec4>(41 * 9, {0, 3, 0, 0})));
    EXPECT_NEAR(t->sampleWeights(5, 4).y, 1, 1e-6) << "the data's weights";
    // One entry per height sample, 41 * 9 = 369. The lone weight of 2 is scaled to 1, just as the
    // data's 3 was, and the data's weights no longer count.
    std::vector<platform::Vec4> weights(41 * 9, {0, 0, 2, 0});
    t->setWeights(weights);
    EXPECT_NEAR(t->sampleWeights(5, 4).z, 1, 1e-6) << "its own weights first, normalised";

    // 40 x 8 cells make two chunks along X; each chunk's mesh covers its part of the grid.
    ASSERT_EQ(t->chunkCount(), 2);
    // Chunks are at most 32 cells wide, so 40 cells split into 32 and 8. Each cell is two
    // triangles: 32 * 8 * 2 = 512 and 8 * 8 * 2 = 128.
    EXPECT_EQ(t->chunkMesh(0)->triangleCount(), 32u * 8 * 2);
    EXPECT_EQ(t->chunkMesh(1)->triangleCount(), 8u * 8 * 2);
    EXPECT_NEAR(t->chunkMesh(1)->bounds().max().x, 40, 1e-4);
    // Rebuilt when the data changes.
    const platform::Mesh* before = t->chunkMesh(0);
    // Changing the data is enough; the terrain is not told separately. The old mesh pointer is
    // only compared, never dereferenced, since the rebuild replaces that mesh.
    ASSERT_TRUE(data.setHeightScale(2));
    EXPECT_NE(t->chunkMesh(0), before);
    // The top of the ramp is 20 high, and the scale of 2 makes it 40.
    EXPECT_NEAR(t->chunkMesh(1)->bounds().max().y, 40, 1e-4);
}

TEST_F(RenderAssetFileTest, TheRingPrimitiveIsAClosedTorusFacingZ) {
    auto ring = platform::renderPrimitive("ring", {4, 4, 0.5f});
    ASSERT_TRUE(ring.has_value());
    const platform::Bounds b = ring->bounds();
    // The size is the outer box of the whole torus: 4 wide, 4 high and 0.5 deep along Z. The
    // looser tolerance allows for a curved surface made of flat pieces.
    EXPECT_TRUE(near(b.size(), {4, 4, 0.5f}, 1e-3f));
    // Every triangle faces out of the tube.
    for (size_t k = 0; k < ring->indices.size(); k += 3) {
        const Vec3 a = ring->positions[ring->indices[k]], c = ring->positions[ring->indices[k + 1]],
                   d = ring->positions[ring->indices[k + 2]];
        // The sum of the corner normals points out of the tube. The cross product gives the side
        // the winding faces, so a positive dot product means both agree. A triangle without area
        // gives 0 and fails as well.
        const Vec3 n = ring->normals[ring->indices[k]] + ring->normals[ring->indices[k + 1]] + ring->normals[ring->indices[k + 2]];
        ASSERT_GT(Vec3::dot(Vec3::cross(c - a, d - a), n), 0) << "triangle " << k / 3;
    }
    // A side of 0 is refused with an empty optional, not with a flat mesh.
    EXPECT_FALSE(platform::renderPrimitive("ring", {4, 4, 0}).has_value());
    EXPECT_EQ(platform::primitiveMesh("box", {1, 2, 3}), platform::primitiveMesh("box", {1, 2, 3})) << "shared";
}

TEST(RenderGameContentTest, EveryModelInTheContentFolderBuilds) {
    // There is no fixture here to set things up, so the test registers the types itself.
    ensureRenderTestTypes();
    platform::ContentFiles content(CC_CONTENT_DIR);
    const std::filesystem::path folder = std::filesystem::path(CC_CONTENT_DIR) / "models";
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        // Asset paths are relative to the content folder and use forward slashes; generic_string
        // keeps them so on Windows too.
        const std::string relative = std::filesystem::relative(entry.path(), CC_CONTENT_DIR).generic_string();
        platform::Model* m = nullptr;
        // If loading throws, the pointer stays null. The failure is recorded and the loop goes on,
        // so one run reports all broken models.
        EXPECT_NO_THROW(m = platform::loadModel(content, relative)) << relative;
        if (!m) continue;
        // Only the stem is kept, so a model may move to another subfolder without breaking the
        // list below.
        names.insert(entry.path().stem().string());
        for (int k = 0; k < m->partCount(); ++k) EXPECT_NE(m->partMesh(k), nullptr) << relative << " part " << k;
        for (int k = 0; k < m->materialCount(); ++k) {
            // An empty name means the material has no texture, so there is nothing to look up.
            if (!m->material(k)->mainTexture.empty()) {
                EXPECT_NE(platform::findTexture(m->material(k)->mainTexture, &content), nullptr) << relative;
            }
        }
    }
    // These models must exist, and others may be added freely. The list also keeps the test from
    // passing on a folder without models, where the loop would check nothing.
    for (const char* expected : {"tanker_truck", "trailer", "refinery_tank", "barrier_gate", "parking_bay", "coin",
                                 "checkpoint_ring", "rock", "tree"})
        EXPECT_TRUE(names.count(expected)) << expected;
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

class RenderSceneFileTest : public NullRenderTest {
protected:
    // The base fixture goes first because the scene manager is built on its world. The build list
    // is read before the tests load scenes by name.
    void SetUp() override {
        NullRenderTest::SetUp();
        scenes = std::make_unique<platform::SceneManager>(*world, CC_TEST_DATA_DIR);
        scenes->loadBuildList();
    }
    // The reverse order of SetUp: the manager refers to the world, so it goes before the base
    // fixture tears down.
    void TearDown() override {
        scenes.reset();
        NullRenderTest::TearDown();
    }
    std::unique_ptr<platform::SceneManager> scenes;
};

TEST_F(RenderSceneFileTest, SceneFilesSetRenderComponentsByTheirRegisteredNames) {
    scenes->loadNow("Drive");
    auto* settings = world->find("/Settings")->getComponent<platform::RenderSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->fog);
    EXPECT_EQ(settings->fogMode, platform::FogMode::Exponential);
    EXPECT_EQ(settings->skybox.get(), platform::skyPreset("evening"));
    EXPECT_EQ(settings->shadowDistance, 60);
    Camera* main = Camera::main(*world);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->gameObject().name(), "MainCamera");
    EXPECT_EQ(main->fieldOfView, 55);
    // A bit mask: 3 is bits 0 and 1, so layers 0 and 1 are drawn.
    EXPECT_EQ(main->cullingMask, 3);
    EXPECT_EQ(main->clearFlags, CameraClearFlags::Skybox);
    // The camera's own sky differs from the scene's "evening" sky above; its zenith colour is the
    // one the dusk file sets.
    ASSERT_NE(main->getComponent<platform::Skybox>()->material.get(), nullptr);
    EXPECT_EQ(main->getComponent<platform::Skybox>()->material->zenithColor, (Color{0, 0, 0.5f, 1}));
    Camera* map = world->find("/MapCamera")->getComponent<Camera>();
    ASSERT_NE(map->targetTexture.get(), nullptr);
    EXPECT_EQ(map->targetTexture->width(), 128);
    auto* gate = world->find("/Gate")->getComponent<platform::ModelRenderer>();
    ASSERT_NE(gate->model.get(), nullptr);
    EXPECT_FALSE(gate->castShadows);
    EXPECT_EQ(world->find("/Exhaust")->getComponent<platform::ParticleRenderer>()->blend, platform::ParticleBlend::Additive);

    frame();
    // The map camera draws first, into its texture; the main camera's mask (layers 0 and 1)
    // takes in the crate on layer 1.
    std::vector<const Camera*> order;
    // Passes without a camera are skipped. ElementsAre then wants exactly these two cameras in
    // this order, so an extra camera pass fails too.
    for (const auto& p : device->frame().passes)
        if (p.desc.camera) order.push_back(p.desc.camera);
    EXPECT_THAT(order, testing::ElementsAre(map, main));
    const MeshRenderer* crate = world->find("/Crate")->getComponent<MeshRenderer>();
    EXPECT_EQ(instancesOf(main, crate), 1);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
}

TEST_F(RenderSceneFileTest, ASceneWithABrokenModelDoesNotLoad) {
    // Stays empty if the scene loads after all, so the comparison below fails in that case too.
    std::string message;
    try {
        scenes->loadNow("BadModel");
    } catch (const platform::SceneError& e) {
        message = e.what();
    }
    // Each level puts its own place in front: the scene file and the field, then the model file
    // and its JSON path. The tail is the same message AssetCache::check gives for this model.
    EXPECT_EQ(message,
              "scenes/bad_model.json: /objects/0/components/0/fields/model: models/bad/unknown_material.json: "
              "/parts/0/material: no material 'chrome' in \"materials\"");
}

}  // namespace
}  // namespace rendertest
