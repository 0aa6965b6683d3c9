// An icon's way from the server to a texture, in a world whose frames drive both the download
// and the decode: a picture arrives as a texture of its size; a body that is no picture ends
// as an error, with no texture.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/http_client.h"
#include "platform/render/picture.h"
#include "platform/render/picture_decoder.h"
#include "platform/render/texture.h"
#include "tests/support/local_http_server.h"

namespace {

namespace net = platform::net;

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct IconOutcome {
    bool done = false;
    std::string error;
    std::unique_ptr<platform::Texture> texture;
    std::vector<uint8_t> bytes;  // as downloaded, for the cache file
};

class IconDownloadTest : public testing::Test {
protected:
    IconDownloadTest() { platform::log::setStderrEnabled(false); }
    ~IconDownloadTest() override { platform::log::setStderrEnabled(true); }

    // Download, then decode; each step completes in a later frame.
    void fetchIcon(const std::string& url, IconOutcome& out) {
        http.get(url, [this, &out](net::HttpResult& r) {
            if (!r.ok()) {
                out.error = r.error;
                out.done = true;
                return;
            }
            out.bytes = r.body;
            decoder.decode(std::move(r.body), "icon", [&out](platform::DecodedPicture& p) {
                out.error = p.error;
                out.texture = std::move(p.texture);
                out.done = true;
            });
        });
    }
    // Frames until the icon is done; the guard only keeps a broken worker from hanging the test.
    int framesUntil(const IconOutcome& out) {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int frames = 0;
        for (; !out.done && std::chrono::steady_clock::now() < guard; ++frames) {
            world.runFrame(1.0 / 60);
            if (out.done) break;
            if (http.pending() > 0)
                http.waitForActivity(10);
            else
                std::this_thread::yield();  // the decoder's worker is at it
        }
        return frames;
    }

    testsupport::LocalHttpServer server;
    platform::World world;
    net::HttpClient& http = net::HttpClient::install(world);
    platform::PictureDecoder& decoder = platform::PictureDecoder::install(world);
};

TEST_F(IconDownloadTest, APictureBecomesATextureOfItsSizeAndANonPictureAnError) {
    const std::vector<uint8_t> png = readFile(CC_PICTURE_DIR "/checker.png");
    const std::vector<uint8_t> jpeg = readFile(CC_PICTURE_DIR "/photo.jpg");
    ASSERT_FALSE(png.empty());
    server.bytes("/icon.png", png, "image/png");
    server.bytes("/icon.jpg", jpeg, "image/jpeg");
    server.text("/icon-page.png", "<html>not found</html>", "text/html");
    server.bytes("/truncated.png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2), "image/png");
    ASSERT_TRUE(server.start());

    for (const auto& [path, bytes] : {std::pair{"/icon.png", &png}, {"/icon.jpg", &jpeg}}) {
        IconOutcome icon;
        fetchIcon(server.url(path), icon);
        EXPECT_GE(framesUntil(icon), 2) << "download and decode each finish in a frame of their own";
        ASSERT_TRUE(icon.texture) << path << ": " << icon.error;
        int w = 0, h = 0;
        std::string error;
        ASSERT_TRUE(platform::readPictureSize(*bytes, w, h, error));
        EXPECT_EQ(icon.texture->width(), w);
        EXPECT_EQ(icon.texture->height(), h);
        EXPECT_EQ(icon.texture->levelCount(), 1) << "no mipmaps unless asked";
        EXPECT_EQ(icon.bytes, *bytes) << "the bytes to cache, unchanged";
    }

    for (const auto& [path, why] :
         {std::pair{"/icon-page.png", "not a PNG or JPEG picture"}, {"/truncated.png", "cannot decode the PNG"}}) {
        IconOutcome icon;
        fetchIcon(server.url(path), icon);
        framesUntil(icon);
        ASSERT_TRUE(icon.done) << path;
        EXPECT_FALSE(icon.texture) << path;
        EXPECT_NE(icon.error.find(why), std::string::npos) << path << ": " << icon.error;
    }
}

}  // namespace
