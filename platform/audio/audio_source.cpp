/*
 * Turns calls on a source into requests to the current audio system, which owns the voices; the
 * source itself keeps only settings. Play() and PlayOneShot() check the system, the enabled state
 * and the clip before passing a request on, while the queries fall back to false or 0 without a
 * system. The enable, disable and destroy hooks go through the same Play() and Stop(), so they
 * follow the same rules.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace platform {

namespace {

// Sources without a running audio system (tools, tests of other modules) play nothing.
AudioSystem* system() { return AudioSystem::currentOrNull(); }

}  // namespace

float AudioSource::effectivePitch() const {
    // NaN would slip through the clamp, so non-finite values are replaced by 1 first. An infinite
    // pitch therefore plays at the normal rate, not at kMaxPitch, while -2 becomes 0.01.
    if (!std::isfinite(pitch)) return 1.0f;
    return std::clamp(pitch, kMinPitch, kMaxPitch);
}

void AudioSource::Play() {
    AudioSystem* s = system();
    if (!s) return;
    if (!isActiveAndEnabled()) {
        log::info("cannot play " + describeObject(this) + ": the source is disabled or its object inactive");
        return;
    }
    AudioClip* c = clip.get();
    if (!c) {
        // With no clip to play, the source's own voice is still cut; its one-shots go on.
        s->stop(*this, true);
        return;
    }
    s->play(*this, *c);
}

void AudioSource::Stop() {
    if (AudioSystem* s = system()) s->stop(*this, false);
}

void AudioSource::Pause() {
    if (AudioSystem* s = system()) s->pause(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* s = system()) s->pause(*this, false);
}

void AudioSource::PlayOneShot(AudioClip* oneShot) { PlayOneShot(oneShot, 1.0f); }

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    AudioSystem* s = system();
    if (!s) return;
    // A missing clip is an error even on a disabled source, because this check comes first.
    if (!oneShot) {
        log::error("PlayOneShot on " + describeObject(this) + ": no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        log::info("cannot play " + describeObject(this) + ": the source is disabled or its object inactive");
        return;
    }
    // Negative or non-finite scales become silence, but there is no upper limit: 2 doubles the
    // source's volume.
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    s->playOneShot(*this, *oneShot, scale);
}

// Setting the same clip again leaves it playing. The comparison must come before the assignment,
// which would otherwise hide the change.
void AudioSource::setClip(AudioClip* newClip) {
    // The audio system notices the change and stops the old clip at the next sync; stopping
    // here makes isPlaying read false at once.
    if (newClip != clip.get())
        if (AudioSystem* s = system()) s->stop(*this, true);
    clip = newClip;
}

bool AudioSource::isPlaying() const {
    const AudioSystem* s = system();
    return s && s->isPlaying(*this);
}

float AudioSource::time() const {
    const AudioSystem* s = system();
    return s ? static_cast<float>(s->time(*this)) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    if (AudioSystem* s = system()) s->seek(*this, std::isfinite(seconds) ? seconds : 0.0);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::onDisable() { Stop(); }

void AudioSource::onDestroy() { Stop(); }

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .property<bool>("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
        .property<float>(
            "time", [](const AudioSource& s) { return s.time(); },
            [](AudioSource& s, const float& t) { s.setTime(t); })
        .op("Play", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop)
        .op("Pause", &AudioSource::Pause)
        .op("UnPause", &AudioSource::UnPause)
        .op<void(AudioClip*)>("PlayOneShot", &AudioSource::PlayOneShot)
        .op<void(AudioClip*, float)>("PlayOneShot", &AudioSource::PlayOneShot)
        .op("setClip", &AudioSource::setClip);
}

}  // namespace platform
