// App services: which addresses open and how the opener is started; quit; quality levels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/system/application.h"

namespace {

using platform::Application;

// Application keeps its opener, quality listener and quit request in static state, so the fixture
// puts a recorder in place of the real opener and resets all three afterwards. No test starts a
// program: what would have been run lands in the opened list as an argument vector, and the tests
// compare that.
class ApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        platform::log::setStderrEnabled(false);
        Application::setOpener([this](const std::vector<std::string>& argv) {
            opened.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
        // The opener captures this fixture and the listener a test's local vector. Left in place,
        // either would be called through a dead address by a later test.
        Application::setOpener(nullptr);
        Application::setQualityListener(nullptr);
        Application::clearQuitRequest();
        platform::log::setStderrEnabled(true);
    }
    std::vector<std::vector<std::string>> opened;
};

TEST_F(ApplicationTest, OnlyWebAndStoreAddressesOpen) {
    struct Case {
        const char* address;
        bool opens;
    };
    // The scheme is matched without regard to case and needs both slashes and something after
    // them. A space or a newline anywhere refuses the whole address, as does text with no scheme,
    // which xdg-open could take for an option.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.orvanta.crudecourier", true},
        {"http://orvanta.example/privacy", true},
        {"HTTPS://orvanta.example", true},
        {"market://details?id=com.orvanta.other", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https:orvanta.example", false},
        {"https://", false},
        {"https://orvanta.example/a b", false},
        {"https://orvanta.example/\n--flag", false},
        {"--help", false},
        {"", false},
        {"$(reboot)", false},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of one below belongs to this address alone.
        opened.clear();
        EXPECT_EQ(Application::OpenURL(c.address), c.opens) << c.address;
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1u) << c.address;
            EXPECT_EQ(opened[0], (std::vector<std::string>{"xdg-open", c.address})) << "one argument, no shell";
        } else {
            EXPECT_TRUE(opened.empty()) << c.address;
        }
    }
}

TEST_F(ApplicationTest, QuitIsARequestTheLoopReads) {
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ApplicationTest, QualityLevelsAreClampedAndReachTheListener) {
    std::vector<int> heard;
    Application::setQualityListener([&](int level) { heard.push_back(level); });
    Application::SetQualityLevel(5);
    Application::SetQualityLevel(9);
    Application::SetQualityLevel(-3);
    Application::SetQualityLevel(2);
    ASSERT_GE(heard.size(), 4u);
    // Levels run from 0 to 5, so 9 is heard as 5 and -3 as 0. Only the last four calls are
    // compared, which leaves room for a call made when the listener is set.
    EXPECT_EQ(std::vector<int>(heard.end() - 4, heard.end()), (std::vector<int>{5, 5, 0, 2}));
    EXPECT_EQ(Application::qualityLevel(), 2);
}

}  // namespace
