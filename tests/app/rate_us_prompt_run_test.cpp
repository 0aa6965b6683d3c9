// The rating prompt's count belongs to one run of the app: every new session starts it afresh,
// whatever the run before left it at.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/game/options.h"
#include "app/game/session.h"
#include "menu/rate_us_prompt.h"
#include "platform/core/log.h"

namespace {

namespace fs = std::filesystem;

TEST(RateUsPromptRun, EachSessionStartsTheCountAgain) {
    std::string pattern = (fs::temp_directory_path() / "cc_rate_prompt_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    Options options;
    options.headless = true;
    options.dataDir = pattern;
    platform::log::setStderrEnabled(false);
    for (int run = 0; run < 2; ++run) {
        RateUsPrompt::tempCountForPromotionRateUs = -7;  // what a long earlier run leaves
        GameSession session(options);
        EXPECT_EQ(RateUsPrompt::tempCountForPromotionRateUs, RateUsPrompt::kCountAtAppStart)
            << "run " << run;
    }
    platform::log::setStderrEnabled(true);
    std::error_code ec;
    fs::remove_all(pattern, ec);
}

}  // namespace
