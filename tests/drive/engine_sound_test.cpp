// The engine note follows the engine: pitch with its speed, silent with the engine audio off.

#include <gtest/gtest.h>

#include <memory>

#include "drive_test_support.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_backend.h"
#include "platform/packages/drive/engine_sound.h"

namespace drivetest {
namespace {

using EngineSoundTest = DriveTest;

// Puts an audio source and an engine sound on a truck and compares the source's pitch and volume
// with the controller's at idle, after 150 frames of full throttle, and once the engine audio is
// switched off.
TEST_F(EngineSoundTest, PitchRisesWithTheEngineAndTheSwitchSilencesIt) {
    platform::AudioSystem audio(*world, std::make_unique<platform::RecordingBackend>(8000));
    flatGround();
    platform::VehicleController* t = truck();
    auto* source = t->gameObject().addComponent<platform::AudioSource>();
    t->gameObject().addComponent<platform::EngineSound>();
    seconds(0.3f);
    EXPECT_TRUE(source->loop);
    const float idle = source->pitch;
    EXPECT_FLOAT_EQ(idle, t->enginePitch());
    for (int k = 0; k < 150; ++k) {
        t->SetInput(1, 0, 0, 0);
        frames(1);
    }
    EXPECT_GT(source->pitch, idle) << "revving up raises the note";
    EXPECT_GT(source->volume, 0.0f);
    t->engineAudioOff = true;
    frames(1);
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
    // The world belongs to the fixture and outlives the local audio system, so the scene's sources
    // are cleared while that system still exists.
    world->clearScene();
}

}  // namespace
}  // namespace drivetest
