/*
 * Renders short game sounds by name. renderEffect looks the kind up in a table, calls its builder
 * and softens the result; each builder allocates a stereo buffer, adds voices, knocks and shaped
 * noise at chosen times, and many finish with a reverb over the whole mix. The buffer length fixed
 * at the start decides how much tail survives, since later material is dropped. Noise and random
 * choices derive from the seed in the parameters, with small offsets so that layers differ. Reverb
 * has to come after the last dry layer, or that layer would stay dry.
 */
#include "tools/bake/sounds/effects.h"

#include <algorithm>
#include <functional>
#include <map>

namespace bake {

using namespace dsp;

namespace {

std::vector<float> envelopeNoise(double seconds, uint64_t seed, double attack, double tau) {
    std::vector<float> n = noise(frames(seconds), seed);
    for (size_t i = 0; i < n.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A straight rise over attack, then an exponential fall. Clamping t - attack at zero holds
        // the decay at 1 during the rise, so the two parts meet at full level.
        n[i] *=
            static_cast<float>(std::min(1.0, t / attack) * decay(std::max(0.0, t - attack), tau));
    }
    return n;
}

// A short wooden knock: two damped resonances and a breath of noise.
std::vector<float> knock(double hz, double tau, uint64_t seed) {
    // Six time constants bring the ring down to about 0.25 % before the buffer ends, so the cut
    // isn't heard. A tau of 0.008 gives 58 ms.
    std::vector<float> out(frames(tau * 6 + 0.01));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        out[i] = static_cast<float>(
            (std::sin(2 * kPi * hz * t) + 0.5 * std::sin(2 * kPi * hz * 2.3 * t)) * decay(t, tau) *
            std::min(1.0, t / 0.0008));
    }
    // The noise is centred above the knock's own pitch and is over in 10 ms, so it colours only
    // the strike.
    std::vector<float> n = envelopeNoise(0.01, seed, 0.0005, 0.002);
    bandpass(n, hz * 1.5, 1.2);
    for (size_t i = 0; i < n.size() && i < out.size(); ++i) {
        out[i] += n[i] * 0.6f;
    }
    return out;
}

Stereo click(const EffectParams& p) {
    Stereo s(frames(0.09));
    s.add(knock(1750 * p.pitch, 0.008, p.seed), 0, 0.8, -0.05);
    // The second knock comes 1.5 ms later, too close to be heard as a separate hit, and the next
    // seed gives it different noise.
    s.add(knock(2900 * p.pitch, 0.004, p.seed + 1), frames(0.0015), 0.35, 0.05);
    return s;
}

Stereo tick(const EffectParams& p) {
    Stereo s(frames(0.12));
    s.add(knock(1100 * p.pitch, 0.012, p.seed), 0, 0.7, 0);
    s.add(bell(2200 * p.pitch, 0.25, 0.1), frames(0.002), 0.5, 0.1);
    return s;
}

// A card sliding through the air: noise swept through a band filter.
Stereo swish(const EffectParams& p) {
    double len = p.length > 0 ? p.length : 0.28;
    std::vector<float> n = noise(frames(len), p.seed);
    Biquad f = Biquad::bandpass(1000, 1.1);
    for (size_t i = 0; i < n.size(); ++i) {
        double t = static_cast<double>(i) / kRate, x = t / len;
        if (i % 32 == 0) {
            // The centre climbs from 700 Hz to 3300 Hz halfway and back, times pitch. Updating
            // once per 32 samples, about every 0.7 ms, avoids computing sines and cosines for each
            // sample.
            f = Biquad::bandpass((700 + 2600 * std::sin(kPi * x)) * p.pitch, 1.3);
        }
        // The exponent moves the loudest point to about 31 % of the length, ahead of the brightest
        // point at 50 %. The square makes both ends gentler.
        double env = std::sin(kPi * std::pow(x, 0.6));
        n[i] = f.process(n[i]) * static_cast<float>(env * env);
    }
    // Soft paper, not hiss: keep the air below 6 kHz.
    lowpass(n, 5500, 0.6);
    lowpass(n, 7000, 0.6);
    Stereo s(n.size() + frames(0.05));
    // The card crosses from left to right.
    for (size_t i = 0; i < n.size(); ++i) {
        // Stereo::add takes one pan per note, so this movement applies the same pan law per
        // sample, from -0.5 to 0.5. At the centre 1.4 * 0.707 is about 1 on each side.
        double pan = -0.5 + static_cast<double>(i) / n.size();
        double a = (pan + 1) * kPi / 4;
        s.left[i] += static_cast<float>(n[i] * std::cos(a) * 1.4);
        s.right[i] += static_cast<float>(n[i] * std::sin(a) * 1.4);
    }
    return s;
}

Stereo chime(const EffectParams& p) {
    // A bright major sixth, the upper note a touch later, in a small room.
    Stereo s(frames(1.4));
    s.add(bell(midiToHz(88) * p.pitch, 0.7, 1.2), 0, 0.7, -0.2);
    s.add(bell(midiToHz(93) * p.pitch, 0.6, 1.2), frames(0.06), 0.6, 0.2);
    s.add(bell(midiToHz(100) * p.pitch, 0.3, 0.8, 0.5), frames(0.11), 0.3, 0.0);
    addReverb(s, 0.5, 0.55, 0.4);
    return s;
}

Stereo sparkle(const EffectParams& p) {
    Stereo s(frames(0.9));
    const int notes[4] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        // Starts are 45 ms apart and pans run from -0.3 to 0.3, so the run crosses the field as it
        // climbs. The last bell ends at 0.635 s, leaving the rest to the reverb.
        s.add(bell(midiToHz(notes[i]) * p.pitch, 0.5, 0.5, 0.8), frames(0.045 * i), 0.45,
              -0.3 + 0.2 * i);
    }
    addReverb(s, 0.6, 0.6, 0.4);
    return s;
}

// The joker is played: a soft whoosh up into a shimmering chord.
Stereo magic(const EffectParams& p) {
    Stereo s(frames(1.8));
    std::vector<float> up(frames(0.45));
    double phase = 0;
    for (size_t i = 0; i < up.size(); ++i) {
        double t = static_cast<double>(i) / kRate, x = t / 0.45;
        double hz = (300 + 900 * x * x) * p.pitch;
        // A changing frequency has to be summed step by step. Using hz * t instead would apply the
        // current frequency to all the time gone by and bend the glide from 300 to 1200 Hz too
        // far.
        phase += hz / kRate;
        up[i] = static_cast<float>(std::sin(2 * kPi * phase) * std::sin(kPi * x) * 0.4);
    }
    s.add(up, 0, 0.6, 0);
    std::vector<float> air = envelopeNoise(0.5, p.seed, 0.3, 0.1);
    bandpass(air, 3000, 0.8);
    s.add(air, 0, 0.5, 0.3);
    const int chord[4] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i) {
        // The first bell enters at 0.42 s, just before the 0.45 s sweep has faded, so there is no
        // gap between the two.
        s.add(bell(midiToHz(chord[i]) * p.pitch, 0.45, 1.2, 0.7), frames(0.42 + 0.03 * i), 0.45,
              -0.4 + 0.27 * i);
    }
    addReverb(s, 0.7, 0.7, 0.35);
    return s;
}

// The multiplier charges: a warm tone gliding up a fifth, doubled an octave above.
Stereo rise(const EffectParams& p) {
    // A length of zero or less means the built-in default; swish treats it the same way.
    double len = p.length > 0 ? p.length : 0.55;
    std::vector<float> v(frames(len));
    double ph1 = 0, ph2 = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        double t = static_cast<double>(i) / kRate, x = t / len;
        // Seven semitones make the fifth. The exponent below 1 puts most of the climb early:
        // halfway through, the note is already near 71.3 of 67..74.
        double hz = midiToHz(67 + 7 * std::pow(x, 0.7)) * p.pitch;
        ph1 += hz / kRate;
        ph2 += 2 * hz / kRate;
        // x stays below 1 because the loop stops at len; past it, the power of a negative base
        // would be NaN.
        double env = std::min(1.0, t / 0.03) * std::pow(1 - x, 1.5);
        v[i] = static_cast<float>((std::sin(2 * kPi * ph1) + 0.3 * std::sin(2 * kPi * ph2)) * env);
    }
    Stereo s(v.size() + frames(0.4));
    s.add(v, 0, 0.6, 0);
    // The bell enters at 80 % of the glide, while the tone is fading out, and the extra 0.4 s of
    // buffer holds its end.
    s.add(bell(midiToHz(86) * p.pitch, 0.3, 0.4), frames(len * 0.8), 0.4, 0);
    addReverb(s, 0.35, 0.5, 0.4);
    return s;
}

// A deck riffled: quick paper flicks speeding up, then the squared-up pile.
Stereo shuffle(const EffectParams& p) {
    Stereo s(frames(0.95));
    Rng rng(p.seed);
    double t = 0.02;
    for (int i = 0; i < 34; ++i) {
        std::vector<float> flick =
            envelopeNoise(0.02, p.seed + static_cast<uint64_t>(i), 0.0005, 0.004);
        // Each flick draws twice from rng, first band and then gain. An added or removed draw
        // would change all the flicks after it for the same seed.
        bandpass(flick, rng.range(2200, 3800) * p.pitch, 1.5);
        lowpass(flick, 6000, 0.6);
        s.add(flick, static_cast<long>(frames(t)), rng.range(0.5, 0.8), -0.5 + i / 34.0);
        // The gap shrinks from 22 ms to about 10.5 ms over the 34 flicks, leaving t near 0.57 s.
        // The closing thump is placed from t, so it follows a change of count or pace.
        t += 0.022 - 0.00035 * i;
    }
    // The offset of 99 keeps this seed clear of those used by the flicks, p.seed to p.seed + 33.
    std::vector<float> thump = knock(240 * p.pitch, 0.02, p.seed + 99);
    lowpass(thump, 1500);
    s.add(thump, static_cast<long>(frames(t + 0.04)), 0.8, 0);
    return s;
}

// Pins scattering: wooden clatters of many sizes after the ball's thud.
void clatter(Stereo& s, double start, int pins, double spread, uint64_t seed) {
    Rng rng(seed);
    // Two knocks per pin: the first set at full gain, the second at half, as fainter clatter among
    // the rest.
    for (int i = 0; i < pins * 2; ++i) {
        // The exponent crowds the knocks towards the start: a draw of 0.5 lands at 0.29 of the
        // spread, so the crash is densest at impact and thins out.
        double at = start + spread * std::pow(rng.uniform(), 1.8);
        double hz = rng.range(450, 1400);
        std::vector<float> k = knock(hz, rng.range(0.012, 0.035), seed + static_cast<uint64_t>(i));
        s.add(k, static_cast<long>(frames(at)), rng.range(0.25, 0.6) * (i < pins ? 1.0 : 0.5),
              rng.range(-0.7, 0.7));
    }
}

Stereo ballHit(double rollLength, uint64_t seed) {
    // The 2.2 s after the roll are for what the callers add: clatter, bells and reverb tail.
    Stereo s(frames(rollLength + 2.2));
    // Rolling: low rumble growing as the ball comes near.
    std::vector<float> roll = noise(frames(rollLength), seed);
    lowpass(roll, 180, 0.9);
    lowpass(roll, 220, 0.7);
    for (size_t i = 0; i < roll.size(); ++i) {
        double x = static_cast<double>(i) / roll.size();
        // Two lowpasses leave little of the noise, so the factor 5 brings it back up. The square
        // keeps the roll faint at first and loudest right at the hit.
        roll[i] *= static_cast<float>(x * x * 5);
    }
    s.add(roll, 0, 0.9, 0);
    // The hit: a deep thud.
    std::vector<float> thud(frames(0.25));
    for (size_t i = 0; i < thud.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pitch drops as it rings. Since t also multiplies the bracket, the heard frequency is
        // 90 - 240t, from 90 Hz down to 30 Hz at the end.
        thud[i] = static_cast<float>(std::sin(2 * kPi * (90 - 120 * t) * t) * decay(t, 0.06));
    }
    s.add(thud, static_cast<long>(frames(rollLength)), 0.9, 0);
    return s;
}

Stereo strike(const EffectParams& p) {
    double roll = 0.5;
    Stereo s = ballHit(roll, p.seed);
    // Must use the same roll time as ballHit, or the pins would fall before or after the thud. Ten
    // pins give 20 knocks over 0.7 s. Pitch reaches only the bells, not the ball or pins.
    clatter(s, roll, 10, 0.7, p.seed + 5);
    // A bright fanfare rises out of the crash.
    const int notes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        s.add(bell(midiToHz(notes[i]) * p.pitch, 0.55, 1.2, 0.8), frames(roll + 0.35 + 0.08 * i),
              0.5, -0.3 + 0.2 * i);
    }
    s.add(bell(midiToHz(91) * p.pitch, 0.4, 1.2, 0.6), frames(roll + 0.7), 0.35, 0);
    addReverb(s, 0.45, 0.6, 0.45);
    return s;
}

Stereo spare(const EffectParams& p) {
    double roll = 0.35;
    Stereo s = ballHit(roll, p.seed);
    // Fewer pins and half the spread of a strike make a shorter, lighter crash, so the two bells
    // can come in sooner.
    clatter(s, roll, 4, 0.35, p.seed + 3);
    s.add(bell(midiToHz(79) * p.pitch, 0.5, 1.0), frames(roll + 0.3), 0.5, -0.2);
    s.add(bell(midiToHz(84) * p.pitch, 0.5, 1.1), frames(roll + 0.45), 0.5, 0.2);
    addReverb(s, 0.45, 0.6, 0.45);
    return s;
}

// An ordinary frame: a warm, gentle two-note close.
Stereo result(const EffectParams& p) {
    Stereo s(frames(1.6));
    s.add(electricPiano(midiToHz(72) * p.pitch, 0.5, 0.5, 1.2), 0, 0.6, -0.15);
    // The lower pair starts together 0.22 s after the first note, and their holds plus release fit
    // within the given lengths.
    s.add(electricPiano(midiToHz(67) * p.pitch, 0.45, 0.8, 1.4), frames(0.22), 0.6, 0.15);
    s.add(electricPiano(midiToHz(64) * p.pitch, 0.35, 0.8, 1.3), frames(0.22), 0.4, 0.0);
    addReverb(s, 0.45, 0.55, 0.4);
    return s;
}

// Bonus: coins of light, a quick rising arpeggio over a glitter of noise.
Stereo bonus(const EffectParams& p) {
    Stereo s(frames(1.3));
    const int notes[5] = {76, 79, 84, 88, 91};
    for (int i = 0; i < 5; ++i) {
        s.add(bell(midiToHz(notes[i]) * p.pitch, 0.55, 0.7, 0.9), frames(0.06 * i), 0.45,
              -0.4 + 0.2 * i);
    }
    std::vector<float> glitter = envelopeNoise(0.6, p.seed, 0.05, 0.15);
    // Only noise above the bells' fundamentals is kept. Its cutoff ignores pitch, so the glitter
    // stays put when the bells are retuned.
    highpass(glitter, 6000);
    s.add(glitter, frames(0.05), 0.12, 0);
    addReverb(s, 0.55, 0.6, 0.4);
    return s;
}

Stereo flip(const EffectParams& p) {
    Stereo s(frames(0.12));
    std::vector<float> n = envelopeNoise(0.08, p.seed, 0.004, 0.015);
    bandpass(n, 1800 * p.pitch, 0.9);
    s.add(n, 0, 1.2, 0);
    // The knock follows 10 ms after the noise begins, once its 4 ms rise is over, and stays well
    // below it in level.
    s.add(knock(600 * p.pitch, 0.01, p.seed + 1), frames(0.01), 0.3, 0);
    return s;
}

// A trophy: a short, happy fanfare.
Stereo fanfare(const EffectParams& p) {
    Stereo s(frames(2.0));
    // Each pair is a note and a time slot of 0.11 s. Slot 4 is left empty, a short breath before
    // the top note.
    const int melody[5][2] = {{67, 0}, {72, 1}, {76, 2}, {79, 3}, {84, 5}};
    for (const auto& m : melody) {
        double at = m[1] * 0.11;
        // Slot 5 marks the last note, which is held for 0.8 s instead of 0.12 s. Moving that note
        // means changing this test too.
        s.add(electricPiano(midiToHz(m[0]) * p.pitch, 0.7, m[1] == 5 ? 0.8 : 0.12, 1.2), frames(at),
              0.5, 0);
        s.add(bell(midiToHz(m[0] + 12) * p.pitch, 0.3, 0.6, 0.6), frames(at), 0.25, 0.2);
    }
    const int chord[3] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        // The pads enter at 0.55 s, the same moment as the last melody note (5 * 0.11), so the two
        // must be moved together.
        s.add(pad(midiToHz(chord[i]) * p.pitch, 0.7, 1.6), frames(0.55), 0.25, -0.3 + 0.3 * i);
    }
    addReverb(s, 0.5, 0.65, 0.4);
    return s;
}

} // namespace

// Takes the edge off the top octave of a whole effect: nothing harsh.
void soften(Stereo& s, double hz) {
    // Each channel gets a filter of its own, so no history passes from left to right.
    lowpass(s.left, hz, 0.6);
    lowpass(s.right, hz, 0.6);
}

Stereo renderEffect(const EffectParams& p) {
    // Built on the first call and then reused. A new builder can be reached only once its name is
    // listed here, and names must match exactly.
    static const std::map<std::string, std::function<Stereo(const EffectParams&)>> kinds = {
        {"click", click},     {"tick", tick},       {"swish", swish},   {"chime", chime},
        {"sparkle", sparkle}, {"magic", magic},     {"rise", rise},     {"shuffle", shuffle},
        {"strike", strike},   {"spare", spare},     {"result", result}, {"bonus", bonus},
        {"flip", flip},       {"fanfare", fanfare},
    };
    auto it = kinds.find(p.kind);
    if (it == kinds.end()) {
        // An unknown kind gives a buffer of zero frames and no message, so callers can tell by its
        // size.
        return Stereo();
    }
    Stereo s = it->second(p);
    // Bonus and sparkle get a higher cutoff because their character lies in the top range, such as
    // the glitter above 6 kHz.
    soften(s, p.kind == "bonus" || p.kind == "sparkle" ? 14000 : 10000);
    return s;
}

} // namespace bake
