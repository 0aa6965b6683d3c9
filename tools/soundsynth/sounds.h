#pragma once
// The game's sounds, each a recipe of the synthesiser's parts.

#include <string>
#include <vector>

#include "dsp.h"

namespace synth {

struct Sound {
    std::string file;  // "click.wav"
    int rate = 22050;
    Buffer samples;    // mono, within [-1, 1]
};

std::vector<Sound> makeSounds();

}  // namespace synth
