#pragma once
// gAny: the engine's one dynamic value, and gAnyDict, a text-keyed dictionary of them with
// typed access and one change observer.
#include <boost/any.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TAM {

class gAny;

// A property-list date: whole seconds since 1970-01-01T00:00:00 UTC.
struct gDate {
    int64_t seconds = 0;
    bool operator==(const gDate&) const = default;
};

using gAnyArray = std::vector<gAny>;
// Byte-wise key order (std::string compares as unsigned bytes); writers rely on it.
using gAnyMap = std::map<std::string, gAny>;
using gAnyData = std::vector<uint8_t>;

class gAny : public boost::any {
public:
    gAny() = default;
    gAny(const gAny&) = default;
    gAny(gAny&&) noexcept = default;
    gAny& operator=(const gAny&) = default;
    gAny& operator=(gAny&&) noexcept = default;
    virtual ~gAny() = default;

    gAny(bool v) : boost::any(v) {}
    gAny(int16_t v) : boost::any(v) {}
    gAny(int32_t v) : boost::any(v) {}
    gAny(uint32_t v) : boost::any(v) {}
    gAny(long v) : boost::any(v) {}
    gAny(long long v) : boost::any(v) {}
    gAny(float v) : boost::any(v) {}
    gAny(double v) : boost::any(v) {}
    gAny(const std::string& v) : boost::any(v) {}
    gAny(std::string&& v) : boost::any(std::move(v)) {}
    gAny(const char* v) : boost::any(std::string(v)) {}
    gAny(const gAnyArray& v) : boost::any(v) {}
    gAny(gAnyArray&& v) : boost::any(std::move(v)) {}
    gAny(const gAnyMap& v) : boost::any(v) {}
    gAny(gAnyMap&& v) : boost::any(std::move(v)) {}
    gAny(const gAnyData& v) : boost::any(v) {}
    gAny(gAnyData&& v) : boost::any(std::move(v)) {}
    gAny(const gDate& v) : boost::any(v) {}

    // Typed access: the held value when it is exactly of kind T, else null. No conversions.
    template <typename T> T* as() { return boost::any_cast<T>(static_cast<boost::any*>(this)); }
    template <typename T> const T* as() const {
        return boost::any_cast<T>(static_cast<const boost::any*>(this));
    }
    template <typename T> bool is() const { return as<T>() != nullptr; }
};

class gAnyDict {
public:
    using Observer = void (*)(void* context, const std::string& key, gAny& value);

    gAnyDict() = default;
    explicit gAnyDict(gAnyMap entries) : entries_(std::move(entries)) {}
    // A copy never carries the observer: it watches its own dictionary only.
    gAnyDict(const gAnyDict& other) : entries_(other.entries_) {}
    gAnyDict& operator=(const gAnyDict& other) {
        entries_ = other.entries_;
        return *this;
    }

    bool hasKey(const std::string& key) const { return entries_.count(key) != 0; }

    // Typed getters: empty when the key is absent or holds another kind.
    std::optional<bool> getBool(const std::string& key) const { return get<bool>(key); }
    std::optional<int32_t> getInt(const std::string& key) const { return get<int32_t>(key); }
    // A real stored as a double (as property lists read every real) answers too, narrowed.
    std::optional<float> getFloat(const std::string& key) const;
    std::optional<std::string> getString(const std::string& key) const {
        return get<std::string>(key);
    }
    // A copy of the dictionary under key, without an observer.
    std::optional<gAnyDict> getDict(const std::string& key) const;
    // The stored value itself; null when absent. Changes through it are not observed.
    gAny* getAny(const std::string& key);
    const gAny* getAny(const std::string& key) const;

    void setBool(const std::string& key, bool value) { set(key, gAny(value)); }
    void setInt(const std::string& key, int32_t value) { set(key, gAny(value)); }
    void setFloat(const std::string& key, float value) { set(key, gAny(value)); }
    void setString(const std::string& key, const std::string& value) { set(key, gAny(value)); }
    // Stores any value under key and notifies the observer.
    void set(const std::string& key, gAny value);

    void setObserver(void* context, Observer observer) {
        observerContext_ = context;
        observer_ = observer;
    }

    gAnyMap& entries() { return entries_; }
    const gAnyMap& entries() const { return entries_; }

private:
    template <typename T> std::optional<T> get(const std::string& key) const {
        auto it = entries_.find(key);
        if (it == entries_.end()) {
            return std::nullopt;
        }
        const T* value = it->second.as<T>();
        if (value == nullptr) {
            return std::nullopt;
        }
        return *value;
    }

    gAnyMap entries_;
    void* observerContext_ = nullptr;
    Observer observer_ = nullptr;
};

} // namespace TAM
