// Easing curves and the tween components: playing, pausing, reversing, styles, delay and time.

#include <cmath>

#include "packages_test_support.h"
#include "platform/packages/tween/easing.h"
#include "platform/packages/tween/rotation_tween.h"
#include "platform/packages/tween/ui_tween.h"

namespace packagetest {
namespace {

using platform::EaseType;
using platform::RotationTween;
using platform::TweenStyle;
using platform::UITween;

// Checks easing curves first as plain functions, then through the components that use them. The
// curve tests compare ease() with a table of midpoints and with its mirrored partner. The
// component tests build a tween on an inactive object, activate it, run frames and read back its
// factor, its pose and a count of finish events. A call of frames(n) advances n steps of 0.125 s,
// so a one-second tween moves an eighth of its way per frame and the expected values are multiples
// of 1/8.
struct EaseCase {
    const char* name;
    EaseType type;
    float atHalf;
};

// GoogleTest finds this overload by the argument's type and prints the name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class TweenEasingTest : public testing::TestWithParam<EaseCase> {};

TEST_P(TweenEasingTest, StartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    const EaseCase& c = GetParam();
    // The ends are compared exactly, without a tolerance: a finished tween has to land on its
    // target value, not close to it.
    EXPECT_EQ(platform::ease(c.type, 0.0f), 0.0f);
    EXPECT_EQ(platform::ease(c.type, 1.0f), 1.0f);
    EXPECT_NEAR(platform::ease(c.type, 0.5f), c.atHalf, 1e-5f);
    EXPECT_EQ(platform::ease(c.type, -2.0f), 0.0f) << "progress is clamped";
    EXPECT_EQ(platform::ease(c.type, 3.0f), 1.0f);
}

// The sine of 45 degrees, which is where the sine curves stand at half time. It is defined above
// the table because the table's initialisers read it, and objects in one source file are
// initialised from top to bottom.
const float kSqrtHalf = std::sqrt(0.5f);

// Each In value and its Out value add up to 1, for example 0.234375 + 0.765625 for the bounce
// curves, and each InOut curve passes through 0.5. A new curve needs its row here to be tested.
const EaseCase kEases[] = {
    {"Linear", EaseType::Linear, 0.5f},
    {"InQuad", EaseType::InQuad, 0.25f},
    {"OutQuad", EaseType::OutQuad, 0.75f},
    {"InOutQuad", EaseType::InOutQuad, 0.5f},
    {"InCubic", EaseType::InCubic, 0.125f},
    {"OutCubic", EaseType::OutCubic, 0.875f},
    {"InOutCubic", EaseType::InOutCubic, 0.5f},
    {"InSine", EaseType::InSine, 1 - kSqrtHalf},
    {"OutSine", EaseType::OutSine, kSqrtHalf},
    {"InOutSine", EaseType::InOutSine, 0.5f},
    {"InBack", EaseType::InBack, -0.0876975f},   // dips below the start
    {"OutBack", EaseType::OutBack, 1.0876975f},  // overshoots the end
    {"InOutBack", EaseType::InOutBack, 0.5f},
    {"InElastic", EaseType::InElastic, -0.015625f},
    {"OutElastic", EaseType::OutElastic, 1.015625f},
    {"InOutElastic", EaseType::InOutElastic, 0.5f},
    {"InBounce", EaseType::InBounce, 0.234375f},
    {"OutBounce", EaseType::OutBounce, 0.765625f},
    {"InOutBounce", EaseType::InOutBounce, 0.5f},
};

// The names become part of the test names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Curves, TweenEasingTest, testing::ValuesIn(kEases),
                         [](const testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

// An Out curve is its In curve turned half a circle about the middle: out(t) = 1 - in(1 - t). For
// the quadratic pair at t = 0.25 that is 1 - 0.75 * 0.75 = 0.4375. The samples run from 0.05 to
// about 0.95; the two ends are covered by the table test.
TEST(TweenEasingShapeTest, EachOutCurveMirrorsItsInCurve) {
    const std::pair<EaseType, EaseType> pairs[] = {{EaseType::InQuad, EaseType::OutQuad},
                                                   {EaseType::InCubic, EaseType::OutCubic},
                                                   {EaseType::InSine, EaseType::OutSine},
                                                   {EaseType::InBack, EaseType::OutBack},
                                                   {EaseType::InElastic, EaseType::OutElastic},
                                                   {EaseType::InBounce, EaseType::OutBounce}};
    for (auto [in, out] : pairs)
        for (float t = 0.05f; t < 1.0f; t += 0.1f)
            EXPECT_NEAR(platform::ease(out, t), 1 - platform::ease(in, 1 - t), 1e-4f)
                << "curve " << static_cast<int>(out) << " at " << t;
}

// ---------------------------------------------------------------- the tween components

class TweenTest : public PackageTest {
protected:
    // A quarter turn about Y over 1 s, linear, set up before it is enabled.
    RotationTween* turner(bool playOnEnable = true) {
        GameObject* o = world->createObject("Turner");
        // Adding the component to an active object would enable it at once, before from, to,
        // duration and playOnEnable have their values. Activating at the end lets the first enable
        // see the finished setup.
        o->setActive(false);
        auto* t = o->addComponent<RotationTween>();
        t->from = {0, 0, 0};
        t->to = {0, 90, 0};
        t->duration = 1;
        t->playOnEnable = playOnEnable;
        t->onFinished.addListener([this](const platform::Value&) { ++finished; });
        o->setActive(true);
        return t;
    }
    // Reads the rotation the tween has written to the transform, not its factor, so a factor that
    // never reaches the object is noticed. A forward vector of (1, 0, 0) gives atan2(1, 0), which
    // is 90 degrees.
    static float yaw(const RotationTween* t) {
        // Forward turns towards +X as yaw grows: the angle from +Z, in degrees.
        const Vec3 f = t->transform().forward();
        return std::atan2(f.x, f.z) * platform::kRad2Deg;
    }
    // Counts calls of onFinished, so that a second, unwanted finish shows up as well as a missing
    // one.
    int finished = 0;
};

TEST_F(TweenTest, PlaysForwardToTheEndAndFinishesOnce) {
    RotationTween* t = turner();
    EXPECT_TRUE(t->isPlaying()) << "plays when first enabled";
    frames(4);
    EXPECT_NEAR(yaw(t), 45, 1e-3f);
    EXPECT_EQ(finished, 0);
    frames(4);
    EXPECT_NEAR(yaw(t), 90, 1e-3f);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(finished, 1);
    // Time goes on after the end: the tween must neither report again nor move past its target.
    frames(4);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(yaw(t), 90, 1e-3f);
}

TEST_F(TweenTest, EasingShapesTheProgress) {
    RotationTween* t = turner();
    t->easing = EaseType::InQuad;
    frames(4);
    // Half the time gives 0.5 * 0.5 = 0.25 of the way, and a quarter of 90 degrees is 22.5. The
    // easing was changed after the tween had started, so it has to be read while playing.
    EXPECT_NEAR(yaw(t), 22.5f, 1e-3f);
}

TEST_F(TweenTest, PauseHoldsItAndResumeGoesOnFromThere) {
    RotationTween* t = turner();
    frames(2);
    t->Pause();
    EXPECT_FALSE(t->isPlaying());
    EXPECT_TRUE(t->isPaused());
    // If paused time were counted, these six frames would bring the tween to its end. Instead the
    // two frames after Resume take it from 0.25 to 0.5.
    frames(6);
    EXPECT_NEAR(yaw(t), 22.5f, 1e-3f);
    t->Resume();
    frames(2);
    EXPECT_NEAR(yaw(t), 45, 1e-3f);
    t->Resume();  // not paused: nothing changes
    EXPECT_TRUE(t->isPlaying());
}

TEST_F(TweenTest, PlayReverseGoesBackAndFinishesAtTheBeginning) {
    RotationTween* t = turner();
    frames(8);
    ASSERT_EQ(finished, 1);
    // Reverse playback starts from where the tween stands, here the end: two frames back leave
    // 0.75 * 90 = 67.5 degrees, and six more reach 0. Arriving there counts as a second finish.
    t->PlayReverse();
    EXPECT_TRUE(t->isPlaying());
    frames(2);
    EXPECT_NEAR(yaw(t), 67.5f, 1e-3f);
    frames(6);
    EXPECT_NEAR(yaw(t), 0, 1e-3f);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, ResetToBeginningPutsItBackAtTheStartOfItsDirection) {
    RotationTween* t = turner();
    frames(6);
    t->ResetToBeginning();
    // Factor and rotation are checked with no frame in between, so the reset has to write the pose
    // itself.
    EXPECT_EQ(t->factor(), 0.0f);
    EXPECT_NEAR(yaw(t), 0, 1e-3f);
    EXPECT_TRUE(t->isPlaying()) << "resetting does not stop it";
    frames(2);
    EXPECT_NEAR(yaw(t), 22.5f, 1e-3f);

    t->PlayReverse();
    t->ResetToBeginning();  // in reverse the beginning is the end
    EXPECT_EQ(t->factor(), 1.0f);
    EXPECT_NEAR(yaw(t), 90, 1e-3f);
}

// One row of the style table: how many frames to run, then the factor and the direction expected,
// 1 for forward and -1 for backward.
struct StyleCase {
    const char* name;
    TweenStyle style;
    int frames;
    float factor;
    int direction;
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface only adds the parameter. TestWithParam would bring in a second testing::Test
// base beside the one TweenTest already has.
class TweenStyleTest : public TweenTest, public testing::WithParamInterface<StyleCase> {};

TEST_P(TweenStyleTest, CarriesOnPastTheEndAsItsStyleSays) {
    const StyleCase& c = GetParam();
    RotationTween* t = turner();
    t->style = c.style;
    frames(c.frames);
    EXPECT_NEAR(t->factor(), c.factor, 1e-5f);
    EXPECT_EQ(t->direction(), c.direction);
    EXPECT_EQ(finished, 0) << "only a tween played once finishes";
    EXPECT_TRUE(t->isPlaying());
}

// Ten frames are 1.25 laps: a loop starts over and stands at 0.25, while a ping-pong has turned
// and come back to 0.75. After exactly one lap the loop still shows 1, not 0, so the end pose is
// seen. Eighteen frames are 2.25 laps, which puts the ping-pong at 0.25 on its second way out.
INSTANTIATE_TEST_SUITE_P(Styles, TweenStyleTest,
                         testing::Values(StyleCase{"LoopSecondLap", TweenStyle::Loop, 10, 0.25f, 1},
                                         StyleCase{"LoopAtTheEnd", TweenStyle::Loop, 8, 1.0f, 1},
                                         StyleCase{"PingPongOnTheWayBack", TweenStyle::PingPong, 10, 0.75f, -1},
                                         StyleCase{"PingPongOutAgain", TweenStyle::PingPong, 18, 0.25f, 1}),
                         [](const testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, PingPongTurnsRoundWithinAFrame) {
    RotationTween* t = turner();
    t->style = TweenStyle::PingPong;
    // One step longer than the whole duration: the 0.25 left over has to be spent on the way back,
    // giving 0.75, instead of being lost at the end.
    t->advance(1.25f);
    EXPECT_NEAR(t->factor(), 0.75f, 1e-5f);
    EXPECT_NEAR(yaw(t), 67.5f, 1e-3f);
}

TEST_F(TweenTest, DelayWaitsBeforeTheTweenMoves) {
    // Not played on enable, so the delay is in place before PlayForward starts the clock.
    RotationTween* t = turner(false);
    t->delay = 0.5f;
    t->PlayForward();
    frames(3);
    EXPECT_EQ(t->factor(), 0.0f);
    frames(3);  // 0.75 s: 0.25 s past the delay
    EXPECT_NEAR(t->factor(), 0.25f, 1e-5f);
    t->ResetToBeginning();  // arms the delay again
    // Four frames use up exactly the 0.5 s delay and leave nothing for the movement; the fifth
    // frame gives the first 0.125.
    frames(4);
    EXPECT_EQ(t->factor(), 0.0f);
    frames(1);
    EXPECT_NEAR(t->factor(), 0.125f, 1e-5f);
}

TEST_F(TweenTest, WaitsForPlayForwardWhenItDoesNotPlayOnEnable) {
    RotationTween* t = turner(false);
    frames(4);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(t->factor(), 0.0f);
    t->PlayForward();
    frames(4);
    EXPECT_NEAR(t->factor(), 0.5f, 1e-5f);
}

struct TimeCase {
    const char* name;
    bool ignoreTimeScale;
    float factorAfterHalfASecond;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class TweenTimeScaleTest : public TweenTest, public testing::WithParamInterface<TimeCase> {};

TEST_P(TweenTimeScaleTest, AtTimeScaleZeroOnlyAnUnscaledTweenMoves) {
    RotationTween* t = turner();
    t->ignoreTimeScale = GetParam().ignoreTimeScale;
    world->setTimeScale(0);
    // The frames still pass half a second of unscaled time. Only the tween that ignores the time
    // scale gets to use it.
    frames(4);
    EXPECT_NEAR(t->factor(), GetParam().factorAfterHalfASecond, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, TweenTimeScaleTest,
                         testing::Values(TimeCase{"Scaled", false, 0.0f}, TimeCase{"IgnoresTimeScale", true, 0.5f}),
                         [](const testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, ADisabledTweenDoesNotAdvanceAndGoesOnWhenEnabled) {
    RotationTween* t = turner();
    frames(2);
    t->setEnabled(false);
    frames(4);
    EXPECT_NEAR(t->factor(), 0.25f, 1e-5f);
    t->setEnabled(true);
    // This tween has playOnEnable set, yet it keeps its factor of 0.25. A restart here would leave
    // it at 0.25 after the next two frames, not at 0.5.
    EXPECT_TRUE(t->isPlaying()) << "enabling again does not restart it";
    frames(2);
    EXPECT_NEAR(t->factor(), 0.5f, 1e-5f);
}

TEST_F(TweenTest, UITweenMovesAndScalesOnlyWhatItIsToldTo) {
    GameObject* o = world->createObject("Panel");
    o->setActive(false);
    auto* t = o->addComponent<UITween>();
    t->fromPosition = {0, -100, 0};
    t->toPosition = {0, 0, 0};
    t->tweenScale = true;
    t->fromScale = {0.5f, 0.5f, 1};
    t->toScale = {1, 1, 1};
    t->duration = 0.5f;
    o->setActive(true);
    // Two frames are 0.25 s, half of this shorter duration, so both position and scale are midway.
    frames(2);
    EXPECT_TRUE(near(o->transform().localPosition(), {0, -50, 0}));
    EXPECT_TRUE(near(o->transform().localScale(), {0.75f, 0.75f, 1}));

    // With position switched off, the value set by hand must survive. One frame back is a quarter
    // of the duration, so the factor falls from 0.5 to 0.25 and the scale to 0.5 + 0.25 * 0.5 =
    // 0.625.
    t->tweenPosition = false;
    o->transform().setLocalPosition({7, 7, 7});
    t->PlayReverse();
    frames(1);
    EXPECT_TRUE(near(o->transform().localPosition(), {7, 7, 7}));
    EXPECT_TRUE(near(o->transform().localScale(), {0.625f, 0.625f, 1}));
}

TEST_F(TweenTest, TheControlsAreOperationsOfEveryTweenType) {
    RotationTween* t = turner(false);
    for (const char* type : {"RotationTween", "UITween"}) {
        const platform::TypeInfo* info = platform::registry().find(type);
        ASSERT_NE(info, nullptr) << type;
        for (const char* op : {"PlayForward", "PlayReverse", "Pause", "Resume", "ResetToBeginning"})
            EXPECT_NE(info->findOp(op, 0), nullptr) << type << "." << op;
    }
    // Looks the operation up by name and calls it on the component. The tween was left idle by
    // turner(false), so only this call can have started it.
    platform::registry().find("RotationTween")->findOp("PlayForward", 0)->call(t, {});
    EXPECT_TRUE(t->isPlaying());
}

}  // namespace
}  // namespace packagetest
