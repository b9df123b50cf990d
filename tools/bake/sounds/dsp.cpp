/*
 * Synthesises and shapes sound as float samples at kRate. The voices build a mono note sample by
 * sample from table sines or saws, envelopes and per-sample decay factors, and some end in a
 * lowpass. Stereo::add then places such a note in a stereo buffer, and reverb, normalise,
 * softLimit and fadeEdges work on the whole buffer. Buffers keep their length throughout, so
 * whoever allocates one must leave room for note ends and reverb tails. Filter and delay state
 * lives only within a call, so one sound can't colour the next.
 */
#include "tools/bake/sounds/dsp.h"

#include <algorithm>
#include <thread>

namespace bake::dsp {

void Stereo::add(const std::vector<float>& mono, long start, double gain, double pan) {
    // Constant-power panning: pan -1..1 maps to an angle of 0..pi/2, and cosine and sine keep the
    // summed power level across the field. Centre gives about 0.707 on both sides, -1 gives 1 and
    // 0.
    double a = (pan + 1) * kPi / 4;
    float gl = static_cast<float>(gain * std::cos(a)), gr = static_cast<float>(gain * std::sin(a));
    for (size_t i = 0; i < mono.size(); ++i) {
        long j = start + static_cast<long>(i);
        // Frames outside the buffer are dropped, not an error: a negative start trims the head of
        // the note and a late one its tail.
        if (j < 0 || j >= static_cast<long>(size())) {
            continue;
        }
        left[static_cast<size_t>(j)] += mono[i] * gl;
        right[static_cast<size_t>(j)] += mono[i] * gr;
    }
}

void Stereo::mix(const Stereo& other, long start, double gain, bool wrap) {
    long n = static_cast<long>(size());
    // Besides saving work, this keeps the wrap below from taking a remainder by zero.
    if (n == 0) {
        return;
    }
    for (size_t i = 0; i < other.size(); ++i) {
        long j = start + static_cast<long>(i);
        if (wrap) {
            // The double remainder also folds negative positions: with n = 100, frame 105 lands on
            // 5 and frame -3 on 97. A source longer than the buffer goes round several times and
            // piles up.
            j = ((j % n) + n) % n;
        } else if (j < 0 || j >= n) {
            continue;
        }
        left[static_cast<size_t>(j)] += static_cast<float>(other.left[i] * gain);
        right[static_cast<size_t>(j)] += static_cast<float>(other.right[i] * gain);
    }
}

const double* sineTable() {
    static const std::vector<double> table = [] {
        // One extra entry closes the cycle, so sine() can interpolate from the last cell to its
        // right-hand neighbour without a wrap test.
        std::vector<double> t(kSineTableSize + 1);
        for (int i = 0; i <= kSineTableSize; ++i) {
            t[static_cast<size_t>(i)] = std::sin(2 * kPi * i / kSineTableSize);
        }
        return t;
    }();
    return table.data();
}

double midiToHz(double note) {
    // Note 69 is 440 Hz and twelve steps double it, so 81 gives 880. Fractional notes work too,
    // which is what glides rely on.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

double adsr(double t, double a, double d, double s, double r, double hold) {
    if (t < 0) {
        return 0;
    }
    double level;
    // The strict comparisons mean a zero attack or decay skips its branch, so neither division
    // sees a zero.
    if (t < a) {
        level = t / a;
    } else if (t < a + d) {
        level = 1 - (1 - s) * (t - a) / d;
    } else {
        level = s;
    }
    if (t > hold) {
        // Release starts from the level reached at hold, not from the sustain level, so a note let
        // go early doesn't jump. With a = 0.6 and hold = 0.3 it falls from 0.5, in a straight
        // line, to zero at hold + r.
        double held = hold < a ? hold / a : (hold < a + d ? 1 - (1 - s) * (hold - a) / d : s);
        level = held * std::max(0.0, 1 - (t - hold) / r);
    }
    return level;
}

Biquad Biquad::lowpass(double hz, double q) {
    Biquad f;
    double w = 2 * kPi * hz / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
    // All coefficients are divided by a0 up front, so process() needs no division per sample. The
    // numerator is scaled for unity gain at 0 Hz: the b terms and the feedback terms both sum to
    // 2(1 - c) / a0.
    double a0 = 1 + al;
    f.b0_ = (1 - c) / 2 / a0;
    f.b1_ = (1 - c) / a0;
    f.b2_ = (1 - c) / 2 / a0;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - al) / a0;
    return f;
}

Biquad Biquad::highpass(double hz, double q) {
    Biquad f;
    double w = 2 * kPi * hz / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
    double a0 = 1 + al;
    // Mirror image of the lowpass: 1 + c replaces 1 - c and the middle term is negative, so a
    // constant input cancels to zero and the top of the band passes at unity.
    f.b0_ = (1 + c) / 2 / a0;
    f.b1_ = -(1 + c) / a0;
    f.b2_ = (1 + c) / 2 / a0;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - al) / a0;
    return f;
}

Biquad Biquad::bandpass(double hz, double q) {
    Biquad f;
    double w = 2 * kPi * hz / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
    double a0 = 1 + al;
    // This scaling gives unity gain at the centre whatever q is; a higher q narrows the band
    // without making its middle louder.
    f.b0_ = al / a0;
    f.b1_ = 0;
    f.b2_ = -al / a0;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - al) / a0;
    return f;
}

Biquad Biquad::peak(double hz, double q, double gainDb) {
    Biquad f;
    // The exponent uses 40, not 20, because A acts twice, once in the numerator and once in the
    // denominator. For 6 dB, A is about 1.41 and the gain at the centre about 2. At 0 dB both
    // halves match and the signal passes unchanged.
    double A = std::pow(10, gainDb / 40), w = 2 * kPi * hz / kRate, c = std::cos(w);
    double al = std::sin(w) / (2 * q);
    double a0 = 1 + al / A;
    f.b0_ = (1 + al * A) / a0;
    f.b1_ = -2 * c / a0;
    f.b2_ = (1 - al * A) / a0;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - al / A) / a0;
    return f;
}

float Biquad::process(float x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // Older values shift first; writing x1_ or y1_ before copying them would lose a sample of
    // history. The feedback keeps y in double, and only the returned value is rounded to float.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

void lowpass(std::vector<float>& s, double hz, double q) {
    // Each call starts from a silent filter, so a signal must be passed whole, not in blocks.
    // Calling twice on the same signal cascades two filters for a steeper slope, as pad() does.
    Biquad f = Biquad::lowpass(hz, q);
    for (float& v : s) {
        v = f.process(v);
    }
}

void highpass(std::vector<float>& s, double hz, double q) {
    Biquad f = Biquad::highpass(hz, q);
    for (float& v : s) {
        v = f.process(v);
    }
}

void bandpass(std::vector<float>& s, double hz, double q) {
    Biquad f = Biquad::bandpass(hz, q);
    for (float& v : s) {
        v = f.process(v);
    }
}

std::vector<float> noise(size_t n, uint64_t seed) {
    // A fresh generator per call makes the result depend on seed and n alone; two layers that
    // should differ need different seeds.
    Rng rng(seed);
    std::vector<float> out(n);
    for (float& v : out) {
        v = static_cast<float>(rng.uniform() * 2 - 1);
    }
    return out;
}

namespace {

// A feedback delay line: a sample returns buf.size() calls later, and again on each round, scaled
// by feedback. store is a one-pole lowpass inside the loop, so highs die sooner than lows. damp 0
// leaves the loop unfiltered, damp 1 stops the echoes altogether. buf must be sized before the
// first call.
struct Comb {
    std::vector<float> buf;
    size_t pos = 0;
    float store = 0;
    float process(float in, float feedback, float damp) {
        // Read before write: this slot still holds the oldest sample, which is about to be
        // replaced.
        float out = buf[pos];
        store = out * (1 - damp) + store * damp;
        buf[pos] = in + store * feedback;
        if (++pos == buf.size()) {
            pos = 0;
        }
        return out;
    }
};

// Smears the combs' distinct echoes into a denser tail. It is the same kind of ring buffer, with a
// fixed feedback of 0.5, and also needs a non-empty buf.
struct Allpass {
    std::vector<float> buf;
    size_t pos = 0;
    float process(float in) {
        float b = buf[pos];
        float out = -in + b;
        buf[pos] = in + b * 0.5f;
        if (++pos == buf.size()) {
            pos = 0;
        }
        return out;
    }
};

} // namespace

Stereo reverb(const Stereo& in, double roomSize, double damping, double width) {
    // Freeverb's tunings at 44.1 kHz; the right channel is spread by 23 samples.
    const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int alls[4] = {556, 441, 341, 225};
    Stereo out(in.size());
    // Runs once per channel, on two threads at once. That needs no lock because both only read in,
    // own their filters and write to different vectors of out, which already has its full size.
    auto channel = [&](int ch) {
        int spread = ch == 0 ? 0 : 23;
        std::vector<Comb> cs(8);
        std::vector<Allpass> as(4);
        for (int i = 0; i < 8; ++i) {
            cs[i].buf.assign(static_cast<size_t>(combs[i] + spread), 0.f);
        }
        for (int i = 0; i < 4; ++i) {
            as[i].buf.assign(static_cast<size_t>(alls[i] + spread), 0.f);
        }
        // Room size sets how much survives each round: 0.5 gives 0.84, 1 gives 0.98. The factor
        // must stay below 1 or the tail would grow instead of fading.
        float fb = static_cast<float>(0.7 + 0.28 * roomSize);
        float damp = static_cast<float>(damping);
        std::vector<float>& dst = ch == 0 ? out.left : out.right;
        for (size_t n = 0; n < in.size(); ++n) {
            // Both channels hear the same mono sum, so the width comes from the delay spread
            // alone. The small factor makes up for adding eight resonating combs.
            float x = (in.left[n] + in.right[n]) * 0.015f;
            float acc = 0;
            for (auto& c : cs) {
                acc += c.process(x, fb, damp);
            }
            for (auto& a : as) {
                acc = a.process(acc);
            }
            dst[n] = acc;
        }
    };
    std::thread right(channel, 1);
    channel(0);
    // The join must come before the width step, which reads both channels, and before return, as
    // the thread holds references to locals.
    right.join();
    // Width: mix the channels towards mono when below 1.
    double w1 = width / 2 + 0.5, w2 = (1 - width) / 2;
    for (size_t n = 0; n < out.size(); ++n) {
        float l = out.left[n], r = out.right[n];
        out.left[n] = static_cast<float>(l * w1 + r * w2);
        out.right[n] = static_cast<float>(r * w1 + l * w2);
    }
    return out;
}

void addReverb(Stereo& in, double send, double roomSize, double damping) {
    // The wet signal is finished in its own buffer before it's added, so the reverb never hears
    // its own output. The dry sound keeps its level, and a tail running past the end of in is cut.
    Stereo wet = reverb(in, roomSize, damping);
    in.mix(wet, 0, send);
}

double peak(const Stereo& s) {
    double p = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        p = std::max({p, std::abs(static_cast<double>(s.left[i])),
                      std::abs(static_cast<double>(s.right[i]))});
    }
    return p;
}

void normalise(Stereo& s, double dbfs) {
    double p = peak(s);
    // A silent buffer has no peak to scale and would divide by zero, so it stays as it is.
    if (p <= 0) {
        return;
    }
    // One gain for both channels preserves the stereo balance. At -6 dB the target is about 0.501,
    // so a peak of 0.25 is scaled by about 2.
    float g = static_cast<float>(std::pow(10.0, dbfs / 20) / p);
    for (size_t i = 0; i < s.size(); ++i) {
        s.left[i] *= g;
        s.right[i] *= g;
    }
}

void softLimit(Stereo& s, double ceiling) {
    auto f = [ceiling](float v) {
        double knee = ceiling * 0.7;
        double a = std::abs(v);
        if (a <= knee) {
            return v;
        }
        double over = (a - knee) / (ceiling - knee);
        // tanh starts with slope 1, so the curve leaves the knee without a corner, and it levels
        // off at the ceiling. With ceiling 0.95 the knee is 0.665 and a sample of 1.0 comes out
        // near 0.90.
        double shaped = knee + (ceiling - knee) * std::tanh(over);
        return static_cast<float>(v < 0 ? -shaped : shaped);
    };
    for (size_t i = 0; i < s.size(); ++i) {
        s.left[i] = f(s.left[i]);
        s.right[i] = f(s.right[i]);
    }
}

void fadeEdges(Stereo& s, double fadeIn, double fadeOut) {
    // Capping at the buffer length keeps both loops in range. In a very short sound the two fades
    // overlap and multiply.
    size_t fi = std::min(s.size(), frames(fadeIn)), fo = std::min(s.size(), frames(fadeOut));
    for (size_t i = 0; i < fi; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fi);
        s.left[i] *= g;
        s.right[i] *= g;
    }
    for (size_t i = 0; i < fo; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fo);
        // Counts back from the end, so the very last sample gets gain 0.
        s.left[s.size() - 1 - i] *= g;
        s.right[s.size() - 1 - i] *= g;
    }
}

std::vector<float> electricPiano(double hz, double velocity, double hold, double length) {
    // Two-operator FM: a sine tine with a bell-like bark that fades, softer when played soft.
    std::vector<float> out(frames(length));
    double index0 = 1.2 + 1.6 * velocity;
    // Low notes ring longer: the time constant is 2.6 s at 220 Hz and 1.85 s at 880 Hz.
    double body = 1, bodyStep = decayStep(1.6 + 220 / hz);
    double idxDecay = 1, idxStep = decayStep(0.35);
    double barkDecay = 1, barkStep = decayStep(0.05);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = body * adsr(t, 0.003, 0.1, 1, 0.25, hold);
        double idx = index0 * idxDecay + 0.25;
        double bark = 0.18 * velocity * barkDecay * sine(hz * 14 * t);
        double mod = sine(hz * t);
        // sine() takes cycles while the modulation depth is in radians, hence the division by 2
        // pi. The depth falls towards 0.25, so the tone mellows as it rings.
        double car = sine(hz * t + (idx * mod + bark) / (2 * kPi));
        double trem = 1 + 0.04 * sine(4.5 * t);
        out[i] = static_cast<float>(car * env * trem * velocity);
        body *= bodyStep;
        idxDecay *= idxStep;
        barkDecay *= barkStep;
    }
    // Velocity opens the filter as well as raising level and depth: 0.5 gives a cutoff of 3550 Hz.
    lowpass(out, std::min(9000.0, 1800 + 3500 * velocity));
    return out;
}

std::vector<float> vibraphone(double hz, double velocity, double length) {
    // Bar partials at 1, 4 and 10 times the fundamental, each with its own decay, and the
    // slow tremolo of the motor.
    std::vector<float> out(frames(length));
    double d1 = 1, d2 = 1, d3 = 1;
    double s1 = decayStep(2.2), s2 = decayStep(0.5), s3 = decayStep(0.12);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double a = std::min(1.0, t / 0.002);
        double v =
            sine(hz * t) * d1 + 0.25 * sine(hz * 3.98 * t) * d2 + 0.08 * sine(hz * 9.9 * t) * d3;
        double trem = 1 - 0.25 * (0.5 + 0.5 * sine(5.2 * t));
        // There is no release stage; the last 0.2 s fade in a straight line to zero at length,
        // whatever is still ringing.
        double tail = std::min(1.0, std::max(0.0, (length - t) / 0.2));
        out[i] = static_cast<float>(v * a * trem * tail * velocity);
        d1 *= s1;
        d2 *= s2;
        d3 *= s3;
    }
    return out;
}

std::vector<float> bass(double hz, double velocity, double hold) {
    // A round upright-style pluck: fundamental and a few soft harmonics, a thumpy attack.
    double length = hold + 0.25;
    std::vector<float> out(frames(length));
    double d0 = 1, d1 = 1, d2 = 1, d3 = 1;
    double s0 = decayStep(1.4), s1 = decayStep(0.3), s2 = decayStep(0.15), s3 = decayStep(0.04);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = adsr(t, 0.006, 0.25, 0.55, 0.12, hold) * d0;
        double v = sine(hz * t) + 0.35 * sine(2 * hz * t) * d1 + 0.12 * sine(3 * hz * t) * d2;
        double thump = 0.5 * sine(hz * 0.5 * t) * d3;
        out[i] = static_cast<float>((v + thump) * env * velocity);
        d0 *= s0;
        d1 *= s1;
        d2 *= s2;
        d3 *= s3;
    }
    lowpass(out, 1200);
    return out;
}

std::vector<float> bell(double hz, double velocity, double length, double brightness) {
    // A soft glassy bell: inharmonic partials with faster decay the higher they are.
    const double ratios[5] = {1, 2.0, 2.76, 4.07, 5.43};
    const double gains[5] = {1, 0.45, 0.3, 0.16, 0.08};
    double level[5], step[5];
    for (int k = 0; k < 5; ++k) {
        level[k] = gains[k] * (k == 0 ? 1 : brightness);
        // Higher partials get shorter time constants: for a 1.2 s bell the first has 0.54 s and
        // the fifth about 0.13 s. Brightness leaves the fundamental alone.
        step[k] = decayStep(length * 0.45 / (1 + k * 0.8));
    }
    std::vector<float> out(frames(length));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 0; k < 5; ++k) {
            v += level[k] * sine(hz * ratios[k] * t);
            level[k] *= step[k];
        }
        double a = std::min(1.0, t / 0.0015);
        double tail = std::min(1.0, std::max(0.0, (length - t) / 0.05));
        // The five gains add up to 1.99 at brightness 1, so halving keeps the peak within
        // velocity.
        out[i] = static_cast<float>(v * a * tail * velocity * 0.5);
    }
    return out;
}

std::vector<float> pad(double hz, double hold, double length) {
    // Three slightly detuned soft saws, filtered warm, slow in and out.
    std::vector<float> out(frames(length));
    const double detune[3] = {-0.07, 0.0, 0.06};
    // Staggered starting phases keep the three ramps from jumping together at the first sample.
    double phase[3] = {0, 0.33, 0.66};
    double inc[3];
    for (int k = 0; k < 3; ++k) {
        inc[k] = hz * std::pow(2.0, detune[k] / 12) / kRate;
    }
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            phase[k] += inc[k];
            // Keeps the phase in 0..1, which the ramp on the next line turns into -1..1.
            phase[k] -= std::floor(phase[k]);
            v += 2 * phase[k] - 1;
        }
        out[i] = static_cast<float>(v / 3 * adsr(t, 0.6, 0.5, 0.8, 1.2, hold));
    }
    lowpass(out, 1400, 0.6);
    lowpass(out, 2400, 0.6);
    return out;
}

} // namespace bake::dsp
