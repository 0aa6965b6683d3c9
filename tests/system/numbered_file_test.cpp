// Numbered files: the next free name, never an earlier file's, and a folder that takes no file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/system/numbered_file.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

// Each test gets an empty folder named after itself, fills it with earlier files and asks for the
// next number. Claiming creates the file at once, and saving a picture claims first and then
// writes into the claimed file. That order is behind most of the checks: claims in a row differ,
// earlier files keep their text, and a failed save has to remove what it claimed. Failures come
// back as an empty path with a reason in the error string, not as exceptions.
class NumberedFileTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("cc_numbered_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that ended midway may have left files here, and they would shift the numbers.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // One test takes the write permission away, and without it the folder's entries could not
        // be removed.
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    std::string read(const std::string& name) {
        std::ifstream in(folder / name);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static platform::RgbaImage redPixels() {
        platform::RgbaImage image;
        image.width = 2;
        image.height = 1;
        // Two pixels of four bytes, the 8 bytes that 2 x 1 calls for.
        image.pixels = {255, 0, 0, 255, 255, 0, 0, 255};
        return image;
    }
    fs::path folder;
};

TEST_F(NumberedFileTest, TheFirstFreeNumberIsTakenAndEarlierFilesAreLeftAlone) {
    struct Case {
        std::vector<std::string> there;
        std::string expected;
    };
    // The lowest free number is taken, not the highest plus one: with 1 and 3 there, the answer is
    // 2.
    const Case cases[] = {
        {{}, "photo-1.png"},
        {{"photo-1.png", "photo-2.png"}, "photo-3.png"},
        {{"photo-1.png", "photo-3.png"}, "photo-2.png"},
        // Other stems and extensions do not take a number.
        {{"screenshot-1.png", "photo-1.jpg", "photo-1"}, "photo-1.png"},
    };
    for (const Case& c : cases) {
        // The claim itself leaves a file, so each case needs the folder emptied again.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const std::string& name : c.there) write(name, "earlier " + name);
        std::string error;
        const fs::path file = platform::claimNumberedFile(folder, "photo", ".png", &error);
        EXPECT_EQ(file, folder / c.expected) << error;
        EXPECT_TRUE(fs::exists(file)) << "claimed, so that no other writer takes it";
        for (const std::string& name : c.there) EXPECT_EQ(read(name), "earlier " + name) << c.expected;
    }
}

TEST_F(NumberedFileTest, ClaimsInARowTakeNewNumbers) {
    EXPECT_EQ(platform::claimNumberedFile(folder, "screenshot", ".png"), folder / "screenshot-1.png");
    EXPECT_EQ(platform::claimNumberedFile(folder, "screenshot", ".png"), folder / "screenshot-2.png");
}

TEST_F(NumberedFileTest, AFolderThatTakesNoFileGivesTheReason) {
    write("plain-file", "x");
    // Neither path can hold a file, whatever its number. The error names photo-1.png, so the
    // search gives up at the first number and does not go on counting as it does for a name that
    // is taken.
    for (const fs::path& where : {folder / "missing", folder / "plain-file"}) {
        std::string error;
        fs::path file;
        EXPECT_NO_THROW(file = platform::claimNumberedFile(where, "photo", ".png", &error));
        EXPECT_TRUE(file.empty()) << file;
        EXPECT_NE(error.find("cannot write " + (where / "photo-1.png").string()), std::string::npos) << error;
    }
    // Read and execute without write: names can still be looked up, but no file can be created.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const auto inAReadOnlyFolder = [&] {
        std::string error;
        fs::path file;
        EXPECT_NO_THROW(file = platform::saveNumberedPng(folder, "photo", redPixels(), &error));
        EXPECT_TRUE(file.empty()) << file;
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    };
    // Permission bits do not hold back the superuser, so the save is run without those rights;
    // otherwise it could succeed in a test run as root.
    EXPECT_TRUE(testsupport::runUnprivileged(inAReadOnlyFolder, {folder}));
    EXPECT_FALSE(fs::exists(folder / "photo-1.png"));
}

TEST_F(NumberedFileTest, APictureIsWrittenUnderTheNextNumber) {
    write("photo-1.png", "earlier");
    std::string error;
    const fs::path file = platform::saveNumberedPng(folder, "photo", redPixels(), &error);
    ASSERT_EQ(file, folder / "photo-2.png") << error;
    platform::RgbaImage back;
    ASSERT_TRUE(platform::loadImage(file, back, &error)) << error;
    EXPECT_EQ(back.width, 2);
    // PNG is lossless, so every byte comes back as it was saved.
    EXPECT_EQ(back.pixels, redPixels().pixels);
    EXPECT_EQ(read("photo-1.png"), "earlier");
}

TEST_F(NumberedFileTest, APictureThatCannotBeWrittenGivesItsNumberBack) {
    platform::RgbaImage broken = redPixels();
    // Leaves 7 bytes where 2 x 1 pixels need 8.
    broken.pixels.pop_back();
    std::string error;
    EXPECT_TRUE(platform::saveNumberedPng(folder, "photo", broken, &error).empty());
    EXPECT_NE(error.find("size does not match"), std::string::npos) << error;
    // A leftover empty file would hold number 1 for good, and the next picture would become
    // photo-2.png.
    EXPECT_FALSE(fs::exists(folder / "photo-1.png"));
}

}  // namespace
