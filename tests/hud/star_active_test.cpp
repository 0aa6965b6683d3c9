// The star toggle: hidden half a second after its panel opens, shown again when it closes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/star_active.h"
#include "tests/hud/hud_results_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using HudTest = hudtest::HudFixture;

// Puts the toggle on an inactive panel, so Star is assigned before activation starts the delay.
// The star is then sampled at 0.45 and 0.55 seconds, just either side of the half second.
TEST_F(HudTest, StarHidesHalfASecondAfterThePanelOpensAndShowsWhenItCloses) {
    platform::GameObject* panel = world->createObject("Panel");
    panel->setActive(false);
    auto* toggle = panel->addComponent<StarActive>();
    toggle->Star = world->createObject("Star");
    testsupport::LogCapture infos{testsupport::LogCapture::Keep::Info};
    panel->setActive(true);
    seconds(0.45);
    EXPECT_TRUE(toggle->Star->activeSelf());
    seconds(0.1);
    EXPECT_FALSE(toggle->Star->activeSelf());
    panel->setActive(false);
    EXPECT_TRUE(toggle->Star->activeSelf());
    std::vector<std::string> toggles;
    // Unrelated info lines are skipped, so the check is exactly one hide line followed by one show
    // line, trailing spaces included.
    for (const std::string& line : infos)
        if (line == "DeActive " || line == "Active ") toggles.push_back(line);
    EXPECT_EQ(toggles, (std::vector<std::string>{"DeActive ", "Active "})) << infos.text();
}

}  // namespace
