/*
 * Turns songs written as note names on a beat grid into buffers of samples. steps() parses the
 * tokens into timed notes with noteNumber(), playNote() hands a note to the function for its
 * instrument, and render() adds the result to the mix at its start time. An instrument returns a
 * buffer that runs past the held time, so tails overlap the notes that follow. Noise seeds are
 * passed in from render(), so the same song gives the same samples.
 */
#include "sequencer.h"

#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace synth {

int noteNumber(const std::string& name) {
    // Semitones above C, since the octave number changes at C and not at A.
    static const int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) throw std::invalid_argument("bad note '" + name + "'");
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') throw std::invalid_argument("bad note '" + name + "'");
    int n = kSemitones[letter - 'A'];
    size_t i = 1;
    // Starts after the letter, so a leading "b" is the note B and a later one is a flat. Several
    // signs add up.
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i) n += name[i] == '#' ? 1 : -1;
    if (i >= name.size()) throw std::invalid_argument("bad note '" + name + "'");
    const int octave = std::stoi(name.substr(i));
    // "Bb5" is 11 - 1 = 10, plus 6 * 12, which makes 82.
    return (octave + 1) * 12 + n;
}

// Whatever the token, time moves on by one step. With steps of 0.5, "C5 - . E5" gives C5 at beat 0
// for one beat and E5 at 1.5 for half a beat.
std::vector<Note> steps(const std::string& tokens, double stepBeats, double startBeat, double velocity,
                        int hitNote) {
    std::vector<Note> out;
    std::istringstream in(tokens);
    std::string t;
    double beat = startBeat;
    bool holding = false;
    while (in >> t) {
        if (t == "-") {
            // After a rest, a hit or at the start there is no note to lengthen; the check also
            // keeps back() off an empty list.
            if (holding) out.back().beats += stepBeats;
        } else if (t == ".") {
            holding = false;
        } else if (t == "x") {
            out.push_back({beat, stepBeats, static_cast<double>(hitNote), velocity});
            holding = false;
        } else {
            out.push_back({beat, stepBeats, static_cast<double>(noteNumber(t)), velocity});
            holding = true;
        }
        beat += stepBeats;
    }
    return out;
}

void append(std::vector<Note>& into, const std::vector<Note>& more) { into.insert(into.end(), more.begin(), more.end()); }

namespace {

using Shape = Oscillator::Shape;

// Rounded up with one sample to spare, so the requested time always fits.
Buffer sized(double seconds, int rate) { return Buffer(static_cast<size_t>(std::ceil(seconds * rate)) + 1, 0.0); }

Buffer lead(double hz, double held, double vel, int rate) {
    const Adsr env{0.01, 0.15, 0.7, 0.08};
    Buffer b = sized(env.length(held), rate);
    Oscillator pulse(Shape::Square, rate, 0.3), saw(Shape::Saw, rate);
    StateVariable filter(rate, 0.9);
    Oscillator vibrato(Shape::Sine, rate);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Vibrato is absent for the first 0.2 s and reaches its full 0.2 semitones at 0.5 s, so
        // short notes stay steady.
        const double depth = clamp((t - 0.2) / 0.3, 0.0, 1.0) * 0.2;  // semitones, growing on long notes
        // Dividing semitones by 12 gives octaves, which exp2() turns into a frequency ratio.
        const double f = hz * exp2(depth * vibrato.next(5.5) / 12.0);
        const double a = env.at(t, held);
        // The envelope opens the filter as well, up to 4000 Hz at full level, so the tone dulls as
        // it gets quieter.
        filter.setCutoff(1800 + 2200 * a);
        filter.process(0.7 * pulse.next(f) + 0.3 * saw.next(f * 1.003));
        b[i] = filter.low() * a * vel;
    }
    return b;
}

Buffer pluck(double hz, double held, double vel, int rate) {
    // With a sustain of 0 the note dies away by itself, even while it is held.
    const Adsr env{0.002, 0.22, 0.0, 0.08};
    Buffer b = sized(env.length(held) + 0.3, rate);
    Oscillator saw(Shape::Saw, rate), saw2(Shape::Saw, rate);
    // Offsets the second saw so that the two do not jump together on the first sample.
    saw2.setPhase(0.37);
    StateVariable filter(rate, 1.2);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The cutoff falls from 4000 Hz towards 500 with its own short time constant, so the
        // bright edge goes before the note does.
        filter.setCutoff(500 + 3500 * expE(-t / 0.07));
        filter.process(0.5 * saw.next(hz) + 0.5 * saw2.next(hz * 1.005));
        b[i] = filter.low() * env.at(t, held) * vel;
    }
    return b;
}

Buffer bass(double hz, double held, double vel, int rate) {
    const Adsr env{0.004, 0.18, 0.7, 0.04};
    Buffer b = sized(env.length(held), rate);
    Oscillator tri(Shape::Triangle, rate), sq(Shape::Square, rate), sub(Shape::Sine, rate);
    StateVariable filter(rate, 0.8);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double a = env.at(t, held);
        filter.setCutoff(300 + 900 * a);
        filter.process(0.6 * tri.next(hz) + 0.4 * sq.next(hz));
        // The sine an octave down joins after the filter, so the moving cutoff does not touch it.
        b[i] = (filter.low() + 0.35 * sub.next(hz * 0.5)) * a * vel;
    }
    return b;
}

Buffer pad(double hz, double held, double vel, int rate) {
    // The release of 0.35 s adds a tail of 7 * 0.35 = 2.45 s, long enough for a chord to blend
    // into the next.
    const Adsr env{0.25, 0.8, 0.8, 0.35};
    Buffer b = sized(env.length(held), rate);
    Oscillator a(Shape::Saw, rate), c(Shape::Saw, rate), d(Shape::Triangle, rate);
    c.setPhase(0.5);
    StateVariable filter(rate, 0.7);
    filter.setCutoff(1300);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The two saws sit 0.4% below and above the pitch and drift against each other, which
        // thickens the sound.
        filter.process(0.4 * a.next(hz * 0.996) + 0.4 * c.next(hz * 1.004) + 0.4 * d.next(hz * 2));
        b[i] = filter.low() * env.at(t, held) * vel;
    }
    return b;
}

Buffer bell(double hz, double held, double vel, int rate) {
    // The held time sets the length of the buffer alone; the decays below do not depend on it.
    Buffer b = sized(held + 0.9, rate);
    Oscillator p1(Shape::Sine, rate), p2(Shape::Sine, rate), p3(Shape::Sine, rate);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double attack = clamp(t / 0.003, 0.0, 1.0);
        // Higher partials fade sooner, so the strike is bright and the ring nearly pure. The third
        // is slightly off a whole multiple, which gives a metallic edge.
        b[i] = attack * vel *
               (p1.next(hz) * expE(-t / 0.45) + 0.45 * p2.next(hz * 2.0) * expE(-t / 0.2) +
                0.25 * p3.next(hz * 3.01) * expE(-t / 0.08));
    }
    return b;
}

Buffer kick(double vel, int rate) {
    Buffer b = sized(0.45, rate);
    Oscillator body(Shape::Sine, rate);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch drops from 165 Hz towards 45, and the drop is what makes a sine sound like a
        // struck drum.
        const double f = 45 + 120 * expE(-t / 0.03);
        const double click = t < 0.003 ? 0.4 * (1 - t / 0.003) : 0.0;
        b[i] = vel * (softClip(1.6 * body.next(f)) * expE(-t / 0.16) + click);
    }
    return b;
}

Buffer snare(double vel, int rate, uint32_t seed) {
    Buffer b = sized(0.3, rate);
    Noise noise(seed);
    StateVariable filter(rate, 0.8);
    filter.setCutoff(2000);
    Oscillator tone(Shape::Sine, rate);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        filter.process(noise.white());
        // The filtered noise lasts about twice as long as the tone under it, 0.08 against 0.04.
        b[i] = vel * (1.3 * filter.band() * expE(-t / 0.08) + 0.5 * tone.next(190 - 30 * t) * expE(-t / 0.04));
    }
    return b;
}

Buffer hat(double vel, int rate, uint32_t seed, double decay) {
    // After seven time constants the level is e^-7, about a thousandth, so the cut end is not
    // heard.
    Buffer b = sized(decay * 7, rate);
    Noise noise(seed);
    OnePole hp1(6500, rate), hp2(6500, rate);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Two high-passes in a row remove the low part of the noise more steeply than one.
        b[i] = vel * hp2.high(hp1.high(noise.white())) * expE(-t / decay);
    }
    return b;
}

}  // namespace

Buffer playNote(Instrument instrument, double midi, double heldSeconds, double velocity, int rate, uint32_t seed) {
    const double hz = noteHz(midi);
    switch (instrument) {
        case Instrument::Lead: return lead(hz, heldSeconds, velocity, rate);
        case Instrument::Pluck: return pluck(hz, heldSeconds, velocity, rate);
        case Instrument::Bass: return bass(hz, heldSeconds, velocity, rate);
        case Instrument::Pad: return pad(hz, heldSeconds, velocity, rate);
        case Instrument::Bell: return bell(hz, heldSeconds, velocity, rate);
        // The drums ignore pitch and held time; their length is their own.
        case Instrument::Kick: return kick(velocity, rate);
        case Instrument::Snare: return snare(velocity, rate, seed);
        case Instrument::HatClosed: return hat(velocity, rate, seed, 0.018);
        case Instrument::HatOpen: return hat(velocity, rate, seed, 0.11);
    }
    return {};
}

namespace {

Buffer render(const Song& song, size_t length, bool wrap) {
    Buffer mix(length, 0.0);
    const double secondsPerBeat = 60.0 / song.bpm;
    uint32_t seed = 0x9E3779B9u;
    for (const Track& track : song.tracks) {
        for (const Note& n : track.notes) {
            // Stepped for melodic notes too, so adding or moving a note changes the noise of the
            // drum hits rendered after it. The unsigned arithmetic wraps, as intended for such a
            // generator.
            seed = seed * 1664525u + 1013904223u;  // each drum hit its own noise
            const Buffer note = playNote(track.instrument, n.midi, n.beats * secondsPerBeat, n.velocity, song.rate, seed);
            // Worked out from the beat itself and not summed from note to note, so rounding does
            // not build up over a song.
            const auto start = static_cast<int64_t>(std::llround(n.beat * secondsPerBeat * song.rate));
            addAt(mix, note, start, track.gain, wrap);
        }
    }
    return mix;
}

}  // namespace

Buffer renderLoop(const Song& song) {
    // Rounded to whole samples: 32 beats at 110 bpm and 22050 Hz are 384873.
    const auto length = static_cast<size_t>(std::llround(song.beats * 60.0 / song.bpm * song.rate));
    return render(song, length, true);
}

// The length comes from `seconds` and not from song.beats; whatever still sounds at the end is cut
// off there.
Buffer renderOnce(const Song& song, double seconds) {
    return render(song, static_cast<size_t>(std::llround(seconds * song.rate)), false);
}

}  // namespace synth
