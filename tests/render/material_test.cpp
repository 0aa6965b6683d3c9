// Materials: files, texture offsets, and a renderer's own copy against the shared material.

#include <gmock/gmock.h>

#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "render_test_support.h"

namespace rendertest {
namespace {

using platform::Color;
using platform::Material;
using platform::Renderer;

using RenderMaterialTest = RenderTest;

// The road file sets values that differ from the defaults, while the plain file shows what a
// material has when its file names nothing: white, no texture, lit, opaque, scale (1, 1).
TEST_F(RenderMaterialTest, AFileSetsEveryPropertyAndAnEmptyOneKeepsTheDefaults) {
    Material* road = platform::loadMaterial(*files, "materials/road.json");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->color, (Color{1.0f, 0.8f, 0.0f, 1.0f}));
    EXPECT_EQ(road->mainTexture, "textures/road.png");
    EXPECT_EQ(road->mainTextureOffset(), (Vec2{0.25f, 0}));
    EXPECT_EQ(road->mainTextureScale(), (Vec2{4, 1}));
    EXPECT_FALSE(road->lit);
    EXPECT_TRUE(road->transparent);
    EXPECT_EQ(platform::loadMaterial(*files, "materials/road.json"), road) << "one material per file";

    Material* plain = platform::loadMaterial(*files, "materials/plain.json");
    EXPECT_EQ(plain->color, Color::white());
    EXPECT_TRUE(plain->mainTexture.empty());
    EXPECT_TRUE(plain->lit);
    EXPECT_FALSE(plain->transparent);
    EXPECT_EQ(plain->mainTextureScale(), (Vec2{1, 1}));
}

TEST_F(RenderMaterialTest, TextureOffsetsAreKeptPerSlotAndTheMainOneIsMainTex) {
    Material m;
    // A slot that was never set reads as a zero offset.
    EXPECT_EQ(m.textureOffset("_DetailTex"), (Vec2{0, 0}));
    m.setTextureOffset("_MainTex", {0.5f, 0.25f});
    m.setTextureOffset("_DetailTex", {2, 3});
    EXPECT_EQ(m.mainTextureOffset(), (Vec2{0.5f, 0.25f}));
    // The main accessors and the "_MainTex" slot are one piece of storage. The test writes through
    // one and reads through the other in both directions, and checks that the detail slot is
    // untouched.
    m.setMainTextureOffset({0.75f, 0});
    EXPECT_EQ(m.textureOffset("_MainTex"), (Vec2{0.75f, 0}));
    EXPECT_EQ(m.textureOffset("_DetailTex"), (Vec2{2, 3}));
}

TEST_F(RenderMaterialTest, TheTextureOffsetIsAnOperationOfTheRegisteredType) {
    Material m;
    const platform::TypeInfo* type = platform::registry().find("Material");
    ASSERT_NE(type, nullptr);
    const platform::Value set[2] = {platform::Value("_MainTex"), platform::Value(Vec2{0.5f, 0})};
    // findOp selects by name and argument count, and the call gets the object first, then its
    // arguments in order. The slot name and the offset are therefore passed as two Values.
    type->findOp("SetTextureOffset", 2)->call(&m, set);
    const platform::Value get[1] = {platform::Value("_MainTex")};
    EXPECT_EQ(type->findOp("GetTextureOffset", 1)->call(&m, get), platform::Value(Vec2{0.5f, 0}));
}

TEST_F(RenderMaterialTest, ARendererChangesItsOwnCopyAndLeavesTheSharedMaterialAlone) {
    Material* road = platform::loadMaterial(*files, "materials/road.json");
    // Taken before the changes below, so the later comparison shows that the shared material
    // itself kept its offset.
    const Vec2 sharedOffset = road->mainTextureOffset();
    auto* first = world->createObject("First")->addComponent<Renderer>();
    auto* second = world->createObject("Second")->addComponent<Renderer>();
    first->materials = {road};
    second->materials = {road};
    // Asking what to draw must not create a copy. Both renderers go on drawing the shared material
    // until material() is called on one of them.
    EXPECT_EQ(first->materialToDraw(), road);
    EXPECT_FALSE(first->hasMaterialInstance());

    // The first call to material() copies the shared material and makes that copy the one drawn.
    // Later calls return the same copy, so changes made through it add up.
    Material* own = first->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, road);
    EXPECT_EQ(first->material(), own) << "the copy is made once";
    own->setMainTextureOffset({0.9f, 0.1f});
    own->color = Color::red();

    EXPECT_EQ(road->mainTextureOffset(), sharedOffset);
    EXPECT_EQ(road->color, (Color{1.0f, 0.8f, 0.0f, 1.0f}));
    EXPECT_EQ(first->sharedMaterial(), road);
    EXPECT_EQ(first->materialToDraw(), own);
    EXPECT_EQ(own->mainTexture, road->mainTexture) << "the copy starts as the shared one";
    EXPECT_EQ(second->materialToDraw(), road);
    // Calling material() here gives the second renderer a copy of its own, separate from the first
    // renderer's.
    EXPECT_NE(second->material(), own);
}

TEST_F(RenderMaterialTest, SettingTheSharedMaterialDropsTheCopyOfThatSlot) {
    Material* road = platform::loadMaterial(*files, "materials/road.json");
    Material* plain = platform::loadMaterial(*files, "materials/plain.json");
    auto* r = world->createObject("Sign")->addComponent<Renderer>();
    r->setSharedMaterial(road);
    // Creates the copy and colours it blue. If that copy survived the next call, the last check
    // would find blue and not the white of the plain material.
    r->material()->color = Color::blue();
    r->setSharedMaterial(plain);
    EXPECT_FALSE(r->hasMaterialInstance());
    EXPECT_EQ(r->materialToDraw(), plain);
    EXPECT_EQ(r->material()->color, Color::white()) << "a fresh copy of the new shared material";
}

TEST_F(RenderMaterialTest, ARendererWithoutMaterialsStillGivesACopyAndEmptyBounds) {
    GameObject* o = world->createObject("Bare");
    o->transform().setPosition({1, 2, 3});
    auto* r = o->addComponent<Renderer>();
    EXPECT_EQ(r->materialToDraw(), nullptr);
    // With no shared material to copy, material() still returns a usable one with the default
    // white colour, so callers may set its fields at once. A negative slot gives null.
    ASSERT_NE(r->material(), nullptr);
    EXPECT_EQ(r->material()->color, Color::white());
    EXPECT_EQ(r->material(-1), nullptr);
    // Without anything to measure, the bounds shrink to a point at the object's position.
    EXPECT_EQ(r->bounds().center, (Vec3{1, 2, 3}));
    EXPECT_EQ(r->bounds().extents, Vec3::zero());
}

struct BadMaterial {
    const char* name;
    const char* file;
    // The text after the file name: the JSON path of the offending value, then the reason. A
    // problem with the whole document has the path "/".
    const char* message;
};

void PrintTo(const BadMaterial& b, std::ostream* os) { *os << b.file; }

class RenderBadMaterialTest : public RenderTest, public testing::WithParamInterface<BadMaterial> {};

TEST_P(RenderBadMaterialTest, IsRejectedWithItsFileAndJsonPath) {
    const BadMaterial& b = GetParam();
    const std::string file = std::string("materials/bad/") + b.file;
    // Stays empty when parsing succeeds, so a file that is wrongly accepted fails the comparison
    // at the end without a separate check.
    std::string message;
    try {
        platform::parseMaterial(*files, file);
    } catch (const platform::SceneError& e) {
        message = e.what();
    }
    EXPECT_EQ(message, file + ": " + b.message);
}

// The first column becomes part of the test name, so it holds letters only. The message names the
// type of the whole value: an array of the wrong length and an array with text in it are both
// reported as "an array".
const BadMaterial kBadMaterials[] = {
    {"UnknownKey", "unknown_key.json", "/shine: unknown key 'shine'"},
    {"ShortColour", "short_color.json", "/color: expected a colour [r, g, b, a] or \"#RRGGBB\", got an array"},
    {"BadHexColour", "bad_hex.json", "/color: expected a colour [r, g, b, a] or \"#RRGGBB\", got a string"},
    {"OffsetWithText", "offset_text.json", "/mainTextureOffset: expected [x, y], got an array"},
    {"LitAsText", "lit_text.json", "/lit: expected true or false, got a string"},
    {"TextureAsNumber", "texture_number.json", "/mainTexture: expected a string, got an integer"},
    {"NotAnObject", "not_object.json", "/: expected a material object, got an array"},
    {"MissingPicture", "missing_picture.json",
     "/mainTexture: textures/pictures/missing.png: there is no such picture file in the content folder"},
};

INSTANTIATE_TEST_SUITE_P(Faults, RenderBadMaterialTest, testing::ValuesIn(kBadMaterials),
                         [](const testing::TestParamInfo<BadMaterial>& info) { return std::string(info.param.name); });

TEST_F(RenderSceneTest, SceneDataSetsMaterialsSourcesAndParticleSettings) {
    scenes->loadNow("Props");
    auto* sign = world->find("/Sign")->getComponent<Renderer>();
    ASSERT_NE(sign, nullptr);
    // Both slots are kept even though the second holds no material. Slot numbers therefore match
    // the positions in the scene data, and the empty one reads as null.
    ASSERT_EQ(sign->materials.size(), 2u);
    ASSERT_NE(sign->sharedMaterial(0), nullptr);
    EXPECT_EQ(sign->sharedMaterial(0)->mainTexture, "textures/road.png");
    EXPECT_EQ(sign->sharedMaterial(1), nullptr);

    // One frame lets the constraint turn the camera and the particle system give birth to its
    // first particle; the checks below need both.
    frames(1);
    // The camera's one source is the target at (10, 0, 0), off to its right.
    EXPECT_TRUE(near(world->find("/Camera")->transform().forward(), {1, 0, 0}));
    auto* smoke = world->find("/Smoke")->getComponent<platform::ParticleSystem>();
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->isPlaying()) << "plays on awake";
    EXPECT_EQ(smoke->particleCount(), 1);
    // The colour has eight-bit channels scaled to 0..1, so 128 becomes 128 / 255, about 0.502.
    EXPECT_EQ(smoke->particles()[0].color, (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(RenderSceneTest, ASceneWithABrokenMaterialDoesNotLoad) {
    std::string message;
    try {
        scenes->loadNow("BadMaterial");
    } catch (const platform::SceneError& e) {
        message = e.what();
    }
    // Each layer puts its own place in front: the scene file and the path of the field in it, then
    // the material file and the path inside that. A reader can follow it from the scene down to
    // the bad value.
    EXPECT_EQ(message,
              "scenes/bad_material.json: /objects/0/components/0/fields/materials/0: materials/bad/short_color.json: "
              "/color: expected a colour [r, g, b, a] or \"#RRGGBB\", got an array");
}

}  // namespace
}  // namespace rendertest
