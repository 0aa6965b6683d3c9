// A game session's frames move downloads and picture decodes on, headless as in a window: its
// world has an HttpClient with the content's limits and a PictureDecoder installed.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game/options.h"
#include "app/game/session.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/http_client.h"
#include "platform/render/picture_decoder.h"

namespace {

namespace fs = std::filesystem;

TEST(SessionNetwork, TheSessionsFramesCompleteRequestsAndDecodes) {
    std::string pattern = (fs::temp_directory_path() / "cc_session_net_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    Options options;
    options.headless = true;
    options.dataDir = pattern;
    platform::log::setStderrEnabled(false);
    {
        GameSession session(options);
        platform::net::HttpClient* http = platform::net::HttpClient::of(session.world());
        platform::PictureDecoder* decoder = platform::PictureDecoder::of(session.world());
        ASSERT_TRUE(http);
        ASSERT_TRUE(decoder);
        const platform::net::HttpSettings shipped =
            platform::net::HttpSettings::loadOrDefaults(fs::path(CC_CONTENT_DIR) / "settings" / "net.json");
        EXPECT_EQ(http->settings().bytesPerPoll, shipped.bytesPerPoll);
        EXPECT_EQ(http->settings().totalTimeoutMs, shipped.totalTimeoutMs);

        // Neither needs the network: a refused address, and bytes that are no picture.
        std::string httpError, decodeError;
        http->get("file:///etc/hostname", [&](platform::net::HttpResult& r) { httpError = r.error; });
        decoder->decode(std::vector<uint8_t>{'n', 'o'}, "icon",
                        [&](platform::DecodedPicture& p) { decodeError = p.error; });
        for (int k = 0; k < 100000 && (httpError.empty() || decodeError.empty()); ++k)
            session.world().runFrame(1.0 / 60);
        EXPECT_NE(httpError.find("refused"), std::string::npos) << httpError;
        EXPECT_NE(decodeError.find("not a PNG or JPEG picture"), std::string::npos) << decodeError;
    }
    platform::log::setStderrEnabled(true);
    std::error_code ec;
    fs::remove_all(pattern, ec);
}

}  // namespace
