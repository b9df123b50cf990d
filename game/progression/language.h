#pragma once
// Which string table the game reads. The shipped "game.plist" names a language by its folder
// under "data" ("en", "de", ...) or says "auto": the language of the user's locale, taken from
// the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty (the order the C library
// itself follows), English when that language has no table.
#include <string>
#include <vector>

namespace game {

// The languages the game ships a string table for, English first.
const std::vector<std::string>& shippedLanguages();

// The values of the locale variables; empty when unset.
struct gLocaleEnvironment {
    std::string lcAll;
    std::string lcMessages;
    std::string lang;
    static gLocaleEnvironment fromProcess();
};

// The language a locale name ("de_AT.UTF-8", "ru_RU", "fr", "C") stands for, when the game
// has it; empty otherwise.
std::string languageOfLocale(const std::string& locale);

struct gLanguageChoice {
    std::string language; // always one of shippedLanguages()
    std::string warning;  // set when the setting named a language the game does not have
};

// The language for the "lang" setting: a shipped language stands as it is; "auto" (and an
// empty setting) follows the locale; anything else falls back to English with a warning.
gLanguageChoice chooseLanguage(const std::string& setting, const gLocaleEnvironment& locale);

} // namespace game
