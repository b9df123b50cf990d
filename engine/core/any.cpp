/*
 * Looks up, converts and stores values in a text-keyed dictionary, telling an observer after each
 * store.
 */
#include "engine/core/any.h"

namespace TAM {

std::optional<gAnyDict> gAnyDict::getDict(const std::string& key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return std::nullopt;
    }
    const gAnyMap* map = it->second.as<gAnyMap>();
    if (map == nullptr) {
        return std::nullopt;
    }
    return gAnyDict(*map);
}

// Kinds must match exactly, with double the one exception, so a stored integer 3 gives an empty
// result.
std::optional<float> gAnyDict::getFloat(const std::string& key) const {
    if (std::optional<float> single = get<float>(key)) {
        return single;
    }
    if (std::optional<double> real = get<double>(key)) {
        return static_cast<float>(*real);
    }
    return std::nullopt;
}

gAny* gAnyDict::getAny(const std::string& key) {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

const gAny* gAnyDict::getAny(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void gAnyDict::set(const std::string& key, gAny value) {
    gAny& stored = entries_[key];
    stored = std::move(value);
    // The observer runs after the store, even when the value is unchanged, and may alter the entry
    // in place through the reference.
    if (observer_ != nullptr) {
        observer_(observerContext_, key, stored);
    }
}

} // namespace TAM
