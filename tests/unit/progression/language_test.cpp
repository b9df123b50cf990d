// Which string table the game reads: the setting, then the locale variables in the C library's
// order, then English.
#include "game/progression/language.h"

#include <gtest/gtest.h>

namespace {

using game::chooseLanguage;
using game::gLocaleEnvironment;

struct Case {
    const char* setting;
    gLocaleEnvironment locale;
    const char* language;
    bool warns;
};

TEST(LanguageChoice, SettingThenLocaleThenEnglish) {
    const Case cases[] = {
        // A named language stands whatever the locale says.
        {"ru", {"de_DE.UTF-8", "", "fr_FR"}, "ru", false},
        {"en", {"", "", "es_ES.UTF-8"}, "en", false},
        // "auto": the first variable that is set decides.
        {"auto", {"de_AT.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8"}, "de", false},
        {"auto", {"", "fr_CA.UTF-8", "es_ES.UTF-8"}, "fr", false},
        {"auto", {"", "", "es_MX.UTF-8"}, "es", false},
        {"auto", {"", "", "ru_RU.KOI8-R"}, "ru", false},
        {"auto", {"", "", "ru"}, "ru", false},
        {"auto", {"", "", "DE_de"}, "de", false},
        {"auto", {"", "", "fr_BE@euro"}, "fr", false},
        // Set to a language or a locale we have no table for: English, not the next variable.
        {"auto", {"C", "de_DE.UTF-8", "de_DE.UTF-8"}, "en", false},
        {"auto", {"it_IT.UTF-8", "", "de_DE.UTF-8"}, "en", false},
        {"auto", {"", "POSIX", "ru_RU.UTF-8"}, "en", false},
        {"auto", {"", "", "english"}, "en", false},
        // Nothing set at all.
        {"auto", {"", "", ""}, "en", false},
        {"", {"", "", "fr_FR.UTF-8"}, "fr", false},
        // A setting naming a language the game does not ship.
        {"it", {"", "", "de_DE.UTF-8"}, "en", true},
        {"../en", {"", "", ""}, "en", true},
        {"DE", {"", "", ""}, "en", true},
    };
    for (const Case& c : cases) {
        game::gLanguageChoice choice = chooseLanguage(c.setting, c.locale);
        EXPECT_EQ(choice.language, c.language)
            << "setting \"" << c.setting << "\", LC_ALL \"" << c.locale.lcAll
            << "\", LC_MESSAGES \"" << c.locale.lcMessages << "\", LANG \"" << c.locale.lang
            << "\"";
        EXPECT_EQ(!choice.warning.empty(), c.warns) << c.setting;
    }
}

} // namespace
