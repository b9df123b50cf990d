#pragma once
// sgMultiplier: the score multiplier that grows while the player keeps matching quickly and
// sinks while the charge runs down.
#include <cstdint>

namespace game {

struct sgMultiplierRates {
    uint32_t actionsPerLevel = 0; // action_to_multipler
    float baseCharge = 0.0f;      // time_decrease: charge one action adds at multiplier 1
    float chargeReduction = 0.0f; // time_reduction: less charge per level above 1
};

class sgMultiplier {
public:
    void configure(const sgMultiplierRates& settings) { settings_ = settings; }
    const sgMultiplierRates& settings() const { return settings_; }

    // Value 1, percent 0, charge 0.
    void reset();
    // One action: the charge grows by the gain of the current value.
    void action();
    // One frame of dt seconds; true when the value or the percent changed.
    bool update(float dt);

    // Charge one action adds at level k.
    float gain(int32_t k) const;
    // Charge needed to pass level k; threshold(0) is 0.
    float threshold(int32_t k) const;
    // The highest level the multiplier may reach: the last level whose gain is positive (at
    // least 1). Past it the thresholds stop growing, so searching further would never end.
    int32_t topLevel() const;

    int32_t value = 1;
    float percent = 0.0f;
    float charge = 0.0f;

private:
    sgMultiplierRates settings_;
};

// The first level whose gain is 0 or below, for settings whose charge can reach it (every
// such level can be reached: actions keep adding the positive gains below it); 0 when the
// gain stays positive at every level.
int32_t multiplierNonPositiveGainLevel(const sgMultiplierRates& settings);

} // namespace game
