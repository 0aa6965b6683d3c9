#pragma once
// The fixture of the results, revive and tutorial tests: the game's world with an audio system
// on a recording backend (to count the ticks and coin sounds), a level controller with its
// clock and current level, and small builders for the panels' pieces.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/counter_up.h"
#include "level/level_manger.h"
#include "level/level_properties.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "tests/support/audible_world_fixture.h"

namespace hudtest {

class HudFixture : public testsupport::AudibleWorldFixture {
protected:
    HudFixture() { world->setTimeScale(1); }

    // Between the cases of a table: the objects go, the audio system and the clock stay.
    void resetScene() {
        world->clearScene();
        world->flushDestroyed();
        world->setTimeScale(1);
    }

    // A level controller holding `picked` coins of this attempt, a level paying `reward`, and a
    // clock that reads `time`.
    // The controller and its clock on an inactive holder: only the fields the panels read, and
    // a clock standing at `seconds` (its third group `hundredths`).
    LevelManger* makeLevel(int picked, int reward, float seconds = 83, float hundredths = 45) {
        platform::GameObject* o = world->createObject("Level");
        o->setActive(false);
        auto* props = world->createObject("LevelGroup")->addComponent<LevelProperties>();
        props->Reward = reward;
        clock = o->addComponent<CounterUp>();
        clock->secondsCount = seconds;
        clock->MiliSecondCount = hundredths;
        auto* level = o->addComponent<LevelManger>();
        level->CurrentLevelProperties = props;
        level->coinsCounter = picked;
        level->counterUp = clock;
        LevelManger::instance = level;
        return level;
    }

    platform::Text* text(platform::GameObject* parent, const std::string& name, bool active = true) {
        return child(parent, name, active)->addComponent<platform::Text>();
    }
    platform::AudioSource* quietSource(platform::GameObject* o) {
        auto* s = o->addComponent<platform::AudioSource>();
        s->playOnAwake = false;
        return s;
    }
    platform::AudioClip* clip(const std::string& name) {
        clips.push_back(std::make_unique<platform::AudioClip>(name, platform::ClipSamples{8000, 1, std::vector<float>(8000, 0.1f)}));
        return clips.back().get();
    }
    // The real seconds until `done` holds (checked after each frame); -1 when it never does.
    template <class F>
    double realSecondsUntil(F done, double limit = 30) {
        const double start = realNow();
        return runUntil(done, limit) ? realNow() - start : -1;
    }
    // One-shots of `clipName` so far.
    int oneShots(const std::string& clipName) const {
        int n = 0;
        for (const platform::AudioEvent& e : recording->events())
            n += e.kind == platform::AudioEvent::Kind::OneShot && e.clip == clipName;
        return n;
    }
    int stops() const {
        int n = 0;
        for (const platform::AudioEvent& e : recording->events()) n += e.kind == platform::AudioEvent::Kind::Stop;
        return n;
    }
    double realNow() const { return platform::Time::unscaledTimeAsDouble(); }
    // Frames until `done` holds, at most `limit` seconds of them; whether it came.
    template <class F>
    bool runUntil(F done, double limit = 30) {
        for (double t = 0; t < limit; t += frameTime) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    std::vector<std::unique_ptr<platform::AudioClip>> clips;
    CounterUp* clock = nullptr;
};

}  // namespace hudtest
