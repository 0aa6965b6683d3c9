// The free-revive typewriter: types on real time (also at time scale 0), one tick per letter,
// and ends by respawning and hiding its panel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/text_type_writer.h"
#include "tests/hud/hud_results_fixture.h"

namespace {

using platform::GameObject;

// Runs the typewriter frame by frame and checks the shown text, the ticks and how much real time
// passes. makePanel builds an inactive panel with its text, audio source and tick clip; typeOut
// then activates it and steps frames until it hides itself. Both work through the shared panel
// pointer, so makePanel has to run first, and a test that builds several panels resets the scene
// between them.
class TextTypeWriterTest : public hudtest::HudFixture {
protected:
    TextTypeWriter* makePanel(const std::string& message, bool animate = true) {
        makeLevel(0, 0);
        panel = world->createObject("FreeRevivePanel");
        // Inactive while the fields are filled in, so the sequence cannot start before a test
        // activates the panel.
        panel->setActive(false);
        auto* writer = panel->addComponent<TextTypeWriter>();
        quietSource(panel);
        writer->ticksound = clip("tick");
        writer->objectiveText = text(panel, "Message");
        writer->objectiveText->text = message;
        writer->isTextAnimation = animate;
        // Button and the writer's own object are the same panel here, so hiding either one ends
        // the wait in typeOut.
        writer->Button = panel;
        return writer;
    }
    // Opens the panel with the game frozen right after, as the revive flow does, and runs
    // until the panel hides itself; the real seconds that took.
    double typeOut(TextTypeWriter* writer, std::vector<std::string>* typed = nullptr) {
        // Frozen before opening, so the scale of 1 checked below must come from the activation
        // itself.
        world->setTimeScale(0);
        const double start = realNow();
        panel->setActive(true);
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1) << "typing lets the game run";
        // With the scale back at 0, waits on scaled time would not end, so reaching the end shows
        // that they run on real time.
        world->setTimeScale(0);
        runUntil([&] {
            // A text is recorded only when it differs from the last one, so the frames between two
            // letters add nothing. The first text is kept even when empty, because the list itself
            // starts empty.
            if (typed && (typed->empty() || typed->back() != writer->objectiveText->text))
                typed->push_back(writer->objectiveText->text);
            return !panel->activeSelf();
        });
        return realNow() - start;
    }
    GameObject* panel = nullptr;
};

TEST_F(TextTypeWriterTest, FortyLettersTakeAtLeastTheirRealTimeAtTimeScaleZero) {
    const std::string message = "Careful! The tanker tips on steep slopes";
    ASSERT_EQ(message.size(), 40u);
    TextTypeWriter* writer = makePanel(message);
    std::vector<std::string> typed;
    const double took = typeOut(writer, &typed);
    // 0.5 before the first letter, 40 x 0.025, 1 before the respawn and 0.5 after it.
    EXPECT_GE(took + 1e-9, 3.0);
    // At 60 frames a second the letters may cost 80 extra frames, about 1.33 s, so the limit lies
    // near 4.53 s.
    EXPECT_LT(took, 3.0 + 40 * 2 * frameTime + 0.2) << "each wait lasts a frame or two at 60 frames a second";
    EXPECT_EQ(writer->objectiveText->text, message);
    EXPECT_EQ(oneShots("tick"), 40);
    ASSERT_EQ(typed.size(), 41u) << "emptied, then a letter at a time";
    EXPECT_EQ(typed[0], "");
    // Index 0 holds the emptied text, so index k must hold the first k letters.
    for (size_t k = 1; k < typed.size(); ++k) EXPECT_EQ(typed[k], message.substr(0, k));
}

TEST_F(TextTypeWriterTest, FirstLetterComesHalfASecondAfterThePanelOpens) {
    TextTypeWriter* writer = makePanel("Go");
    world->setTimeScale(0);
    panel->setActive(true);
    world->setTimeScale(0);
    EXPECT_EQ(writer->objectiveText->text, "");
    const double first = realSecondsUntil([&] { return !writer->objectiveText->text.empty(); });
    EXPECT_GE(first + 1e-9, 0.5);
    EXPECT_LE(first, 0.5 + 2 * frameTime);
    EXPECT_EQ(writer->objectiveText->text, "G");
    // Measured from the frame that showed the first letter, so the opening half second is not part
    // of it.
    const double second = realSecondsUntil([&] { return writer->objectiveText->text == "Go"; });
    EXPECT_GE(second + 1e-9, 0.025);
    EXPECT_LE(second, 0.025 + 2 * frameTime);
}

TEST_F(TextTypeWriterTest, MessagesOfEveryLength) {
    struct Case {
        std::string message;
        int ticks;
    };
    const Case cases[] = {
        {"", 0},        // still waits, respawns and hides the panel
        {"Go!", 3},
        {"Ça va ü", 7},  // letters, not bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Drops the ticks of the previous case, so each count starts from zero.
        recording->clearEvents();
        TextTypeWriter* writer = makePanel(c.message);
        const double took = typeOut(writer);
        EXPECT_FALSE(panel->activeSelf());
        // The fixed waits add up to 2 s. The accented message has seven letters in nine UTF-8
        // bytes, so it needs at least 2.175 s and seven ticks.
        EXPECT_GE(took + 1e-9, 2.0 + 0.025 * c.ticks);
        EXPECT_EQ(writer->objectiveText->text, c.message);
        EXPECT_EQ(oneShots("tick"), c.ticks);
        resetScene();
    }
}

TEST_F(TextTypeWriterTest, ShowingThePanelAgainTypesTheSameMessageAgain) {
    TextTypeWriter* writer = makePanel("Again");
    typeOut(writer);
    recording->clearEvents();
    std::vector<std::string> typed;
    typeOut(writer, &typed);
    EXPECT_EQ(typed.front(), "");
    EXPECT_EQ(writer->objectiveText->text, "Again");
    EXPECT_EQ(oneShots("tick"), 5);
}

TEST_F(TextTypeWriterTest, WithoutTheAnimationFlagNothingHappens) {
    TextTypeWriter* writer = makePanel("Not typed", false);
    world->setTimeScale(0);
    panel->setActive(true);
    // Well past the roughly 2.2 s that typing these nine letters would need.
    seconds(5);
    EXPECT_EQ(writer->objectiveText->text, "Not typed");
    EXPECT_TRUE(panel->activeSelf()) << "no respawn, the panel stays";
    EXPECT_EQ(oneShots("tick"), 0);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0);
}

TEST_F(TextTypeWriterTest, HidingThePanelStopsTheSequence) {
    TextTypeWriter* writer = makePanel("A long message to type");
    panel->setActive(true);
    // Lands in the middle of typing: the first letter comes at 0.5 s and the other 21 need at
    // least 0.525 s more.
    seconds(0.7);
    panel->setActive(false);
    const std::string partial = writer->objectiveText->text;
    const int ticks = oneShots("tick");
    seconds(3);
    EXPECT_EQ(writer->objectiveText->text, partial);
    EXPECT_EQ(oneShots("tick"), ticks);
}

}  // namespace
