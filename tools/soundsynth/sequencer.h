#pragma once
// A tiny sequencer: tracks of notes on a beat grid, played by a handful of instruments and
// mixed into a loop whose note tails wrap around to its start, so the loop repeats seamlessly.

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"

namespace synth {

enum class Instrument { Lead, Pluck, Bass, Pad, Bell, Kick, Snare, HatClosed, HatOpen };

struct Note {
    double beat = 0;   // start
    double beats = 1;  // held for
    double midi = 60;
    double velocity = 1;
};

struct Track {
    Instrument instrument = Instrument::Lead;
    double gain = 1;
    std::vector<Note> notes;
};

struct Song {
    double bpm = 120;
    int beats = 32;  // the loop's length
    int rate = 22050;
    std::vector<Track> tracks;
};

// MIDI number of "C4", "F#3", "Bb5" (C4 is 60). Throws std::invalid_argument.
int noteNumber(const std::string& name);

// One token per step of `stepBeats` from `startBeat`: a note name starts a note, "-" holds the
// note before for another step, "." rests; "x" is a hit for drum tracks (at `hitNote`).
std::vector<Note> steps(const std::string& tokens, double stepBeats, double startBeat = 0, double velocity = 1,
                        int hitNote = 60);
void append(std::vector<Note>& into, const std::vector<Note>& more);

// One note, release tail included.
Buffer playNote(Instrument instrument, double midi, double heldSeconds, double velocity, int rate, uint32_t seed);

// The whole loop, exactly `beats` long.
Buffer renderLoop(const Song& song);
// Notes laid out once, no wrap: a jingle `seconds` long.
Buffer renderOnce(const Song& song, double seconds);

}  // namespace synth
