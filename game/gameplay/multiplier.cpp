#include "game/gameplay/multiplier.h"

#include <cmath>
#include <limits>

namespace game {

namespace {
// Levels beyond this are never searched: with a tiny positive reduction the last positive
// level can lie very far out, and no player charges that far.
constexpr int32_t kLevelCap = 100000;
} // namespace

void sgMultiplier::reset() {
    value = 1;
    percent = 0.0f;
    charge = 0.0f;
}

void sgMultiplier::action() {
    if (value >= 1) {
        charge += gain(value);
    }
}

float sgMultiplier::gain(int32_t k) const {
    return settings_.baseCharge - static_cast<float>(k - 1) * settings_.chargeReduction;
}

float sgMultiplier::threshold(int32_t k) const {
    // actions × (gain(1) + … + gain(k)), the arithmetic series in closed form.
    if (k <= 0) {
        return 0.0f;
    }
    double n = k;
    double sum = n * settings_.baseCharge - n * (n - 1.0) / 2.0 * settings_.chargeReduction;
    return static_cast<float>(settings_.actionsPerLevel * sum);
}

int32_t sgMultiplier::topLevel() const {
    // Without actions per level every threshold is 0 and no level could ever be passed.
    if (settings_.actionsPerLevel == 0 || settings_.baseCharge <= 0.0f) {
        return 1;
    }
    if (settings_.chargeReduction <= 0.0f) {
        return kLevelCap;
    }
    // gain(k) > 0  ⇔  k < 1 + base / reduction.
    double limit = 1.0 + static_cast<double>(settings_.baseCharge) / settings_.chargeReduction;
    double top = std::ceil(limit) - 1.0;
    while (top >= 2.0 && gain(static_cast<int32_t>(std::min<double>(top, kLevelCap))) <= 0.0f) {
        top -= 1.0;
    }
    if (top < 1.0) {
        return 1;
    }
    return top > kLevelCap ? kLevelCap : static_cast<int32_t>(top);
}

bool sgMultiplier::update(float dt) {
    if (charge <= 0.0f) {
        return false;
    }
    charge -= dt;
    if (charge < 0.0f) {
        charge = 0.0f;
    }
    int32_t top = topLevel();
    int32_t next = 1;
    while (next < top && charge >= threshold(next)) {
        ++next;
    }
    if (next != value) {
        value = next;
        return true;
    }
    float span = static_cast<float>(settings_.actionsPerLevel) * gain(value);
    float fresh = 0.0f;
    if (span > 0.0f) {
        fresh = (charge - threshold(value - 1)) / span;
        // At the top level the charge may run past the level's end.
        if (fresh > 1.0f) {
            fresh = 1.0f;
        }
    }
    if (fresh != percent) {
        percent = fresh;
        return true;
    }
    return false;
}

int32_t multiplierNonPositiveGainLevel(const sgMultiplierRates& settings) {
    sgMultiplier probe;
    probe.configure(settings);
    if (settings.baseCharge <= 0.0f) {
        return 1;
    }
    if (settings.chargeReduction <= 0.0f) {
        return 0;
    }
    int32_t top = probe.topLevel();
    return top >= kLevelCap ? 0 : top + 1;
}

} // namespace game
