// Recording and replaying at the input polls: a replayed world reads, frame by frame, what the
// recorded one read, with live input shut out; recording itself changes nothing the game reads.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "app/replay/input_log.h"
#include "app/replay/input_player.h"
#include "app/replay/input_recorder.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"

namespace {

using platform::InputSource;
using platform::Key;

// Runs one fixed script of input through a small world with and without a recorder, then replays
// the log and compares what the game reads after each frame. Rig holds a world and the two input
// objects built on it; its members must stay in this order, as each is constructed from those
// above it. reads() flattens their state into one string, so whole runs compare as lists of text.
// play() applies the script's events for a frame before running that frame. Recorder and player
// are created after their Rig, and so are destroyed before it.
struct Rig {
    platform::World world;
    platform::Input input{world};
    platform::VirtualInput virtualInput{world, input};
    Rig() { virtualInput.bindKey(Key::Space, "Handbrake"); }
    // What the game reads this frame, as text to compare.
    std::string reads() const {
        std::ostringstream s;
        s << virtualInput.axis("Horizontal") << ' ' << virtualInput.axis("Vertical") << ' '
          << virtualInput.buttonHeld("Handbrake") << virtualInput.buttonDown("Handbrake") << virtualInput.buttonUp("Handbrake")
          << ' ' << virtualInput.buttonHeld("Nitro") << virtualInput.buttonDown("Nitro") << virtualInput.buttonUp("Nitro")
          << ' ' << input.keyDown(Key::W) << input.key(Key::W) << ' ' << input.gamepadConnected() << ' '
          << input.acceleration().x << ' ' << input.gamepadAxis(platform::GamepadAxis::LeftX);
        for (const platform::Pointer& p : input.pointers())
            s << " p" << p.id << ':' << p.position.x << ',' << p.position.y << p.held << p.pressed << p.released;
        // With the clock in the text, a replay that reads the right input at the wrong time fails
        // too.
        s << " clock " << world.clock().realtime;
        return s.str();
    }
};

// Input of every kind, some of it between frames, some of a frame's length of its own.
const std::function<void(Rig&, int)> kScript = [](Rig& r, int frame) {
    switch (frame) {
        case 1: r.input.keyEvent(Key::W, true); break;
        case 3: r.virtualInput.setAxis(InputSource::Script, "Horizontal", 0.25f); break;
        case 4:
            r.virtualInput.tapButton(InputSource::Script, "Nitro");
            r.input.pointerEvent(2, {100, 200}, true);
            break;
        case 5: r.input.pointerMove(2, {110, 190}); break;
        case 6:
            r.input.pointerEvent(2, {111, 191}, false);
            r.input.keyEvent(Key::Space, true);
            break;
        case 7:
            r.input.keyEvent(Key::Space, false);
            r.input.setGamepadConnected(true);
            r.input.gamepadAxisEvent(platform::GamepadAxis::LeftX, -0.8f);
            r.input.setAcceleration({0.3f, -0.9f, 0});
            break;
        case 8:
            // Pressed and released before the same frame runs, so the state at the frame's end
            // alone would not show that anything happened.
            r.virtualInput.pressButton(InputSource::OnScreen, "Nitro");
            r.virtualInput.releaseButton(InputSource::OnScreen, "Nitro");
            break;
        case 10: r.virtualInput.releaseAll(InputSource::Script); break;
        case 11: r.input.keyEvent(Key::W, false); break;
        default: break;
    }
};

// The last scripted event is at frame 11, which leaves three quiet frames to show that nothing
// lingers or ends early.
constexpr int kFrames = 14;

// Frames 3, 6, 9 and 12 last 0.02 s and the others 1/60 s, so a player that assumed a constant
// step would drift off the recorded clock.
double frameTime(int frame) { return frame % 3 == 0 ? 0.02 : 1.0 / 60.0; }

std::vector<std::string> play(Rig& r, bool scripted) {
    std::vector<std::string> out;
    for (int f = 1; f <= kFrames; ++f) {
        if (scripted) kScript(r, f);
        r.world.runFrame(frameTime(f));
        out.push_back(r.reads());
    }
    return out;
}

replay::InputLogHeader header() {
    replay::InputLogHeader h;
    h.build = "test";
    h.content = "test";
    return h;
}

TEST(InputHook, ReplayReadsWhatTheRecordedRunRead) {
    Rig plain;
    const std::vector<std::string> unrecorded = play(plain, true);

    std::stringstream log;
    std::vector<std::string> recorded;
    {
        Rig r;
        replay::InputRecorder recorder(r.world, r.input, r.virtualInput, log, header());
        recorded = play(r, true);
        // Finished by hand so that the frame count can be checked while the recorder still exists.
        recorder.finish();
        EXPECT_EQ(recorder.frames(), kFrames);
    }
    EXPECT_EQ(recorded, unrecorded) << "recording changes nothing the game reads";

    replay::InputLog parsed = replay::InputLog::parse(log, "log");
    ASSERT_EQ(parsed.frames.size(), static_cast<size_t>(kFrames)) << log.str();
    Rig r;
    replay::InputPlayer player(r.world, r.input, r.virtualInput, std::move(parsed));
    std::vector<std::string> replayed;
    // The player decides when to stop, so a replay of too few or too many frames gives a list of
    // another length and fails the final comparison.
    for (int f = 1; !player.done(); ++f) {
        // Live input is shut out: only the log speaks.
        r.input.keyEvent(Key::Q, true);
        // The script never sets Vertical itself, and reads() prints it, so a leak of this value
        // would show in the comparison.
        r.virtualInput.setAxis(InputSource::OnScreen, "Vertical", -1);
        r.input.setAcceleration({0.9f, 0, 0});
        r.world.runFrame(player.nextFrameTime());
        replayed.push_back(r.reads());
        // Q isn't among the keys that reads() prints, so it needs a check of its own.
        EXPECT_FALSE(r.input.key(Key::Q)) << "frame " << f;
    }
    EXPECT_EQ(player.outOfStep(), "");
    EXPECT_EQ(replayed, recorded);
}

TEST(InputHook, AFrameOfAnotherTimeIsOutOfStep) {
    std::stringstream log;
    {
        Rig r;
        replay::InputRecorder recorder(r.world, r.input, r.virtualInput, log, header());
        play(r, true);
    }  // the recorder finishes the log when it goes
    Rig r;
    replay::InputPlayer player(r.world, r.input, r.virtualInput, replay::InputLog::parse(log, "log"));
    // The first frame runs with its logged time and must raise no complaint, which ties the one
    // below to the changed time alone.
    r.world.runFrame(player.nextFrameTime());
    EXPECT_EQ(player.outOfStep(), "");
    // Frame 2 was recorded at 1/60 s, so running it for 0.5 s puts the clock off the log.
    r.world.runFrame(0.5);
    EXPECT_NE(player.outOfStep().find("frame 2: clock"), std::string::npos) << player.outOfStep();
}

}  // namespace
