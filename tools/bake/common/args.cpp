/*
 * Splits argv into an optional leading verb and a multimap from key to value, which the lookups
 * then read without changing.
 */
#include "tools/bake/common/args.h"

namespace bake {

Args::Args(int argc, char** argv) {
    int i = 1;
    if (i < argc && std::string(argv[i]).rfind("--", 0) != 0) {
        verb_ = argv[i++];
    }
    while (i < argc) {
        std::string key = argv[i++];
        if (key.rfind("--", 0) != 0) {
            continue;
        }
        key = key.substr(2);
        // The next word is the value even if it starts with "--"; a key at the very end gets an
        // empty value and still counts as given.
        std::string value = i < argc ? argv[i++] : "";
        values_.emplace(key, value);
    }
}

std::string Args::get(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

std::vector<std::string> Args::all(const std::string& key) const {
    std::vector<std::string> out;
    // Repeats come back in command-line order, because equal keys keep their insertion order.
    auto [first, last] = values_.equal_range(key);
    for (auto it = first; it != last; ++it) {
        out.push_back(it->second);
    }
    return out;
}

std::vector<std::string> Args::missing(const std::vector<std::string>& required) const {
    std::vector<std::string> out;
    for (const auto& key : required) {
        if (!has(key)) {
            out.push_back(key);
        }
    }
    return out;
}

} // namespace bake
