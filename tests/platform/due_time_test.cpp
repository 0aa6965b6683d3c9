// Due times: scaled waits, real-time waits, delayed calls and delayed destruction end on the
// frame their time falls on, at any frame rate and time scale, and repeating routines keep
// their period.

#include <gtest/gtest.h>

#include <cmath>

#include "core_test_support.h"
#include "platform/core/time.h"

namespace coretest {
namespace {

using platform::Ref;
using platform::Routine;

class Waiter : public platform::Component {
public:
    bool done = false;
    std::vector<int64_t> marks;  // frame counts of the beeps of repeat()
};

Routine scaledWait(Waiter* w, float seconds) {
    co_await platform::WaitForSeconds{seconds};
    w->done = true;
}

Routine realWait(Waiter* w, float seconds) {
    co_await platform::WaitForRealSeconds{seconds};
    w->done = true;
}

// A reversing beeper's loop: a short wait, a beep, a long wait, then the loop again as a new
// routine.
Routine repeat(Waiter* w, float first, float second) {
    co_await platform::WaitForSeconds{first};
    w->marks.push_back(platform::Time::frameCount());
    co_await platform::WaitForSeconds{second};
    w->startRoutine(repeat(w, first, second));
}

enum class Kind { ScaledWait, RealWait, DelayedCall, DelayedDestroy };

const char* name(Kind k) {
    switch (k) {
        case Kind::ScaledWait: return "scaled wait";
        case Kind::RealWait: return "real wait";
        case Kind::DelayedCall: return "delayed call";
        case Kind::DelayedDestroy: return "delayed destruction";
    }
    return "?";
}

class DueTimeTest : public WorldTest {
protected:
    // A fresh world that has run `warmUp` frames, so the clock has summed some frame times.
    void freshWorld(double fps, float timeScale, int warmUp = 7) {
        world.reset();
        world = std::make_unique<platform::World>();
        journal().clear();
        frames(warmUp, 1 / fps);
        world->setTimeScale(timeScale);
    }
    // Starts one timed thing between frames; returns whether it is over.
    std::function<bool()> begin(Kind kind, float seconds) {
        platform::GameObject* o = recorderObject("O");
        auto* w = o->addComponent<Waiter>();
        auto* recorder = o->getComponent<Recorder>();
        switch (kind) {
            case Kind::ScaledWait: w->startRoutine(scaledWait(w, seconds)); break;
            case Kind::RealWait: w->startRoutine(realWait(w, seconds)); break;
            case Kind::DelayedCall: recorder->invoke("Bump", seconds); break;
            case Kind::DelayedDestroy: world->destroy(o, seconds); break;
        }
        Ref<platform::GameObject> ref(o);
        return [=] { return kind == Kind::DelayedDestroy ? !ref : kind == Kind::DelayedCall ? recorder->counter > 0 : w->done; };
    }
    // Frames run until `over` holds (at most `limit`).
    int framesUntil(const std::function<bool()>& over, double fps, int limit) {
        for (int n = 1; n <= limit; ++n) {
            frame(1 / fps);
            if (over()) return n;
        }
        return -1;
    }
};

TEST_F(DueTimeTest, EachEndsOnTheFrameItsTimeFallsOn) {
    struct Case {
        float seconds;
        double fps;
        int frame;  // the frame it ends in, counted from the first frame after it began
    };
    const Case cases[] = {
        {0.1f, 60, 6},   {0.5f, 60, 30},  {2.0f, 60, 120}, {1.1f, 60, 66},   {7.7f, 60, 462},
        {45.0f, 60, 2700}, {0.1f, 30, 3}, {0.7f, 30, 21},  {0.02f, 50, 1},   {0.3f, 50, 15},
        {0.1f, 120, 12}, {0.25f, 144, 36}, {1 / 3.0f, 60, 20},
        // A part frame ends on the next whole one; nothing ends before the next frame.
        {0.105f, 60, 7}, {0.0999f, 60, 6}, {0.01f, 60, 1}, {0, 60, 1},
    };
    for (Kind kind : {Kind::ScaledWait, Kind::RealWait, Kind::DelayedCall, Kind::DelayedDestroy})
        for (const Case& c : cases) {
            freshWorld(c.fps, 1);
            const auto over = begin(kind, c.seconds);
            EXPECT_EQ(framesUntil(over, c.fps, c.frame + 5), c.frame)
                << name(kind) << " of " << c.seconds << " s at " << c.fps << " fps";
        }
}

TEST_F(DueTimeTest, ScaledTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    struct Case {
        float scale;
        float seconds;
        int scaledFrame;  // scaled waits, delayed calls and delayed destruction
        int realFrame;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 60, 30}, {2.0f, 0.5f, 15, 30}, {0.25f, 0.1f, 24, 6}, {1.5f, 1.0f, 40, 60},
    };
    for (const Case& c : cases)
        for (Kind kind : {Kind::ScaledWait, Kind::RealWait, Kind::DelayedCall, Kind::DelayedDestroy}) {
            freshWorld(60, c.scale);
            const auto over = begin(kind, c.seconds);
            const int expected = kind == Kind::RealWait ? c.realFrame : c.scaledFrame;
            EXPECT_EQ(framesUntil(over, 60, expected + 5), expected)
                << name(kind) << " of " << c.seconds << " s at time scale " << c.scale;
        }
}

TEST_F(DueTimeTest, ATimeScaleChangeOnTheWayKeepsTheRestExact) {
    for (Kind kind : {Kind::ScaledWait, Kind::DelayedCall, Kind::DelayedDestroy}) {
        freshWorld(60, 1);
        const auto over = begin(kind, 1.0f);
        frames(30);  // half of it at full speed
        world->setTimeScale(0);
        frames(200);
        ASSERT_FALSE(over()) << name(kind) << " ran while time stood still";
        world->setTimeScale(0.5f);
        // The other half takes 60 frames at half speed.
        EXPECT_EQ(framesUntil(over, 60, 70), 60) << name(kind);
    }
}

TEST_F(DueTimeTest, ARepeatingRoutineKeepsItsPeriodOverManyCycles) {
    for (double fps : {60.0, 50.0, 30.0, 120.0}) {
        freshWorld(fps, 1);
        auto* w = recorderObject("Beeper")->addComponent<Waiter>();
        const int64_t began = platform::Time::frameCount();
        w->startRoutine(repeat(w, 0.1f, 1.0f));
        const int cycles = 100;
        frames(static_cast<int>(std::lround(cycles * 1.1 * fps)), 1 / fps);
        ASSERT_EQ(w->marks.size(), static_cast<size_t>(cycles)) << fps << " fps";
        const auto first = std::lround(0.1 * fps), period = std::lround(1.1 * fps);
        for (int k = 0; k < cycles; ++k)
            ASSERT_EQ(w->marks[k] - began, first + k * period - 1) << "beep " << k << " at " << fps << " fps";
    }
}

}  // namespace
}  // namespace coretest
