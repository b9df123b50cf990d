#pragma once
// "settings_game.xml": what all levels share. The stockpile area and the board read their own
// elements (`cards_deck`, `cards_board`); the scoring reads `gameprocess` and the match effect
// `effects`.
#include "game/gameplay/card.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace game {

inline constexpr const char* kGameSettingsResource =
    "data/share/main/game_process settings_game.xml";

struct sgMultiplierSettings {
    float timeReduction = 0.0f;     // `time_reduction`
    float timeDecrease = 0.0f;      // `time_decrease`
    uint32_t actionToMultipler = 0; // `action_to_multipler`
};

struct sgScoreSettings {
    int32_t noSpecial = 0;
    int32_t specialOne = 0;
    int32_t specialTwo = 0;
};

struct sgBonusSetting {
    std::string type;
    int32_t value = 0;
    std::string text;
    float probability = 0.0f;
    int32_t most = 0; // "max": the counter goes no higher through this bonus; 0 for no limit
};

// The document stays loaded, so the effect element can be read when the effects are built.
class sgGameSettings {
public:
    // Reads the document element's children; false when root is empty.
    bool read(const pugi::xml_node& root);
    // Parses the text; false (with the parser's message) when it is not XML.
    bool readText(const std::string& text, std::string* error = nullptr);

    sgMultiplierSettings multiplier;
    sgScoreSettings score;
    std::vector<sgBonusSetting> bonuses;
    // `hint` `cost`: the coins a hint takes in hard mode.
    int32_t hintCost = 50;

    pugi::xml_node root() const { return document_.document_element(); }
    pugi::xml_node cardsDeck() const { return root().child("cards_deck"); }
    pugi::xml_node cardsBoard() const { return root().child("cards_board"); }
    // `effects` / `particles_take_cards`.
    pugi::xml_node matchEffect() const {
        return root().child("effects").child("particles_take_cards");
    }

private:
    void readGameProcess(const pugi::xml_node& gameprocess);

    pugi::xml_document document_;
};

} // namespace game
