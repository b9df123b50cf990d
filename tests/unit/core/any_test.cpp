/*
 * Pins down the rules of the variant value and the string-keyed dictionary built on it. Typed
 * reads match the stored kind without converting, apart from reading a double as a float. Copies
 * are deep, and a nested dictionary is handed out as a copy. An observer hears the typed setters
 * but not writes made through a pointer to the stored value.
 */
#include "engine/core/any.h"

#include <gtest/gtest.h>

using namespace TAM;

TEST(AnyTest, TypedAccessNeedsTheExactKind) {
    gAny i(int32_t{7});
    EXPECT_NE(i.as<int32_t>(), nullptr);
    EXPECT_EQ(i.as<float>(), nullptr);
    EXPECT_EQ(i.as<uint32_t>(), nullptr);
    EXPECT_EQ(i.as<bool>(), nullptr);
    gAny b(true);
    EXPECT_EQ(b.as<int32_t>(), nullptr);
    EXPECT_TRUE(gAny().empty());
    EXPECT_EQ(gAny().as<int32_t>(), nullptr);
}

// Changes the copy at two depths, a map inside the array and the array itself, so sharing at
// either level would show in the source.
TEST(AnyTest, CopiesAreDeep) {
    gAnyMap inner{{"x", gAny(int32_t{1})}};
    gAny source(gAnyArray{gAny(inner), gAny("text")});
    gAny copy = source;
    (*copy.as<gAnyArray>())[0].as<gAnyMap>()->at("x") = gAny(int32_t{2});
    copy.as<gAnyArray>()->push_back(gAny(1.5));
    const auto& original = *source.as<gAnyArray>();
    ASSERT_EQ(original.size(), 2u);
    EXPECT_EQ(*original[0].as<gAnyMap>()->at("x").as<int32_t>(), 1);
}

// Bytes compare as unsigned: B is 0x42, a is 0x61 and 0xC3 comes last. A signed comparison would
// put 0xC3 first. A prefix sorts before the longer key, so "a" precedes "ab".
TEST(AnyDictTest, KeysIterateInByteOrder) {
    gAnyDict dict;
    dict.setInt("a", 1);
    dict.setInt("B", 2);
    dict.setInt("ab", 3);
    dict.setInt("\xC3\xA9", 4); // bytes above 127 sort after ASCII
    std::vector<std::string> keys;
    for (const auto& [key, value] : dict.entries()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "ab", "\xC3\xA9"}));
}

TEST(AnyDictTest, GettersReportAbsentAndOtherKinds) {
    gAnyDict dict;
    dict.setString("name", "lane");
    dict.setFloat("volume", 0.5f);
    EXPECT_FALSE(dict.getInt("missing").has_value());
    EXPECT_FALSE(dict.getInt("name").has_value());
    EXPECT_FALSE(dict.getBool("volume").has_value());
    EXPECT_EQ(dict.getString("name").value(), "lane");
    EXPECT_FLOAT_EQ(dict.getFloat("volume").value(), 0.5f);
    EXPECT_EQ(dict.getAny("missing"), nullptr);
    EXPECT_FALSE(dict.getDict("name").has_value());

    dict.setInt("name", 3); // replaces the string
    EXPECT_FALSE(dict.getString("name").has_value());
    EXPECT_EQ(dict.getInt("name").value(), 3);
}

// Property lists read every real back as a double: getFloat must find it.
TEST(AnyDictTest, GetFloatReadsARealStoredAsADouble) {
    gAnyDict dict(gAnyMap{{"volume", gAny(0.25)}, {"count", gAny(3)}, {"on", gAny(true)}});
    EXPECT_FLOAT_EQ(dict.getFloat("volume").value_or(-1.0f), 0.25f);
    EXPECT_FALSE(dict.getFloat("count").has_value()); // still no conversion from integers
    EXPECT_FALSE(dict.getFloat("on").has_value());
    EXPECT_FALSE(dict.getFloat("missing").has_value());
}

// The observer is a plain function with a context pointer, which record() casts back to the log.
// The log must outlive the dictionary's use of it, so the tests declare it first.
struct ObserverLog {
    std::vector<std::string> keys;
    static void record(void* context, const std::string& key, gAny& /*value*/) {
        static_cast<ObserverLog*>(context)->keys.push_back(key);
    }
};

// getAny() returns a pointer into the dictionary, so assigning through it changes the value
// without passing a setter.
TEST(AnyDictTest, ObserverSeesEveryTypedSetButNotWritesThroughGetAny) {
    ObserverLog log;
    gAnyDict dict;
    dict.setObserver(&log, &ObserverLog::record);
    dict.setBool("fullscreen", true);
    dict.setBool("fullscreen", true); // same value still notifies
    *dict.getAny("fullscreen") = gAny(false);
    EXPECT_EQ(log.keys, (std::vector<std::string>{"fullscreen", "fullscreen"}));
    EXPECT_FALSE(dict.getBool("fullscreen").value());
}

TEST(AnyDictTest, NestedDictIsAnUnobservedCopy) {
    ObserverLog log;
    gAnyDict dict;
    dict.set("options", gAny(gAnyMap{{"music", gAny(0.8f)}}));
    // Attached after the first set, so the log starts empty and any entry would come from the
    // nested write.
    dict.setObserver(&log, &ObserverLog::record);
    auto nested = dict.getDict("options");
    ASSERT_TRUE(nested.has_value());
    nested->setFloat("music", 0.1f);
    EXPECT_TRUE(log.keys.empty());
    EXPECT_FLOAT_EQ(*dict.getAny("options")->as<gAnyMap>()->at("music").as<float>(), 0.8f);
}
