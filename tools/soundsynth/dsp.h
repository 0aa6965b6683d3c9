#pragma once
// The synthesiser's building blocks: math that gives the same bits on every machine (the C
// library's sin and exp may pick code for each kind of CPU), oscillators, noise, envelopes and filters.
// Everything works in doubles on buffers of mono samples.

#include <cstdint>
#include <vector>

namespace synth {

using Buffer = std::vector<double>;

constexpr double kPi = 3.14159265358979323846;

// sin(2 pi x): one cycle per unit of `x`.
double sinCycles(double x);
double sine(double radians);
double cosine(double radians);
double exp2(double x);
double expE(double x);
// x in [-1, 1] stays close to itself; large values bend smoothly towards +-1.
double softClip(double x);
double clamp(double x, double lo, double hi);

// Frequency of a MIDI note number (69 is A4 at 440 Hz).
double noteHz(double midi);

// xorshift: the same stream on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    uint32_t next();
    // Uniform in [-1, 1).
    double white();
    // Uniform in [0, 1).
    double unit();

private:
    uint32_t state_;
};

// Band-limited oscillators (poly-BLEP edges), phase in cycles.
class Oscillator {
public:
    enum class Shape { Sine, Saw, Square, Triangle };
    Oscillator(Shape shape, double rate, double pulseWidth = 0.5) : shape_(shape), rate_(rate), width_(pulseWidth) {}
    void setPhase(double cycles) { phase_ = cycles - static_cast<double>(static_cast<int64_t>(cycles)); }
    // The next sample at `hz`.
    double next(double hz);

private:
    Shape shape_;
    double rate_;
    double width_;
    double phase_ = 0;
};

// Attack-decay-sustain-release; linear attack, exponential decay and release.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;     // time constant
    double sustain = 1.0;
    double release = 0.05;  // time constant
    // Level at `t` seconds for a note held `held` seconds.
    double at(double t, double held) const;
    // How long the note sounds in all, release tail included (down to about -60 dB).
    double length(double held) const { return held + release * 7.0; }
};

// One-pole low-pass.
class OnePole {
public:
    OnePole(double cutoffHz, double rate) { setCutoff(cutoffHz, rate); }
    void setCutoff(double cutoffHz, double rate);
    double low(double x) { return state_ += a_ * (x - state_); }
    double high(double x) { return x - low(x); }

private:
    double a_ = 1;
    double state_ = 0;
};

// Chamberlin state-variable filter: low, band and high pass at once.
class StateVariable {
public:
    StateVariable(double rate, double q = 0.7) : rate_(rate), damp_(1.0 / q) {}
    void set(double cutoffHz, double q);
    void process(double x);
    double low() const { return low_; }
    double band() const { return band_; }
    double high() const { return high_; }
    void setCutoff(double cutoffHz);

private:
    double rate_;
    double f_ = 0.1;
    double damp_;
    double low_ = 0, band_ = 0, high_ = 0;
};

// Adds `sound` into `into` from `start`, wrapping past the end (for loops) or dropping
// what falls off (for one-shots).
void addAt(Buffer& into, const Buffer& sound, int64_t start, double gain, bool wrap);
// Scales so the loudest sample reaches `peak`.
void normalise(Buffer& b, double peak);
// Takes out any offset from zero (a 15 Hz high-pass); `loop` keeps a loop seamless.
void removeDc(Buffer& b, double rate, bool loop);
// A few milliseconds of fade at each end, so a one-shot starts and stops without a click.
void fadeEdges(Buffer& b, double rate, double inSeconds, double outSeconds);

}  // namespace synth
