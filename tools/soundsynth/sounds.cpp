/*
 * Builds the game's sound effects, jingles and music loops, and returns them with their file names
 * and sample rates. Effects are computed sample by sample from the time in seconds, while the
 * music and one jingle are written as notes and rendered by the sequencer. The finishing steps run
 * in a fixed order: take out the offset, scale to a peak, then fade the ends of one-shots. Loops
 * skip the fade, which would leave a dip at the seam, and have their offset removed in loop mode.
 * Noise seeds are constants, so a rerun gives the same samples.
 */
#include "sounds.h"

#include <cmath>
#include <string>
#include <tuple>

#include "sequencer.h"

namespace synth {

namespace {

using Shape = Oscillator::Shape;

constexpr int kRate = 22050;
constexpr int kJingleRate = 16000;  // the jingles are long for effects; they have little treble

// Exact to the nearest sample with none to spare, so a one-second loop is 22050 samples and
// repeats on time.
Buffer sized(double seconds, int rate) { return Buffer(static_cast<size_t>(std::llround(seconds * rate)), 0.0); }
double at(size_t i, int rate) { return static_cast<double>(i) / rate; }

Sound click() {
    Buffer b = sized(0.04, kRate);
    Oscillator tone(Shape::Sine, kRate);
    Noise noise(1);
    OnePole hp(2500, kRate);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = at(i, kRate);
        // High-passed noise for the first 2 ms, ramped down to zero so that it ends without a step
        // of its own.
        const double tick = t < 0.002 ? hp.high(noise.white()) * (1 - t / 0.002) : 0.0;
        b[i] = tone.next(1900 - 500 * t / 0.04) * expE(-t / 0.006) + 0.6 * tick;
    }
    // The offset goes first because removing it changes the peak. The fade comes last, so nothing
    // after it can lift the ends away from zero.
    removeDc(b, kRate, false);
    normalise(b, 0.6);
    fadeEdges(b, kRate, 0.0005, 0.004);
    return {"click.wav", kRate, b};
}

Sound bubble() {
    Buffer b = sized(0.2, kRate);
    Oscillator tone(Shape::Sine, kRate), overtone(Shape::Sine, kRate);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = at(i, kRate);
        // Rises 1.7 octaves in 0.11 s, from 320 Hz to about 1040, and then holds that pitch.
        const double f = 320 * exp2(clamp(t / 0.11, 0.0, 1.0) * 1.7);  // a rising "bloop"
        const double a = clamp(t / 0.004, 0.0, 1.0) * expE(-t / 0.055);
        b[i] = a * (tone.next(f) + 0.2 * overtone.next(2 * f));
    }
    removeDc(b, kRate, false);
    normalise(b, 0.75);
    // No fade-in is needed, since the envelope above already starts at zero.
    fadeEdges(b, kRate, 0, 0.01);
    return {"bubble.wav", kRate, b};
}

Sound coin() {
    Buffer b = sized(0.5, kRate);
    Oscillator square(Shape::Square, kRate);
    OnePole lp(6000, kRate);
    const double first = 0.075;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = at(i, kRate);
        // Two notes from one oscillator: its phase carries on through the change at 75 ms, so the
        // pitch switches without restarting the wave.
        const double f = t < first ? noteHz(noteNumber("B5")) : noteHz(noteNumber("E6"));
        // The first note stays at full level; the decay is timed from the start of the second.
        const double a = t < first ? 1.0 : expE(-(t - first) / 0.12);
        b[i] = lp.low(square.next(f)) * a;
    }
    removeDc(b, kRate, false);
    normalise(b, 0.5);
    fadeEdges(b, kRate, 0.001, 0.01);
    return {"coin.wav", kRate, b};
}

Sound horn() {
    const double held = 0.75;
    const Adsr env{0.02, 0.2, 0.9, 0.05};
    // The held time plus seven release constants: 0.75 + 0.35 = 1.1 s.
    Buffer b = sized(env.length(held), kRate);
    Oscillator a(Shape::Saw, kRate), c(Shape::Saw, kRate), d(Shape::Saw, kRate);
    // Spread starting phases keep the three saws from jumping at the same moment.
    c.setPhase(0.31);
    d.setPhase(0.67);
    StateVariable filter(kRate, 1.4);
    filter.setCutoff(1500);
    Noise air(5);
    OnePole airHp(3000, kRate);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = at(i, kRate);
        // Starts 4% flat, 177.6 Hz for the 185 Hz reed, and closes most of the gap within 0.1 s.
        const double bend = 1 - 0.04 * expE(-t / 0.03);  // the reeds come up to pitch
        // 2.8 is the sum of the three weights, so the mix keeps about the level of a single saw.
        filter.process((a.next(185 * bend) + c.next(233 * bend) + 0.8 * d.next(277 * bend)) / 2.8);
        // Some of the band-pass output adds a nasal peak near the cutoff, and the soft clip
        // roughens the tone.
        const double tone = softClip(1.5 * (filter.low() + 0.6 * filter.band()));
        b[i] = env.at(t, held) * (tone + 0.03 * airHp.high(air.white()));
    }
    removeDc(b, kRate, false);
    normalise(b, 0.9);
    fadeEdges(b, kRate, 0, 0.01);
    return {"horn.wav", kRate, b};
}

// One period of the reversing beeper, silent at both ends: loops without a seam.
Sound reverse() {
    Buffer b = sized(1.0, kRate);
    Oscillator tone(Shape::Sine, kRate), third(Shape::Sine, kRate);
    const double on = 0.5, edge = 0.005;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = at(i, kRate);
        // The buffer starts out as zeros, so stopping here leaves the second half as the pause
        // between beeps.
        if (t >= on) break;
        // The product of a rising and a falling 5 ms ramp, so the beep meets the silence on both
        // sides without a click.
        const double a = clamp(t / edge, 0.0, 1.0) * clamp((on - t) / edge, 0.0, 1.0);
        b[i] = a * (tone.next(1050) + 0.3 * third.next(3150));
    }
    removeDc(b, kRate, true);
    normalise(b, 0.6);
    return {"reverse.wav", kRate, b};
}

Sound explosion() {
    Buffer b = sized(1.2, kRate);
    // Separate streams, so a change to the debris leaves the rumble's noise as it was.
    Noise noise(7), sparks(8);
    StateVariable rumbleFilter(kRate, 0.7);
    StateVariable crackleFilter(kRate, 1.0);
    crackleFilter.setCutoff(2500);
    Oscillator thump(Shape::Sine, kRate);
    double crackle = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = at(i, kRate);
        // The cutoff falls from 3950 Hz towards 150, so the blast opens as a crack and sinks to a
        // rumble.
        rumbleFilter.setCutoff(150 + 3800 * expE(-t / 0.18));
        rumbleFilter.process(noise.white());
        const double rumble = rumbleFilter.low() * clamp(t / 0.004, 0.0, 1.0) * expE(-t / 0.4);
        const double boom = thump.next(32 + 70 * expE(-t / 0.12)) * expE(-t / 0.3) * clamp(t / 0.002, 0.0, 1.0);
        // Debris: sparse clicks, thinning out.
        crackle *= 0.85;
        // At the start a 1.5% chance per sample is about 330 clicks a second, and at 0.3 s about
        // 120. A hit adds to what is left of earlier ones, which shrinks by 15% a sample.
        if (sparks.unit() < 0.015 * expE(-t / 0.3)) crackle += sparks.white();
        crackleFilter.process(crackle);
        b[i] = softClip(1.5 * (1.2 * rumble + 0.8 * boom + 0.4 * crackleFilter.band()));
    }
    removeDc(b, kRate, false);
    normalise(b, 0.95);
    fadeEdges(b, kRate, 0.001, 0.05);
    return {"explosion.wav", kRate, b};
}

Sound cameraShutter() {
    Buffer b = sized(0.32, kRate);
    // One mechanical knock: a very short burst of filtered noise over a 160 Hz thud that lasts
    // twice as long. The seed makes the two knocks differ in detail.
    auto clack = [](uint32_t seed, double strength) {
        Buffer c = sized(0.06, kRate);
        Noise noise(seed);
        StateVariable filter(kRate, 1.5);
        filter.setCutoff(3500);
        Oscillator thunk(Shape::Sine, kRate);
        for (size_t i = 0; i < c.size(); ++i) {
            const double t = at(i, kRate);
            filter.process(noise.white());
            c[i] = strength * (filter.band() * expE(-t / 0.006) + 0.6 * thunk.next(160) * expE(-t / 0.012));
        }
        return c;
    };
    addAt(b, clack(21, 1.0), 0, 1.0, false);
    // The second knock is softer and comes 90 ms after the first, which has faded by then.
    addAt(b, clack(22, 0.8), static_cast<int64_t>(0.09 * kRate), 1.0, false);
    // The film winding on.
    Noise noise(23);
    StateVariable whirr(kRate, 2.0);
    whirr.setCutoff(1400);
    Oscillator wobble(Shape::Sine, kRate);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = at(i, kRate);
        // Runs from the first sample although the gate below is still shut, so the filter has
        // settled when the whirr is let through.
        whirr.process(noise.white());
        // Opens from 0.14 to 0.17 s and closes from 0.28 to 0.31 s, just inside the 0.32 s buffer.
        const double a = clamp((t - 0.14) / 0.03, 0.0, 1.0) * clamp((0.31 - t) / 0.03, 0.0, 1.0);
        // The 70 Hz wobble moves the level between 0.2 and 1, which gives a ratchet-like flutter.
        b[i] += 0.25 * a * whirr.band() * (0.6 + 0.4 * wobble.next(70));
    }
    removeDc(b, kRate, false);
    normalise(b, 0.7);
    fadeEdges(b, kRate, 0.0005, 0.005);
    return {"camera_shutter.wav", kRate, b};
}

Sound levelComplete() {
    Song s;
    s.bpm = 150;
    s.rate = kJingleRate;
    // A step is half a beat, 0.2 s at this tempo. The final C6 starts at 0.6 s and is held for six
    // steps.
    Track lead{Instrument::Lead, 0.5, steps("C5 E5 G5 C6 - - - - -", 0.5)};
    Track bell{Instrument::Bell, 0.35, steps("C6 E6 G6 C7", 0.5)};
    // Enters at beat 1.5 together with the bell's C7; with the G6 below it makes a chord on the
    // last note.
    append(bell.notes, steps("E6", 2.5, 1.5));
    append(bell.notes, steps("G6", 2.5, 1.5));
    Track bass{Instrument::Bass, 0.5, steps("C3 - G3 - C3 - - - -", 0.5)};
    s.tracks = {lead, bell, bass};
    // The last lead note would be held until 1.8 s, so it is cut here; the 0.15 s fade-out below
    // hides the cut.
    Buffer b = renderOnce(s, 1.6);
    removeDc(b, kJingleRate, false);
    normalise(b, 0.8);
    fadeEdges(b, kJingleRate, 0.002, 0.15);
    return {"level_complete.wav", kJingleRate, b};
}

// A sad slide down four notes, the last one wobbling.
Sound levelFail() {
    Buffer b = sized(1.7, kJingleRate);
    struct Step {
        const char* note;
        double start, length;
    };
    // Starts are 0.35 s apart and a buffer lasts 0.05 s longer than its note, so one note ends
    // just as the next begins. The last ends at 1.05 + 0.65 = 1.7 s, the full length.
    const Step kSteps[] = {{"G3", 0.0, 0.3}, {"F#3", 0.35, 0.3}, {"F3", 0.7, 0.3}, {"E3", 1.05, 0.6}};
    for (const Step& st : kSteps) {
        Buffer n = sized(st.length + 0.05, kJingleRate);
        Oscillator saw(Shape::Saw, kJingleRate), vibrato(Shape::Sine, kJingleRate);
        StateVariable filter(kJingleRate, 2.0);
        const double hz = noteHz(noteNumber(st.note));
        // Picked out by length: the 0.6 s note is the one above the limit, so changing the lengths
        // can move the wobble.
        const bool last = st.length > 0.5;
        for (size_t i = 0; i < n.size(); ++i) {
            const double t = at(i, kJingleRate);
            const double u = clamp(t / st.length, 0.0, 1.0);
            // The wobble waits 0.1 s, then grows over 0.2 s to half a semitone either way.
            const double depth = last ? 0.5 * clamp((t - 0.1) / 0.2, 0.0, 1.0) : 0.0;
            // Sags 2% over the note, about a third of a semitone, on top of the wobble.
            const double f = hz * exp2(depth * vibrato.next(6) / 12.0) * (1 - 0.02 * u);
            // sinCycles(0.5 * u) is half a cycle, so the cutoff goes from 350 Hz up to 1850 in the
            // middle and back.
            filter.setCutoff(350 + 1500 * sinCycles(0.5 * u));  // the mute opens and closes: "wah"
            filter.process(saw.next(f));
            const double a = clamp(t / 0.02, 0.0, 1.0) * clamp((st.length + 0.05 - t) / 0.05, 0.0, 1.0);
            n[i] = a * (filter.low() + 0.5 * filter.band());
        }
        addAt(b, n, static_cast<int64_t>(std::llround(st.start * kJingleRate)), 1.0, false);
    }
    removeDc(b, kJingleRate, false);
    normalise(b, 0.8);
    fadeEdges(b, kJingleRate, 0.002, 0.05);
    return {"level_fail.wav", kJingleRate, b};
}

// A diesel idle: 40 firing strokes a second, each a little different, laid out on a circle so
// the loop has no seam. The vehicle raises its pitch with the revs.
Sound engine() {
    const int firings = 40;
    Buffer b = sized(1.0, kRate);
    Noise noise(11);
    for (int j = 0; j < firings; ++j) {
        // Shifts a stroke by up to 6% of the spacing, 1.5 ms either way. The first may start
        // before zero, which addAt() wraps round to the end of the loop.
        const double t0 = (j + 0.06 * noise.white()) / firings;
        const double strength = 0.85 + 0.15 * noise.white();
        // Longer than the 25 ms between strokes, so neighbours overlap.
        Buffer stroke = sized(0.06, kRate);
        Oscillator low(Shape::Sine, kRate), high(Shape::Sine, kRate);
        for (size_t i = 0; i < stroke.size(); ++i) {
            const double t = at(i, kRate);
            // The noise comes from the stream that also sets timing and strength, so changing a
            // stroke's length alters all the strokes after it.
            stroke[i] = strength * (low.next(95) * expE(-t / 0.014) + 0.5 * high.next(310) * expE(-t / 0.005) +
                                    0.3 * noise.white() * expE(-t / 0.003));
        }
        addAt(b, stroke, static_cast<int64_t>(std::llround(t0 * kRate)), 1.0, true);
    }
    // Filtered twice round, so the filter's state at the start is the one it ends with.
    OnePole lp(2200, kRate);
    Buffer out(b.size());
    // The first pass serves to bring the filter to its state at the seam; the second overwrites
    // its output.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < b.size(); ++i) out[i] = lp.low(b[i]);
    Oscillator sub(Shape::Sine, kRate);
    // 20 Hz makes exactly 20 cycles in the one-second loop, so the sine joins up at the seam.
    // Another pitch here must also be a whole number of hertz.
    for (size_t i = 0; i < out.size(); ++i) out[i] = softClip(1.2 * (out[i] + 0.2 * sub.next(20)));
    removeDc(out, kRate, true);
    normalise(out, 0.85);
    return {"engine.wav", kRate, out};
}

struct Chord {
    const char* root;   // bass note
    const char* tones;  // pad and arpeggio notes
};

// Splits at single spaces. Two spaces in a row would give an empty word, which noteNumber()
// rejects with an exception.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        const size_t j = s.find(' ', i);
        out.push_back(s.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return out;
}

Sound menuMusic() {
    // The rate is left at the Song default, which has to equal the kRate used for the offset
    // filter and the returned sound.
    Song s;
    s.bpm = 110;
    // Eight bars of four beats; the chord and melody tables have one entry per bar.
    s.beats = 32;
    const Chord chords[8] = {{"A2", "A3 C4 E4"}, {"F2", "F3 A3 C4"}, {"C3", "G3 C4 E4"}, {"G2", "G3 B3 D4"},
                             {"A2", "A3 C4 E4"}, {"F2", "F3 A3 C4"}, {"G2", "G3 B3 D4"}, {"E2", "G#3 B3 E4"}};
    const char* melody[8] = {"A4 - C5 - E5 - D5 C5", "D5 - C5 - A4 - - -", "G4 - C5 - E5 - G5 -",
                             "F5 - E5 - D5 - - -",   "E5 - - - A5 - G5 E5", "F5 - E5 - C5 - A4 -",
                             "B4 - D5 - G5 - F5 D5", "E5 - - - G#4 - B4 -"};
    Track pad{Instrument::Pad, 0.22, {}}, bass{Instrument::Bass, 0.55, {}}, arp{Instrument::Pluck, 0.22, {}};
    Track lead{Instrument::Lead, 0.32, {}};
    Track kick{Instrument::Kick, 0.55, {}}, snare{Instrument::Snare, 0.22, {}}, hat{Instrument::HatClosed, 0.12, {}};
    for (int bar = 0; bar < 8; ++bar) {
        const double b0 = bar * 4.0;
        const auto tones = words(chords[bar].tones);
        for (const auto& t : tones) pad.notes.push_back({b0, 3.8, static_cast<double>(noteNumber(t)), 0.8});
        const int root = noteNumber(chords[bar].root);
        // Start, length and semitones above the root: the root twice, then the fifth (7) and the
        // octave (12) leading into the next bar.
        for (auto [beat, beats, offset] : {std::tuple{0.0, 1.5, 0}, {2.0, 1.0, 0}, {3.0, 0.5, 7}, {3.5, 0.5, 12}})
            bass.notes.push_back({b0 + beat, beats, static_cast<double>(root + offset), 0.9});
        const int order[8] = {0, 1, 2, 1, 3, 2, 1, 2};
        for (int k = 0; k < 8; ++k) {
            // Index 3 stands for the first tone an octave up, and the whole pattern is then raised
            // by another octave. In the first bar this plays A4 C5 E5 C5 A5 E5 C5 E5.
            const int note = order[k] == 3 ? noteNumber(tones[0]) + 12 : noteNumber(tones[order[k]]);
            arp.notes.push_back({b0 + 0.5 * k, 0.4, static_cast<double>(note + 12), k % 2 ? 0.7 : 1.0});
        }
        // Eight tokens of half a beat fill a bar. Bars are parsed separately, so a "-" at the
        // start of one cannot hold a note over from the bar before.
        append(lead.notes, steps(melody[bar], 0.5, b0));
        append(kick.notes, steps("x . . . . x . .", 0.5, b0));
        append(snare.notes, steps(". . x . . . x .", 0.5, b0, 0.7));
        append(hat.notes, steps("x x x x x x x x", 0.5, b0, 0.8));
    }
    s.tracks = {pad, bass, arp, lead, kick, snare, hat};
    // Tails from the last bar wrap round under the first, so the loop already sounds full when it
    // starts again.
    Buffer b = renderLoop(s);
    removeDc(b, kRate, true);
    normalise(b, 0.8);
    return {"menu_music.wav", kRate, b};
}

Sound gameplayMusic() {
    Song s;
    s.bpm = 144;
    s.beats = 32;
    const Chord chords[8] = {{"E2", "E3 G3 B3"}, {"C2", "E3 G3 C4"}, {"G2", "G3 B3 D4"}, {"D2", "F#3 A3 D4"},
                             {"E2", "E3 G3 B3"}, {"C2", "E3 G3 C4"}, {"D2", "F#3 A3 D4"}, {"B1", "F#3 B3 D#4"}};
    const char* riff[8] = {"E5 - G5 - B5 - A5 G5",  "E5 - - - G5 - E5 -",   "D5 - G5 - B5 - D6 -",
                           "C6 - B5 - A5 - F#5 -",  "G5 - E5 - B4 - E5 G5", "A5 - G5 - E5 - C5 -",
                           "D5 - F#5 - A5 - D6 -",  "B5 - - - D#5 - F#5 -"};
    Track pad{Instrument::Pad, 0.16, {}}, bass{Instrument::Bass, 0.6, {}}, lead{Instrument::Lead, 0.3, {}};
    Track kick{Instrument::Kick, 0.7, {}}, snare{Instrument::Snare, 0.4, {}};
    Track hat{Instrument::HatClosed, 0.16, {}}, open{Instrument::HatOpen, 0.12, {}};
    for (int bar = 0; bar < 8; ++bar) {
        const double b0 = bar * 4.0;
        for (const auto& t : words(chords[bar].tones))
            pad.notes.push_back({b0, 3.9, static_cast<double>(noteNumber(t)), 0.8});
        const int root = noteNumber(chords[bar].root);
        // Steady half-beat notes, the off-beats softer, with the seventh jumping up an octave.
        for (int k = 0; k < 8; ++k)
            bass.notes.push_back({b0 + 0.5 * k, 0.4, static_cast<double>(root + (k == 6 ? 12 : 0)), k % 2 ? 0.75 : 1.0});
        append(lead.notes, steps(riff[bar], 0.5, b0));
        // Sixteen quarter-beat tokens make a bar; the hits fall on beats 0, 1.5 and 2.
        append(kick.notes, steps("x . . . . . x . x . . . . . . .", 0.25, b0));
        const bool fill = bar == 7;
        // The last bar ends in four quick hits from beat 3 to 3.75, which lead back to the start
        // of the loop.
        append(snare.notes, steps(fill ? ". . . . x . . . . . . . x x x x" : ". . . . x . . . . . . . x . . .", 0.25, b0));
        // In the fourth and eighth bars the closed hat leaves out its hit at beat 3.5, where the
        // open hat sounds instead. The two patterns must change together.
        append(hat.notes, steps(bar % 4 == 3 ? "x . x . x . x . x . x . x . . ." : "x . x . x . x . x . x . x . x .",
                                0.25, b0, 0.8));
        if (bar % 4 == 3) append(open.notes, steps("x", 0.5, b0 + 3.5));
    }
    s.tracks = {pad, bass, lead, kick, snare, hat, open};
    Buffer b = renderLoop(s);
    removeDc(b, kRate, true);
    normalise(b, 0.8);
    return {"gameplay_music.wav", kRate, b};
}

}  // namespace

// Each function makes its own oscillators and noise, so the order here sets the order of the
// results and not how they sound.
std::vector<Sound> makeSounds() {
    return {click(),     bubble(),        coin(),          horn(),      reverse(),   explosion(),
            cameraShutter(), levelComplete(), levelFail(), engine(), menuMusic(), gameplayMusic()};
}

}  // namespace synth
