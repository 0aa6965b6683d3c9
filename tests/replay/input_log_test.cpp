// The input log's text: what goes in comes back to the bit, idle stretches stay one line, and
// a broken file names its line.

#include <gtest/gtest.h>

#include <sstream>

#include "app/replay/input_log.h"
#include "platform/input/input.h"
#include "platform/input/key.h"
#include "platform/input/virtual_input.h"

namespace {

using platform::InputSource;
using platform::RawInputEvent;
using platform::VirtualInputWrite;
using replay::InputLog;
using replay::InputLogError;
using replay::InputLogFrame;

// Builds the log the text tests share. Its frames are chosen for the writer's separate cases: idle
// runs, held input, a clock jump, a changed frame time and a zero one. Other tests rely on where
// these land in the text, so adding or reordering frames here shifts the line numbers and counts
// expected below.
InputLog sampleLog() {
    InputLog log;
    log.header.build = "abc123";
    log.header.level = 7;
    log.header.series = 1;
    log.header.vehicle = 3;
    log.header.mode = "challange";
    // The largest 64-bit value, 2^64 - 1, which a reader going through a signed integer or a
    // double would not bring back.
    log.header.seed = 18446744073709551615ull;
    log.header.freshData = false;
    log.header.content = "00ff";
    // 1/60 has no exact binary form, so a rounded decimal in the file would show up as a changed
    // bit.
    const double dt = 1.0 / 60.0;
    double clock = 0;
    auto add = [&](double frameTime, std::vector<RawInputEvent> events, std::vector<VirtualInputWrite> writes) {
        // The clock is the running sum of the frame times, added in playing order, so a reader
        // repeating the same additions reaches the same double and the text needs no clock field.
        clock += frameTime;
        log.frames.push_back({frameTime, clock, std::move(events), std::move(writes)});
    };
    add(dt, {}, {});
    // One frame with many kinds of event and write at once. The floats include values with no
    // exact binary form and a very small one, and the names hold a blank, a percent sign (the
    // escape character itself) and nothing at all.
    add(dt, {{RawInputEvent::Kind::Key, static_cast<int>(platform::Key::Space), {}, 0, true, {}},
             {RawInputEvent::Kind::PointerDown, 3, {0.1f, 719.99f}, 0, true, {}},
             {RawInputEvent::Kind::PointerMove, 0, {-5.5f, 1e-8f}, 0, false, {}},
             {RawInputEvent::Kind::PointerUp, 3, {2, 3}, 0, false, {}},
             {RawInputEvent::Kind::GamepadAxis, 5, {}, -0.333333f, false, {}},
             {RawInputEvent::Kind::GamepadButton, 11, {}, 0, true, {}},
             {RawInputEvent::Kind::Acceleration, 0, {}, 0, false, {0.1f, -0.9f, 0.3f}},
             {RawInputEvent::Kind::GamepadConnected, 0, {}, 0, true, {}}},
        {{VirtualInputWrite::Kind::Axis, InputSource::Script, "Vertical", 0.7f},
         {VirtualInputWrite::Kind::Press, InputSource::OnScreen, "Hand brake", 0},
         {VirtualInputWrite::Kind::Tap, InputSource::Gamepad, "100%", 0},
         {VirtualInputWrite::Kind::Release, InputSource::OnScreen, "", 0},
         {VirtualInputWrite::Kind::ReleaseAll, InputSource::Script, "", 0}});
    // The first of these differs from the busy frame before it and gets an F line; the other 499
    // equal their predecessor and fold into "R 499".
    for (int k = 0; k < 500; ++k) add(dt, {}, {});
    // A source holding its input: the same writes frame after frame.
    for (int k = 0; k < 40; ++k) add(dt, {}, {{VirtualInputWrite::Kind::Axis, InputSource::Script, "Vertical", 1}});
    clock += 0.5;                // a clock that is not the sum of the frame times is written out
    add(0.0123456789, {}, {});  // a window's frame: its own time
    add(0.0123456789, {}, {{VirtualInputWrite::Kind::Axis, InputSource::Script, "Horizontal", -1}});
    // A frame time of zero is a legal value and must come back as zero, not as "unchanged".
    add(0, {}, {});
    return log;
}

std::string text(const InputLog& log) {
    std::ostringstream out;
    log.write(out);
    return out.str();
}

// Reads from memory; "run.log" is just the name the error messages put before the line number.
InputLog parse(const std::string& s) {
    std::istringstream in(s);
    return InputLog::parse(in, "run.log");
}

TEST(InputLog, RoundTripKeepsEveryBitAndFoldsIdleFrames) {
    const InputLog log = sampleLog();
    const std::string written = text(log);
    const InputLog back = parse(written);
    EXPECT_EQ(back.header, log.header);
    // Stops the test on a different frame count, since the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(back.frames.size(), log.frames.size());
    for (size_t k = 0; k < log.frames.size(); ++k) EXPECT_EQ(back.frames[k], log.frames[k]) << "frame " << k + 1;
    // Writing the parsed log again must give the same text, so the written form of a log does not
    // depend on whether it was recorded or read.
    EXPECT_EQ(text(back), written);
    // 505 frames: the 500 idle ones are two lines (the first differs from the frame before).
    EXPECT_NE(written.find("\nR 499\n"), std::string::npos) << written;
    // Forty equal held frames become one F line and "R 39". The next line opens with a clock field
    // because the sample's clock jumped by half a second there.
    EXPECT_NE(written.find(" va 3 Vertical 0x1p+0\nR 39\nF t"), std::string::npos) << written;
    EXPECT_LT(std::count(written.begin(), written.end(), '\n'), 22);
    EXPECT_NE(written.find("vp 0 Hand%20brake"), std::string::npos) << "names keep their blanks escaped";
}

TEST(InputLog, BrokenFilesNameTheLine) {
    const std::string good = text(sampleLog());
    // Swaps one line of a good log, counting from 1 as the error messages do, so a case can expect
    // the number it passed in. A number past the end changes nothing.
    auto replaceLine = [&](int line, const std::string& with) {
        std::istringstream in(good);
        std::string out, l;
        for (int k = 1; std::getline(in, l); ++k) out += (k == line ? with : l) + "\n";
        return out;
    };
    auto cut = [&](int lines) {
        std::istringstream in(good);
        std::string out, l;
        for (int k = 0; k < lines && std::getline(in, l); ++k) out += l + "\n";
        return out;
    };
    struct Case {
        std::string file;
        std::string mentions;
    };
    const Case cases[] = {
        {"", "run.log:1: truncated"},
        {"something else\n", "run.log:1: not a crude-courier input log"},
        {replaceLine(1, "crude-courier input log 9"), "run.log:1: input log format 9, this build reads 1"},
        {replaceLine(3, "level seven"), "run.log:3: bad level 'seven'"},
        {replaceLine(3, "series 1"), "run.log:3: expected 'level'"},
        {replaceLine(7, "seed -1"), "run.log:7: bad seed"},
        {replaceLine(9, "screen 1280"), "run.log:9: bad screen size '1280'"},
        {replaceLine(12, "F d0x1p-6 k NoSuchKey 1"), "run.log:12: unknown key 'NoSuchKey'"},
        {replaceLine(12, "R 3"), "run.log:12: repeated frames before the first frame"},
        {replaceLine(12, "F t0x1p-6"), "run.log:12: the first frame has no frame time"},
        {replaceLine(12, "F tx d0x1p-6"), "run.log:12: bad clock 'tx'"},
        {replaceLine(13, "F pd 1 2"), "run.log:13: missing pointer y"},
        {replaceLine(13, "F gb 99 1"), "run.log:13: bad pad button '99'"},
        {replaceLine(13, "F va 9 Vertical 1"), "run.log:13: bad input source '9'"},
        {replaceLine(13, "F va 0 Vertical 0x1.0000001p+0"), "run.log:13: bad axis value (not a float)"},
        {replaceLine(13, "F zz"), "run.log:13: unknown event 'zz'"},
        {replaceLine(13, "F vp 0 bad%4"), "run.log:13: bad virtual input name"},
        {replaceLine(13, "hello"), "run.log:13: expected a frame (F or R) or the end line, got 'hello'"},
        {cut(16), "run.log:17: truncated: expected a frame or the end line"},
        {good + "F 0x1p+0\n", "text after the end line"},
    };
    // Reaching the line after parse means the broken file was accepted, which is a failure too.
    // The text is searched for, not compared whole, so a message may say more than the case lists.
    for (const Case& c : cases) {
        try {
            parse(c.file);
            ADD_FAILURE() << "read without complaint; expected " << c.mentions;
        } catch (const InputLogError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    // The end line must count what the log holds.
    std::string miscounted = good;
    // Searches from the back, so the last "end " is the one replaced, along with all that follows
    // it.
    miscounted.replace(miscounted.rfind("end "), std::string::npos, "end 3\n");
    EXPECT_THROW(parse(miscounted), InputLogError);
}

TEST(InputLog, MismatchNamesWhatDiffers) {
    replay::InputLogHeader a = sampleLog().header, b = a;
    EXPECT_EQ(replay::headerMismatch(a, b), "");
    b.build = "def456";
    b.level = 8;
    const std::string why = replay::headerMismatch(a, b);
    EXPECT_NE(why.find("build abc123 recorded, def456 here"), std::string::npos) << why;
    EXPECT_NE(why.find("level 7 recorded, 8 here"), std::string::npos) << why;
    EXPECT_EQ(why.find("content"), std::string::npos) << why;
    // Starts again from equal headers, so the content is the one difference left to report.
    b = a;
    b.content = "1234";
    EXPECT_NE(replay::headerMismatch(a, b).find("content 00ff recorded, 1234 here"), std::string::npos);
}

TEST(InputLog, WriterKeepsPlayedFramesOfARunThatNeverFinished) {
    std::ostringstream out;
    {
        replay::InputLogWriter w(out, sampleLog().header);
        // Both clocks equal the sum of the frame times so far, so the expected line carries a
        // frame time, 0.5 as 0x1p-1, and no clock.
        w.frame({0.5, 0.5, {}, {}});
        w.frame({0.5, 1.0, {}, {}});
    }  // dropped without finish: a crash
    EXPECT_NE(out.str().find("F d0x1p-1\n"), std::string::npos) << out.str();
    // What was played can still be read by eye, but without the end line the parser must not pass
    // it off as a whole run.
    EXPECT_THROW(parse(out.str()), InputLogError) << "a log without its end is no full run";
}

}  // namespace
