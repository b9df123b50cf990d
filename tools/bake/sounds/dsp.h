#pragma once
// The synthesiser's building blocks: a stereo buffer, envelopes, filters, a reverb and a few
// instrument voices. Everything is deterministic: noise comes from seeded generators.
#include "tools/bake/common/noise.h"

#include <cmath>
#include <vector>

namespace bake::dsp {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(size_t frames = 0) : left(frames, 0.f), right(frames, 0.f) {}
    size_t size() const { return left.size(); }
    void resize(size_t frames) {
        left.resize(frames, 0.f);
        right.resize(frames, 0.f);
    }
    // Adds a mono signal starting at frame start, with gain and pan (-1 left .. 1 right).
    void add(const std::vector<float>& mono, long start, double gain, double pan);
    // Adds another stereo buffer at frame start; wrap makes the part past the end come
    // back in at the beginning, for seamless loops.
    void mix(const Stereo& other, long start, double gain, bool wrap = false);
};

double midiToHz(double note);
inline size_t frames(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kRate));
}

constexpr int kSineTableSize = 8192;
const double* sineTable();
// Sine of a phase given in cycles, from a table: fast and the same on every machine.
inline double sine(double cycles) {
    static const double* table = sineTable();
    double x = (cycles - std::floor(cycles)) * kSineTableSize;
    int i = static_cast<int>(x);
    return table[i] + (table[i + 1] - table[i]) * (x - i);
}
// exp(-1 / (tau * rate)): multiply by it once per sample for a decay with time constant tau.
inline double decayStep(double tau) {
    return std::exp(-1.0 / (tau * kRate));
}

// Exponential decay reaching 1/e after tau seconds.
inline double decay(double t, double tau) {
    return std::exp(-t / tau);
}
// Attack-decay-sustain-release over a note of length hold (seconds); t from note start.
double adsr(double t, double a, double d, double s, double r, double hold);

// RBJ biquad.
class Biquad {
public:
    static Biquad lowpass(double hz, double q = 0.707);
    static Biquad highpass(double hz, double q = 0.707);
    static Biquad bandpass(double hz, double q);
    static Biquad peak(double hz, double q, double gainDb);
    float process(float x);
    void reset() { x1_ = x2_ = y1_ = y2_ = 0; }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

void lowpass(std::vector<float>& s, double hz, double q = 0.707);
void highpass(std::vector<float>& s, double hz, double q = 0.707);
void bandpass(std::vector<float>& s, double hz, double q);
std::vector<float> noise(size_t n, uint64_t seed);

// A small hall: parallel combs into allpasses, with stereo spread; wet only.
Stereo reverb(const Stereo& in, double roomSize, double damping, double width = 1.0);
// Feeds a send of in through the reverb and adds it back in place.
void addReverb(Stereo& in, double send, double roomSize, double damping);

// Peak of both channels.
double peak(const Stereo& s);
// Scales so the peak sits at dbfs (for example -6).
void normalise(Stereo& s, double dbfs);
// Gentle saturation above the knee so nothing clips.
void softLimit(Stereo& s, double ceiling = 0.95);
// Short fades at both ends so no sound starts or stops with a click.
void fadeEdges(Stereo& s, double fadeIn, double fadeOut);

// Voices. Each returns a mono note of the given length (seconds) including its release.
std::vector<float> electricPiano(double hz, double velocity, double hold, double length);
std::vector<float> vibraphone(double hz, double velocity, double length);
std::vector<float> bass(double hz, double velocity, double hold);
std::vector<float> bell(double hz, double velocity, double length, double brightness = 1.0);
std::vector<float> pad(double hz, double hold, double length);

} // namespace bake::dsp
