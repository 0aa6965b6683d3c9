#pragma once
// The game's world with an audio system on a recording backend, so that a test can count what
// played, and a builder for objects under a parent. The audio system goes after the scene's
// objects (their audio sources still reach it while they are destroyed).

#include <memory>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "tests/support/game_world_fixture.h"

namespace testsupport {

class AudibleWorldFixture : public GameWorldFixture {
protected:
    void TearDown() override {
        GameWorldFixture::TearDown();
        audio.reset();
    }

    // How often `clip` has started playing.
    int plays(const std::string& clip) const {
        int n = 0;
        for (const platform::AudioEvent& e : recording->events())
            n += e.kind == platform::AudioEvent::Kind::Play && e.clip == clip;
        return n;
    }

    platform::GameObject* child(platform::GameObject* parent, const std::string& name, bool active = true) {
        platform::GameObject* o = world->createObject(name);
        o->transform().setParent(&parent->transform(), false);
        o->setActive(active);
        return o;
    }

    platform::RecordingBackend* recording = nullptr;
    std::unique_ptr<platform::AudioSystem> audio = [this] {
        auto backend = std::make_unique<platform::RecordingBackend>(8000);
        recording = backend.get();
        return std::make_unique<platform::AudioSystem>(*world, std::move(backend));
    }();
};

}  // namespace testsupport
