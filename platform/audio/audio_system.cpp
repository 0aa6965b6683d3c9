/*
 * Keeps one Voice per sound and mirrors each into the backend. Sources start, stop, pause and seek
 * voices directly; sync() then compares every voice with its source, drops those whose source or
 * clip is gone and sends changed parameters. pollInput() syncs before moving positions on by the
 * frame's time, and endFrame() syncs again and flushes. A voice's `sent` holds the parameters last
 * handed to the backend, and both the change test and the position arithmetic rely on it.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {

namespace {
// Instances form a chain: each remembers in previous_ the system it displaced, so destroying the
// newest brings the earlier one back.
AudioSystem* g_current = nullptr;

bool operator==(const VoiceParams& a, const VoiceParams& b) {
    return a.gain == b.gain && a.pitch == b.pitch && a.loop == b.loop && a.paused == b.paused;
}
}  // namespace

const char* toString(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Play: return "play";
        case AudioEvent::Kind::OneShot: return "one-shot";
        case AudioEvent::Kind::Stop: return "stop";
        case AudioEvent::Kind::Pause: return "pause";
        case AudioEvent::Kind::UnPause: return "unpause";
    }
    return "?";
}

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()),
      previous_(g_current) {
    g_current = this;
    world_.addSubsystem(this);
    // sentMaster_ begins at -1, outside the 0 to 1 volume range, so this first sync always sends
    // the master level.
    sync();
    backend_->flush();
}

AudioSystem::~AudioSystem() {
    world_.removeSubsystem(this);
    if (g_current == this) g_current = previous_;
}

AudioSystem& AudioSystem::current() {
    if (!g_current) throw std::logic_error("no audio system is running");
    return *g_current;
}

AudioSystem* AudioSystem::currentOrNull() { return g_current; }

// ---------------------------------------------------------------- voices

VoiceParams AudioSystem::paramsFor(const AudioSource& source, const Voice& voice) const {
    VoiceParams p;
    // A muted voice gets gain 0 but is not paused, so its position moves on. Otherwise volume 0.5
    // with a one-shot scale of 0.5 gives 0.25.
    p.gain = source.mute ? 0.0f : static_cast<float>(source.volume) * voice.volumeScale;
    p.pitch = source.effectivePitch();
    p.loop = !voice.oneShot && source.loop;
    p.paused = voice.paused || voice.held;
    return p;
}

// Events report the gain and pitch in `sent`, so callers update that before noting, and note a
// stop before erasing the voice.
void AudioSystem::note(AudioEvent::Kind kind, const Voice& voice, const AudioSource* source) {
    AudioEvent e;
    e.kind = kind;
    e.clip = voice.clipName;
    e.volume = voice.sent.gain;
    e.pitch = voice.sent.pitch;
    e.time = world_.clock().realtime;
    e.frame = world_.clock().frameCount;
    e.source = source ? describeObject(source) : std::string();
    backend_->note(e);
}

void AudioSystem::start(AudioSource& source, AudioClip& clip, bool oneShot, float volumeScale) {
    // A master volume set just before is heard from the sound's first sample.
    syncMaster();
    if (voices_.size() >= kMaxVoices) {
        if (!warnedFull_)
            log::error("audio: more than " + std::to_string(kMaxVoices) + " sounds at once; '" + clip.name() +
                       "' and any more are dropped");
        warnedFull_ = true;
        return;
    }
    Voice& v = voices_.emplace_back();
    v.id = nextVoice_++;
    // Id 0 is skipped when the counter wraps.
    if (nextVoice_ == 0) nextVoice_ = 1;
    v.source = source.id();
    // A one-shot keeps no clip reference, so swapping the source's clip does not end it in sync().
    if (!oneShot) v.clip = &clip;
    v.clipName = clip.name();
    // 22050 frames at 44100 last 0.5 seconds; the floor of 1 avoids dividing by zero.
    v.length = static_cast<double>(clip.sampleFrames()) / std::max(clip.frequency(), 1);
    v.oneShot = oneShot;
    v.volumeScale = volumeScale;
    v.held = appPaused_;
    v.sent = paramsFor(source, v);
    backend_->start(v.id, clip.samples(), v.sent, 0.0);
    note(oneShot ? AudioEvent::Kind::OneShot : AudioEvent::Kind::Play, v, &source);
}

void AudioSystem::play(AudioSource& source, AudioClip& clip) {
    // Stopping first keeps at most one own-clip voice per source, which time() counts on when it
    // returns the first match.
    stop(source, true);
    start(source, clip, false, 1.0f);
}

void AudioSystem::playOneShot(AudioSource& source, AudioClip& clip, float volumeScale) {
    start(source, clip, true, volumeScale);
}

void AudioSystem::stop(AudioSource& source, bool clipOnly) {
    for (size_t k = 0; k < voices_.size();) {
        Voice& v = voices_[k];
        if (v.source == source.id() && (!clipOnly || !v.oneShot)) {
            backend_->stop(v.id);
            note(AudioEvent::Kind::Stop, v, &source);
            // Erasing moves the next voice into slot k, so k stays put.
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            ++k;
        }
    }
}

void AudioSystem::pause(AudioSource& source, bool paused) {
    for (Voice& v : voices_) {
        // Voices already in the wanted state are skipped, so a repeated Pause() sends no second
        // event.
        if (v.source != source.id() || v.paused == paused) continue;
        v.paused = paused;
        v.sent = paramsFor(source, v);
        backend_->update(v.id, v.sent);
        note(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::UnPause, v, &source);
    }
}

void AudioSystem::applicationPause(bool paused) {
    appPaused_ = paused;
    for (Voice& v : voices_) {
        if (v.held == paused) continue;
        v.held = paused;
        if (v.paused) continue;  // the game's own pause: nothing changes for this sound
        auto* source = dynamic_cast<AudioSource*>(ObjectTable::lookup(v.source));
        if (source) v.sent = paramsFor(*source, v);
        // If the source is gone, the last sent parameters stay and only the pause flag changes.
        v.sent.paused = paused;
        backend_->update(v.id, v.sent);
        note(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::UnPause, v, source);
    }
    // Held frames end no frame: send the change now.
    backend_->flush();
}

bool AudioSystem::isPlaying(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (v.source == source.id() && !v.paused) return true;
    return false;
}

double AudioSystem::time(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (v.source == source.id() && !v.oneShot) return v.position;
    return 0.0;
}

void AudioSystem::seek(AudioSource& source, double seconds) {
    for (Voice& v : voices_) {
        if (v.source != source.id() || v.oneShot) continue;
        v.position = std::clamp(seconds, 0.0, v.length);
        backend_->seek(v.id, v.position);
    }
}

void AudioSystem::stopAll() {
    for (const Voice& v : voices_) {
        backend_->stop(v.id);
        note(AudioEvent::Kind::Stop, v, dynamic_cast<AudioSource*>(ObjectTable::lookup(v.source)));
    }
    voices_.clear();
}

// ---------------------------------------------------------------- the frame

void AudioSystem::syncMaster() {
    const float master = AudioListener::volume;
    if (master != sentMaster_ || AudioListener::pause != sentHalted_) {
        sentMaster_ = master;
        sentHalted_ = AudioListener::pause;
        backend_->setMaster(sentMaster_, sentHalted_);
    }
}

void AudioSystem::sync() {
    syncMaster();
    for (size_t k = 0; k < voices_.size();) {
        Voice& v = voices_[k];
        // Voices hold only the source's id, so a destroyed source shows up as a failed lookup
        // instead of a stale pointer.
        auto* source = dynamic_cast<AudioSource*>(ObjectTable::lookup(v.source));
        // A source that went away without being disabled, or whose clip was swapped or freed.
        if (!source || !source->isActiveAndEnabled() ||
            (!v.oneShot && (!v.clip || source->clip.get() != v.clip.get()))) {
            backend_->stop(v.id);
            note(AudioEvent::Kind::Stop, v, source);
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        const VoiceParams p = paramsFor(*source, v);
        if (!(p == v.sent)) {
            v.sent = p;
            backend_->update(v.id, p);
        }
        ++k;
    }
}

void AudioSystem::advance(double seconds) {
    // Positions follow the halt state last sent to the backend, not the listener's current flag.
    if (sentHalted_ || seconds <= 0) return;
    for (size_t k = 0; k < voices_.size();) {
        Voice& v = voices_[k];
        if (!v.paused && !v.held) {
            // Positions count clip seconds: 0.02 seconds at pitch 2 moves this one by 0.04.
            v.position += seconds * v.sent.pitch;
            if (v.position >= v.length) {
                // An empty clip ends even when looping, since fmod by a zero length gives NaN.
                if (!v.sent.loop || v.length <= 0) {
                    // Finished: the mixer ends it on its own.
                    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(k));
                    continue;
                }
                // Carries the overshoot into the next round: with length 2, 2.3 becomes 0.3.
                v.position = std::fmod(v.position, v.length);
            }
        }
        ++k;
    }
}

void AudioSystem::pollInput() {
    // The time since the last frame passed with what the last frame left playing.
    sync();
    const double seconds = world_.clock().unscaledDeltaTime;
    advance(seconds);
    backend_->advance(seconds);
}

void AudioSystem::endFrame() {
    // Picks up what game code changed during the frame, so the flush sends it in the same frame.
    sync();
    backend_->flush();
}

}  // namespace platform
