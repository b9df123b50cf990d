/*
 * Turns seeds into repeatable numbers with integer arithmetic that wraps at a fixed width. Rng
 * steps a 64-bit state, and uniform and pick both draw from next, so the order of calls decides
 * the results. The noise functions keep no state: fbm layers valueNoise, which blends hashed
 * lattice corners.
 */
#include "tools/bake/common/noise.h"

#include <cmath>

namespace bake {

uint64_t Rng::next() {
    // splitmix64: tiny, fast and well mixed.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // The top 53 bits fit a double exactly, and scaling by 2^-53 stops just short of 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

int Rng::pick(int lo, int hi) {
    // An empty range returns without drawing, so the sequence does not advance.
    if (hi <= lo) {
        return lo;
    }
    return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
}

namespace {

double lattice(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

int wrap(int v, int period) {
    if (period <= 0) {
        return v;
    }
    // The remainder keeps the sign of v: -1 with period 8 gives -1, which is moved up to 7.
    int m = v % period;
    return m < 0 ? m + period : m;
}

double smooth(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

} // namespace

double valueNoise(double x, double y, uint32_t seed, int periodX, int periodY) {
    // floor, unlike a plain cast, puts -0.25 in cell -1 with offset 0.75.
    double fx = std::floor(x);
    double fy = std::floor(y);
    int ix = static_cast<int>(fx);
    int iy = static_cast<int>(fy);
    double tx = smooth(x - fx);
    double ty = smooth(y - fy);
    int x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX);
    int y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
    double a = lattice(x0, y0, seed), b = lattice(x1, y0, seed);
    double c = lattice(x0, y1, seed), d = lattice(x1, y1, seed);
    double top = a + (b - a) * tx;
    double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double fbm(double x, double y, int octaves, uint32_t seed, int periodX, int periodY) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u, periodX, periodY);
        norm += amp;
        x *= 2;
        y *= 2;
        // Periods double with the coordinates, so every octave repeats over the same original
        // distance.
        periodX *= 2;
        periodY *= 2;
        amp *= 0.5;
    }
    return sum / norm;
}

uint32_t hashText(const char* text) {
    uint32_t h = 2166136261u;
    for (; *text; ++text) {
        // The cast gives the same hash whether char is signed or not.
        h = (h ^ static_cast<unsigned char>(*text)) * 16777619u;
    }
    return h;
}

} // namespace bake
