/*
 * Supplies the arithmetic and signal processing that the instruments and effects are made of.
 * Sines all pass through sinCycles() and powers through exp2(), which use series and plain
 * arithmetic in place of the library's sin and exp. Oscillators, noise and filters carry state
 * from one sample to the next, so a caller steps them once per sample and in order; the envelope
 * is a pure function of time. The last functions work on whole buffers, to mix, scale, centre and
 * fade them.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Taylor series on [-pi/2, pi/2]: error below 1e-9, plenty for 16-bit output.
double sinQuarter(double t) {
    const double t2 = t * t;
    double term = t;
    double sum = t;
    for (int k = 1; k <= 7; ++k) {
        // Each term is made from the one before: k = 1 divides by 2 * 3 for -t^3/6, k = 2 by 4 * 5
        // for t^5/120.
        term *= -t2 / ((2.0 * k) * (2.0 * k + 1.0));
        sum += term;
    }
    return sum;
}

double fractional(double x) { return x - std::floor(x); }

// Correction for a jump of 2 at phase 0, applied within one sample (dt) on either side. It climbs
// from 0 to 1 before the jump and from -1 back to 0 after it, so the corrected wave passes through
// the middle of the step.
double polyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

}  // namespace

double sinCycles(double x) {
    // For x = 1.4, r is 0.4 and folds to 0.1: the sine of 144 degrees is that of 36.
    double r = fractional(x);  // [0, 1)
    if (r >= 0.5) r -= 1.0;    // [-0.5, 0.5)
    // Fold onto [-0.25, 0.25]: sin(pi - a) = sin(a).
    if (r > 0.25) r = 0.5 - r;
    if (r < -0.25) r = -0.5 - r;
    return sinQuarter(2.0 * kPi * r);
}

double sine(double radians) { return sinCycles(radians / (2.0 * kPi)); }
double cosine(double radians) { return sinCycles(radians / (2.0 * kPi) + 0.25); }

// Splits x into a whole part, applied exactly by ldexp, and a fraction for the series: 3.5 is
// 2^0.5 times 8. The limits keep the result finite and n within an int.
double exp2(double x) {
    if (x < -1000) return 0;
    if (x > 1000) x = 1000;
    const double n = std::floor(x);
    const double y = (x - n) * 0.69314718055994530942;  // [0, ln 2)
    double term = 1, sum = 1;
    for (int k = 1; k <= 16; ++k) {
        term *= y / k;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(n));
}

double expE(double x) { return exp2(x * 1.44269504088896340736); }

double softClip(double x) {
    if (x >= 3) return 1;
    if (x <= -3) return -1;
    const double x2 = x * x;
    // At x = 3 this is 3 * 36 / 108 = 1, so it meets the limits above without a step.
    return x * (27 + x2) / (27 + 9 * x2);
}

double clamp(double x, double lo, double hi) { return x < lo ? lo : x > hi ? hi : x; }

double noteHz(double midi) { return 440.0 * exp2((midi - 69.0) / 12.0); }

// A state of zero would stay zero for good, which is why the constructor replaces a zero seed.
uint32_t Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Keeps the top 24 bits and divides by 2^24, so the result stays below 1.
double Noise::unit() { return static_cast<double>(next() >> 8) / 16777216.0; }
double Noise::white() { return unit() * 2.0 - 1.0; }

double Oscillator::next(double hz) {
    const double dt = hz / rate_;
    double v = 0;
    switch (shape_) {
        case Shape::Sine: v = sinCycles(phase_); break;
        case Shape::Saw: v = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt); break;
        case Shape::Square:
            v = phase_ < width_ ? 1.0 : -1.0;
            v += polyBlep(phase_, dt);
            // Shifts the phase so that the falling edge at width_ lands on 0, where polyBlep()
            // expects a jump.
            v -= polyBlep(fractional(phase_ + 1.0 - width_), dt);
            break;
        case Shape::Triangle:
            // Its harmonics fall fast enough that aliasing stays inaudible.
            v = 4.0 * std::fabs(phase_ - 0.5) - 1.0;
            break;
    }
    // Advanced after the sample is taken, so pitch can change between calls without a break in the
    // wave.
    phase_ = fractional(phase_ + dt);
    return v;
}

double Adsr::at(double t, double held) const {
    if (t < 0) return 0;
    auto holding = [&](double u) {
        if (u < attack) return attack > 0 ? u / attack : 1.0;
        return sustain + (1.0 - sustain) * expE(-(u - attack) / decay);
    };
    if (t <= held) return holding(t);
    // Release starts from the level reached at `held`: a note let go halfway through its attack
    // fades from 0.5, not from 1.
    return holding(held) * expE(-(t - held) / release);
}

void OnePole::setCutoff(double cutoffHz, double rate) { a_ = 1.0 - expE(-2.0 * kPi * cutoffHz / rate); }

void StateVariable::setCutoff(double cutoffHz) {
    // Run at twice the rate (two steps a sample), and kept well inside the region where this
    // filter is stable: f^2 + 2 damp f < 4.
    const double f = 2.0 * sine(kPi * clamp(cutoffHz, 1.0, rate_ * 0.45) / (2.0 * rate_));
    // sqrt(damp^2 + 4) - damp is where f^2 + 2 damp f equals 4; the limit is 80% of that.
    f_ = std::fmin(f, 0.8 * (std::sqrt(damp_ * damp_ + 4.0) - damp_));
}

void StateVariable::set(double cutoffHz, double q) {
    // Must come before setCutoff(), whose limit depends on the damping.
    damp_ = 1.0 / q;
    setCutoff(cutoffHz);
}

void StateVariable::process(double x) {
    for (int k = 0; k < 2; ++k) {
        low_ += f_ * band_;
        high_ = x - low_ - damp_ * band_;
        band_ += f_ * high_;
    }
}

void addAt(Buffer& into, const Buffer& sound, int64_t start, double gain, bool wrap) {
    const int64_t n = static_cast<int64_t>(into.size());
    if (n == 0) return;
    for (size_t i = 0; i < sound.size(); ++i) {
        int64_t at = start + static_cast<int64_t>(i);
        if (wrap) {
            // The remainder of a negative position is negative: -3 in a buffer of 100 stays -3 and
            // becomes 97.
            at %= n;
            if (at < 0) at += n;
        } else if (at < 0) {
            continue;
        } else if (at >= n) {
            break;
        }
        into[static_cast<size_t>(at)] += gain * sound[i];
    }
}

void normalise(Buffer& b, double peak) {
    double top = 0;
    for (double x : b) top = std::fmax(top, std::fabs(x));
    // A silent buffer is left as it is, which avoids dividing by zero.
    if (top <= 0) return;
    const double g = peak / top;
    for (double& x : b) x *= g;
}

void removeDc(Buffer& b, double rate, bool loop) {
    OnePole dc(15, rate);
    // A loop is filtered twice round, so the filter's state at its start is the one it ends with.
    if (loop)
        for (double x : b) dc.low(x);
    for (double& x : b) x -= dc.low(x);
}

void fadeEdges(Buffer& b, double rate, double inSeconds, double outSeconds) {
    // Limited to the buffer's length; a fade of zero samples skips its loop, so nothing is divided
    // by zero.
    const size_t in = std::min(b.size(), static_cast<size_t>(inSeconds * rate));
    const size_t out = std::min(b.size(), static_cast<size_t>(outSeconds * rate));
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<double>(i) / in;
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / out;
}

}  // namespace synth
