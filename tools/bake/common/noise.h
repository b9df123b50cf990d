#pragma once
// Deterministic randomness for the baker: the same seed gives the same art and sound on
// every machine, so baked files are byte-identical from run to run.
#include <cstdint>

namespace bake {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Whole number from lo to hi, both included.
    int pick(int lo, int hi);
    bool chance(double p) { return uniform() < p; }

private:
    uint64_t state_;
};

// Smooth value noise in [0, 1] on an integer lattice, tileable with the given period
// (0 means not tiled); fbm sums octaves.
double valueNoise(double x, double y, uint32_t seed, int periodX = 0, int periodY = 0);
double fbm(double x, double y, int octaves, uint32_t seed, int periodX = 0, int periodY = 0);

// A stable 32-bit hash of a text, for seeding per-name randomness.
uint32_t hashText(const char* text);

} // namespace bake
