// PictureDecoder: completions come only from poll(), in the order asked, with a texture or the
// reason there is none; cancelled work and the work of a destroyed decoder never complete.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/picture_decoder.h"
#include "platform/render/texture.h"
#include "tests/support/log_capture.h"

namespace {

// The macro is a string literal, so the compiler joins it with the path that follows.
const std::string kPictures = CC_TEST_DATA_DIR "/textures/pictures";

// A file that cannot be opened gives an empty vector and no error, which is why a caller may want
// to check the result before using it.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Polls as frames would until nothing is pending; the guard only stops a broken worker from
// hanging the test.
void pumpAll(platform::PictureDecoder& decoder) {
    // The steady clock does not jump when the system time is changed. If the 30 seconds run out,
    // the function returns with work still pending and the caller's own checks fail.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (decoder.pending() > 0 && std::chrono::steady_clock::now() < guard) {
        decoder.poll();
        std::this_thread::yield();
    }
}

struct Done {
    std::string name;
    std::string error;
    int width = 0;
};

TEST(PictureDecoderTest, CompletionsComeFromPollInOrderWithATextureOrTheReason) {
    platform::PictureDecoder decoder;
    std::vector<Done> done;
    // Runs inside poll(), on the test's own thread, so it can append to the vector without a lock.
    // It copies the name, error and width out, with an empty name and width 0 when there is no
    // texture.
    auto record = [&done](platform::DecodedPicture& p) {
        done.push_back({p.texture ? p.texture->name : "", p.error, p.texture ? p.texture->width() : 0});
    };
    const std::vector<uint8_t> checker = readFile(kPictures + "/checker.png");
    ASSERT_FALSE(checker.empty());
    decoder.decode(checker, "first", record);
    // Readable bytes that are no picture. Failed jobs complete through the same callback as good
    // ones and keep their place in the order.
    decoder.decode(std::vector<uint8_t>{'{', '}'}, "json", record);
    decoder.decodeFile(kPictures + "/photo.jpg", record);
    decoder.decodeFile(kPictures + "/missing.png", record);
    decoder.decode(std::vector<uint8_t>(checker), "last", record, true);
    // Holds even if the worker has already finished some of them: finished work waits until poll()
    // hands it over.
    EXPECT_TRUE(done.empty()) << "nothing completes outside poll()";
    pumpAll(decoder);

    ASSERT_EQ(done.size(), 5u);
    EXPECT_EQ(done[0].name, "first");
    EXPECT_TRUE(done[0].error.empty()) << done[0].error;
    EXPECT_GT(done[0].width, 0);
    EXPECT_EQ(done[1].name, "");
    EXPECT_NE(done[1].error.find("not a PNG or JPEG picture"), std::string::npos) << done[1].error;
    // A picture decoded from a file is named after the file without its folder.
    EXPECT_EQ(done[2].name, "photo.jpg");
    EXPECT_NE(done[3].error.find("missing.png"), std::string::npos) << "names the file: " << done[3].error;
    EXPECT_EQ(done[4].name, "last");
    // poll() returns how many completions it delivered, and nothing is left by now.
    EXPECT_EQ(decoder.poll(), 0u);
}

TEST(PictureDecoderTest, MipmapsOnlyWhenAsked) {
    platform::PictureDecoder decoder;
    const std::vector<uint8_t> checker = readFile(kPictures + "/checker.png");
    int plain = 0, mipped = 0;
    // The last argument is left out here, and the result has one level. Mipmaps are off by default
    // in the decoder, whereas decodePicture makes them unless told not to.
    decoder.decode(checker, "plain", [&](platform::DecodedPicture& p) { plain = p.texture->levelCount(); });
    decoder.decode(checker, "mipped", [&](platform::DecodedPicture& p) { mipped = p.texture->levelCount(); }, true);
    pumpAll(decoder);
    EXPECT_EQ(plain, 1);
    EXPECT_GT(mipped, 1);
}

TEST(PictureDecoderTest, CancelledWorkAndTheWorkOfADestroyedDecoderNeverComplete) {
    const std::vector<uint8_t> checker = readFile(kPictures + "/checker.png");
    int calls = 0;
    auto count = [&calls](platform::DecodedPicture&) { ++calls; };
    {
        platform::PictureDecoder decoder;
        std::vector<platform::PictureDecoder::JobId> ids;
        for (int k = 0; k < 6; ++k) ids.push_back(decoder.decode(checker, "icon", count));
        // Zero is never given out as an id here, so a JobId of 0 can stand for no job.
        for (auto id : ids) EXPECT_NE(id, 0u);
        // Whether each is queued, being decoded or done already, it is dropped.
        EXPECT_TRUE(decoder.cancel(ids[0]));
        EXPECT_TRUE(decoder.cancel(ids[3]));
        // A job can be cancelled once. The second attempt, like an id that was not handed out,
        // returns false and changes nothing.
        EXPECT_FALSE(decoder.cancel(ids[3]));
        EXPECT_FALSE(decoder.cancel(999));
        pumpAll(decoder);
        // Six jobs less the two cancelled.
        EXPECT_EQ(calls, 4);
        // Queues work that is not polled before the decoder goes out of scope. The counter lives
        // outside the block, so it can be checked after the destructor has run.
        for (int k = 0; k < 20; ++k) decoder.decode(checker, "late", count);
    }
    EXPECT_EQ(calls, 4) << "the destroyed decoder's work was dropped";
}

TEST(PictureDecoderTest, ACompletionMayThrowOrCancelALaterOne) {
    platform::PictureDecoder decoder;
    testsupport::LogCapture errors;
    // The exception below is expected, so its report is kept off the console while LogCapture
    // collects it. The switch is shared by the whole program and is turned on again after pumping.
    platform::log::setStderrEnabled(false);
    const std::vector<uint8_t> checker = readFile(kPictures + "/checker.png");
    platform::PictureDecoder::JobId later = 0;
    int laterCalls = 0, lastCalls = 0;
    decoder.decode(checker, "thrower", [&](platform::DecodedPicture&) {
        // Captured by reference and read only when this runs. By then the variable holds the id of
        // the second job, since completions wait for poll() and the polling starts after all three
        // jobs are queued.
        decoder.cancel(later);
        // The decoder must log the exception and carry on: the last job still completes in spite
        // of it.
        throw std::runtime_error("sprite failed");
    });
    later = decoder.decode(checker, "later", [&](platform::DecodedPicture&) { ++laterCalls; });
    decoder.decode(checker, "last", [&](platform::DecodedPicture&) { ++lastCalls; });
    pumpAll(decoder);
    platform::log::setStderrEnabled(true);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(lastCalls, 1);
    EXPECT_TRUE(errors.contains("sprite failed")) << errors.text();
}

}  // namespace
