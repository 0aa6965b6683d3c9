/*
 * Mixes the playing voices into interleaved stereo floats. apply() turns commands into voice and
 * master state, and render() then sums the voices through mixVoice(), applies the master gain and
 * clamps the result. Commands set only gain targets on running voices, and rendering steps toward
 * them frame by frame. Voices that end leave the list through retire(), which records their ids in
 * retired_.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A gain change takes this long, so volume changes, stops and pauses do not click.
constexpr double kRampSeconds = 0.005;

// Lands exactly on `aim`, so a ramp always takes the same number of frames.
float approach(float value, float aim, float step) {
    // The small slack absorbs rounding, which could otherwise leave a tiny remainder and cost one
    // more frame.
    if (std::fabs(aim - value) <= step * 1.001f) return aim;
    return value < aim ? value + step : value - step;
}

}  // namespace

Mixer::Mixer(int sampleRate, size_t maxVoices) : maxVoices_(maxVoices) {
    voices_.reserve(maxVoices);
    // The audio thread must never allocate: every voice can retire before the list is read.
    retired_.reserve(maxVoices + 1);
    setSampleRate(sampleRate);
}

void Mixer::setSampleRate(int rate) {
    rate_ = std::max(rate, 1);
    // At 48000 Hz a full ramp is 240 frames, so the step is 1/240; at very low rates the step is
    // capped at 1.
    rampStep_ = static_cast<float>(1.0 / std::max(1.0, kRampSeconds * rate_));
}

Mixer::Voice* Mixer::find(uint32_t id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void Mixer::apply(const MixCommand& c) {
    switch (c.kind) {
        case MixCommand::Kind::Start: {
            if (!c.clip || c.clip->frames() == 0 || c.clip->rate <= 0 || voices_.size() >= maxVoices_) {
                // A start that cannot play retires its id at once, as a finished voice would.
                retired_.push_back(c.voice);
                return;
            }
            Voice v;
            v.id = c.voice;
            v.clip = c.clip;
            v.position = std::clamp(c.position * c.clip->rate, 0.0, static_cast<double>(c.clip->frames()));
            v.pitch = c.params.pitch;
            v.target = c.params.gain;
            v.paused = c.params.paused;
            // Starting at the target keeps the attack of the sound; a voice started paused begins
            // at 0 and ramps up when resumed.
            v.gain = v.paused ? 0.0f : v.target;
            v.loop = c.params.loop;
            voices_.push_back(v);
            return;
        }
        case MixCommand::Kind::Update:
            if (Voice* v = find(c.voice)) {
                v->target = c.params.gain;
                v->pitch = c.params.pitch;
                v->loop = c.params.loop;
                v->paused = c.params.paused;
            }
            return;
        case MixCommand::Kind::Seek:
            if (Voice* v = find(c.voice))
                v->position = std::clamp(c.position * v->clip->rate, 0.0, static_cast<double>(v->clip->frames()));
            return;
        case MixCommand::Kind::Stop:
            // Only marks the voice: mixVoice() fades it out and then reports it finished.
            if (Voice* v = find(c.voice)) v->stopping = true;
            return;
        case MixCommand::Kind::Master:
            masterTarget_ = c.master;
            halted_ = c.halted;
            // With nothing playing there is nothing to click: take the new level at once.
            if (voices_.empty()) master_ = halted_ ? 0.0f : masterTarget_;
            return;
    }
}

bool Mixer::mixVoice(Voice& v, float* out, int frames) {
    const ClipSamples& clip = *v.clip;
    const int64_t length = clip.frames();
    const float* d = clip.data.data();
    const bool stereo = clip.channels == 2;
    // Clip frames per output frame: a 44100 Hz clip at pitch 2 into 48000 Hz output gives 1.8375.
    const double step = static_cast<double>(clip.rate) * v.pitch / rate_;
    const float aim = v.paused || v.stopping ? 0.0f : v.target;
    for (int i = 0; i < frames; ++i) {
        // True once a fade-out is done. A voice that is merely silent passes both inner tests, so
        // its position keeps moving.
        if (v.gain == aim && aim == 0.0f) {
            if (v.stopping) return false;
            if (v.paused) return true;  // holds its place until unpaused
        }
        const int64_t i0 = static_cast<int64_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i0));
        // After the last frame, a loop blends into the first one, and any other clip blends toward
        // silence.
        const int64_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : -1);
        float left, right;
        if (stereo) {
            const float l0 = d[2 * i0], r0 = d[2 * i0 + 1];
            const float l1 = i1 >= 0 ? d[2 * i1] : 0.0f, r1 = i1 >= 0 ? d[2 * i1 + 1] : 0.0f;
            left = l0 + (l1 - l0) * frac;
            right = r0 + (r1 - r0) * frac;
        } else {
            const float s0 = d[i0];
            const float s1 = i1 >= 0 ? d[i1] : 0.0f;
            left = right = s0 + (s1 - s0) * frac;
        }
        out[2 * i] += left * v.gain;
        out[2 * i + 1] += right * v.gain;
        v.gain = approach(v.gain, aim, rampStep_);
        v.position += step;
        if (v.position >= static_cast<double>(length)) {
            if (!v.loop) return false;
            v.position = std::fmod(v.position, static_cast<double>(length));
        }
    }
    return true;
}

void Mixer::retire(size_t index) {
    retired_.push_back(voices_[index].id);
    // Filling the gap with the last voice avoids shifting the rest, but puts an unmixed voice at
    // this index, so render() visits it again.
    voices_[index] = voices_.back();
    voices_.pop_back();
}

void Mixer::render(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    // Halting fades out first, then everything holds its place.
    int live = frames;
    // With master_ at 0.5 and a step of 1/240 this gives 120 frames; the small subtraction keeps
    // rounding from making it 121. Once master_ is 0 no frames are live, and positions stand
    // still.
    if (halted_) live = std::min(frames, static_cast<int>(std::ceil(master_ / rampStep_ - 0.001f)));
    if (live <= 0) return;
    for (size_t k = 0; k < voices_.size();) {
        if (mixVoice(voices_[k], out, live))
            ++k;
        else
            retire(k);
    }
    const float aim = halted_ ? 0.0f : masterTarget_;
    for (int i = 0; i < live; ++i) {
        for (int c = 0; c < kChannels; ++c) {
            float& s = out[kChannels * i + c];
            s = std::clamp(s * master_, -1.0f, 1.0f);
        }
        master_ = approach(master_, aim, rampStep_);
    }
}

}  // namespace platform
