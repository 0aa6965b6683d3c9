// Sprites over picture files: the picture's own size places a "rect", and a missing or broken
// picture stops the sprite, and the scene that names it, from loading.

#include <memory>
#include <string>

#include "platform/render/texture.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/sprite.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_support.h"
#include "ui_test_support.h"

namespace {

// Loads sprites straight from the content folder, without a scene, while collecting what is
// logged. The fault tests below build on the same fixture.
class SpritePictureTest : public uitest::UiTest {
protected:
    platform::ContentFiles files{CC_TEST_DATA_DIR "/content"};
    testsupport::LogCapture errors;
};

TEST_F(SpritePictureTest, ARectOverAPicturePicksItsPartByThePicturesSize) {
    // icons.png is 64 x 32 pixels; the rect is its bottom-right quarter.
    platform::Sprite* icon = platform::loadSprite(files, "ui/icon.json");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->texture, "textures/icons.png");
    // The rect starts at pixel (32, 16) of a 64 x 32 picture, so both coordinates of its first
    // corner are 0.5. Its size stays in pixels, 32 x 16.
    EXPECT_EQ(icon->uv, (platform::Vec4{0.5f, 0.5f, 1, 1}));
    EXPECT_EQ(icon->size, (platform::Vec2{32, 16}));
    // A picture's own path works as a sprite too and stands for the whole picture.
    platform::Sprite* whole = platform::loadSprite(files, "textures/icons.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->uv, (platform::Vec4{0, 0, 1, 1}));
    EXPECT_EQ(whole->size, (platform::Vec2{64, 32})) << "a whole picture knows its natural size";
    const platform::Texture* texture = platform::findTexture("textures/icons.png", &files);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 64);
    // Third byte of the pixel at column 40, row 20, with four bytes per pixel and 64 pixels per
    // row. That pixel lies in the quarter beyond column 32 and row 16 that the icon picks.
    EXPECT_EQ(texture->pixels()[(static_cast<size_t>(20) * 64 + 40) * 4 + 2], 255) << "white in the picked quarter";
    EXPECT_TRUE(errors.lines.empty()) << errors.text();
}

struct SpriteFault {
    const char* path;
    const char* message;
};
// GoogleTest finds this through the parameter's namespace and prints the path when a case fails;
// otherwise it would show the struct's raw bytes.
void PrintTo(const SpriteFault& f, std::ostream* os) { *os << f.path; }

class SpritePictureFaultTest : public SpritePictureTest, public testing::WithParamInterface<SpriteFault> {};

TEST_P(SpritePictureFaultTest, ASpriteWhosePictureIsWrongIsRefusedSayingWhere) {
    const SpriteFault& f = GetParam();
    platform::AssetCache assets(files);
    // Stays in place if nothing is thrown, so the comparison below fails and says why.
    std::string message = "(accepted)";
    try {
        assets.check("sprite", f.path);
    } catch (const platform::SceneError& e) {
        message = e.what();
    }
    // Compares only the beginning, because the JPEG case ends in the decoder's own wording.
    EXPECT_EQ(message.substr(0, std::string(f.message).size()), f.message);
}

// Cases are named by index because test names may not contain the slashes and dots of the paths.
INSTANTIATE_TEST_SUITE_P(
    Files, SpritePictureFaultTest,
    testing::Values(SpriteFault{"ui/bad/missing_picture.json",
                                "ui/bad/missing_picture.json: /texture: textures/missing.png: there is no such picture "
                                "file in the content folder"},
                    SpriteFault{"ui/bad/wrong_size.json",
                                "ui/bad/wrong_size.json: /textureSize: the picture textures/icons.png is 64 x 32 pixels"},
                    SpriteFault{"textures/corrupt.jpg", "textures/corrupt.jpg: cannot decode the JPEG: "}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SpritePictureTest, ASceneWhoseSpriteNamesAMissingPictureDoesNotLoad) {
    platform::SceneManager scenes(*world, CC_TEST_DATA_DIR "/content");
    scenes.loadBuildList();
    std::string message;
    try {
        scenes.loadNow("MissingPictureSprite");
    } catch (const platform::SceneError& e) {
        message = e.what();
    }
    // The error is a chain: the scene file, the place of the field inside it, then the sprite's
    // own message unchanged.
    EXPECT_EQ(message,
              "scenes/missing_picture_sprite.json: /objects/0/children/0/components/0/fields/sprite: "
              "ui/bad/missing_picture.json: /texture: textures/missing.png: there is no such picture file in the "
              "content folder");
    // A failed load must not leave part of the scene behind in the world.
    EXPECT_EQ(world->find("/Canvas"), nullptr);
}

}  // namespace
