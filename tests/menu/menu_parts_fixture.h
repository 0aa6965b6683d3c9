#pragma once
// The fixture of the level-selection, achievements and video-store tests: the game's world with
// an audio system on a recording backend and a sound manager (to count the clicks), and small
// builders for the panels' objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menu/sound_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "tests/support/audible_world_fixture.h"

namespace menutest {

class MenuPartsFixture : public testsupport::AudibleWorldFixture {
protected:
    MenuPartsFixture() {
        clickClip = std::make_unique<platform::AudioClip>(
            "click", platform::ClipSamples{8000, 1, std::vector<float>(800, 0.1f)});
        platform::GameObject* o = world->createObject("Sounds");
        o->addComponent<platform::AudioSource>()->playOnAwake = false;
        platform::GameObject* effects = child(o, "Resource");
        effects->addComponent<platform::AudioSource>()->playOnAwake = false;
        sounds = o->addComponent<SoundManager>();
        sounds->resource = effects;
        sounds->click = clickClip.get();
    }

    // Between the cases of a table: the panel objects go, the kept-alive sound manager stays.
    void resetScene() {
        world->clearScene();
        world->flushDestroyed();
    }

    int clicks() const { return plays("click"); }

    platform::Text* text(platform::GameObject* parent, const std::string& name) {
        platform::Text* t = child(parent, name)->addComponent<platform::Text>();
        t->text = "-";
        return t;
    }

    std::unique_ptr<platform::AudioClip> clickClip;
    SoundManager* sounds = nullptr;
};

}  // namespace menutest
