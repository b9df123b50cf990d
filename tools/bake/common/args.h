#pragma once
// Command lines of the baking tools: one verb, then "--key value" pairs.
#include <map>
#include <string>
#include <vector>

namespace bake {

class Args {
public:
    Args(int argc, char** argv);

    const std::string& verb() const { return verb_; }
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // The value of --key, or fallback when it was not given.
    std::string get(const std::string& key, const std::string& fallback = "") const;
    // Every value given for a key that may repeat (--dir a --dir b).
    std::vector<std::string> all(const std::string& key) const;
    // Names of required keys that are missing; empty when the command line is complete.
    std::vector<std::string> missing(const std::vector<std::string>& required) const;

private:
    std::string verb_;
    std::multimap<std::string, std::string> values_;
};

} // namespace bake
