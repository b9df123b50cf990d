#pragma once
// A counter store over a plain map that remembers every change in order.
#include "game/gameplay/gameplay_host.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class CounterMap : public game::sgCounterStore {
public:
    int32_t counter(const std::string& name) const override {
        auto it = values.find(name);
        return it == values.end() ? 0 : it->second;
    }
    void setCounter(const std::string& name, int32_t value) override {
        values[name] = value;
        changes.emplace_back(name, value);
    }

    std::map<std::string, int32_t> values;
    std::vector<std::pair<std::string, int32_t>> changes;
};

} // namespace testing_support
