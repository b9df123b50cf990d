#include "game/progression/language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace game {

namespace {

constexpr const char* kEnglish = "en";

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool shipped(const std::string& language) {
    const std::vector<std::string>& all = shippedLanguages();
    return std::find(all.begin(), all.end(), language) != all.end();
}

} // namespace

const std::vector<std::string>& shippedLanguages() {
    static const std::vector<std::string> languages{"en", "de", "fr", "es", "ru"};
    return languages;
}

gLocaleEnvironment gLocaleEnvironment::fromProcess() {
    return gLocaleEnvironment{variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}

std::string languageOfLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]; "C" and "POSIX" name no language of ours.
    std::string language = locale.substr(0, locale.find_first_of("_.@-"));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return shipped(language) ? language : std::string();
}

gLanguageChoice chooseLanguage(const std::string& setting, const gLocaleEnvironment& locale) {
    if (shipped(setting)) {
        return {setting, {}};
    }
    if (setting.empty() || setting == "auto") {
        // The first variable that is set decides, even when its language is not ours: a user
        // with LC_ALL=C asked for the plain texts, not for what LANG happens to say.
        for (const std::string* value : {&locale.lcAll, &locale.lcMessages, &locale.lang}) {
            if (!value->empty()) {
                std::string language = languageOfLocale(*value);
                return {language.empty() ? kEnglish : language, {}};
            }
        }
        return {kEnglish, {}};
    }
    return {kEnglish, "the language \"" + setting + "\" of game.plist has no texts; using English"};
}

} // namespace game
