// The preview puts the models in a row, left to right in the order given, all of them in view.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/content_files.h"
#include "platform/system/png_file.h"
#include "tests/support/must_run.h"
#include "tools/model_preview/model_preview.h"

namespace {

// Renders small test models through ModelPreview into a PNG, loads the file back and judges the
// picture by its pixels alone. The models are plain red and blue, so find() can locate each by
// colour and tell its place, height and whether it is cut off. The refusal test uses the same
// fixture to check the error text and that no file is left. Where no OpenGL ES 3 context can be
// made, the tests go through CC_SKIP_UNLESS_CI.
const std::string kData = CC_TEST_DATA_DIR;

// Where the pixels of one unlit colour are: their mean column, and whether any touch the border.
struct Blob {
    int count = 0;
    double meanX = 0;
    // Start values that the first matching pixel replaces. They mean nothing while count is 0, so
    // count is checked first.
    int minY = 1 << 30, maxY = -1;
    bool onBorder = false;
};

Blob find(const platform::RgbaImage& image, bool (*match)(const uint8_t*)) {
    Blob blob;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Four bytes per pixel, row after row: in a picture 320 wide, x = 5, y = 2 begins at
            // byte (640 + 5) * 4 = 2580.
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            if (!match(p)) continue;
            ++blob.count;
            blob.meanX += x;
            blob.minY = std::min(blob.minY, y);
            blob.maxY = std::max(blob.maxY, y);
            blob.onBorder = blob.onBorder || x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
        }
    // Until here meanX is a sum. With no match it stays 0 instead of dividing by zero.
    if (blob.count) blob.meanX /= blob.count;
    return blob;
}

// The two ranges cannot both hold for one pixel, and colours blended at an edge fall outside both.
bool red(const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }
bool blue(const uint8_t* p) { return p[2] > 200 && p[0] < 60 && p[1] < 60; }

class ModelPreviewTest : public ::testing::Test {
protected:
    // One picture per test: ctest runs the cases of this file at the same time.
    std::filesystem::path out = std::filesystem::path(::testing::TempDir()) /
                                (std::string("model_preview_") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
    platform::ContentFiles files{kData};
    ModelPreview preview;
    std::string error;

    bool render(const std::vector<std::string>& models, ModelPreview::Options options = {}) {
        // Clears away the picture of an earlier render, so a file found afterwards was written by
        // this one. Removing a file that is not there is no error.
        std::filesystem::remove(out);
        return preview.render(files, models, options, out.string(), error);
    }
    platform::RgbaImage picture() {
        platform::RgbaImage image;
        std::string why;
        // An ASSERT cannot be used in a function that returns a value. On failure the image goes
        // back as it is, and the caller's size checks stop the test.
        EXPECT_TRUE(platform::loadImage(out, image, &why)) << why;
        return image;
    }
};

TEST_F(ModelPreviewTest, ModelsStandInTheOrderGivenAllInView) {
    struct Case {
        std::vector<std::string> models;
        bool redFirst;
    };
    // The same pair in both orders, so a fixed order by name, colour or size would fail one of
    // them.
    for (const Case& c : {Case{{"models/red_cube.json", "models/blue_tower.json"}, true},
                          Case{{"models/blue_tower.json", "models/red_cube.json"}, false}}) {
        SCOPED_TRACE(c.models.front());
        ModelPreview::Options options;
        options.width = 320;
        options.height = 240;
        if (!render(c.models, options)) {
            // Only a missing graphics context may lead to a skip; any other error fails the test.
            if (error.find("context") != std::string::npos || error.find("EGL") != std::string::npos)
                CC_SKIP_UNLESS_CI("no OpenGL ES 3 context: " + error);
            FAIL() << error;
        }
        const platform::RgbaImage image = picture();
        ASSERT_EQ(image.width, 320);
        ASSERT_EQ(image.height, 240);
        const Blob r = find(image, red), b = find(image, blue);
        ASSERT_GT(r.count, 50) << "the cube shows";
        ASSERT_GT(b.count, 50) << "the tower shows";
        EXPECT_EQ(r.meanX < b.meanX, c.redFirst) << "left to right in the order given";
        EXPECT_FALSE(r.onBorder) << "the cube is cut off";
        EXPECT_FALSE(b.onBorder) << "the tower is cut off";
        // At 240 rows the tower has to span more than 96.
        EXPECT_GT(b.maxY - b.minY, (image.height * 2) / 5) << "the tallest model fills much of the picture";
        EXPECT_LT(r.maxY - r.minY, b.maxY - b.minY) << "one scale for every model";
    }
    // Holds the last render only: the tower, 12 high, came first there, then the cube, 2 high. Two
    // entries after two renders show that the list is not added to.
    ASSERT_EQ(preview.bounds().size(), 2u);
    EXPECT_FLOAT_EQ(preview.bounds()[0].size().y, 12);
    EXPECT_FLOAT_EQ(preview.bounds()[1].size().y, 2);
}

TEST_F(ModelPreviewTest, RefusesWhatItCannotShowAndWritesNothing) {
    struct Case {
        std::vector<std::string> models;
        ModelPreview::Options options;
        std::string says;
    };
    ModelPreview::Options badSky;
    badSky.sky = "purple";
    const Case cases[] = {
        {{}, {}, "no model"},
        {{"models/red_cube.json", "models/missing.json"}, {}, "models/missing.json"},
        {{"models/broken.json"}, {}, "models/broken.json"},
        {{"models/red_cube.json"}, badSky, "purple"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // Otherwise the message of the row before could satisfy the check.
        error.clear();
        EXPECT_FALSE(render(c.models, c.options));
        // Only the bad sky may go unnoticed until a context is needed. The other rows must be
        // refused with their own message even where there is none.
        if (error.find("context") != std::string::npos && c.says == "purple")
            CC_SKIP_UNLESS_CI("no OpenGL ES 3 context: " + error);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

}  // namespace
