/*
 * Turns the settings XML into typed multiplier, score, hint and bonus values and keeps a private
 * copy of the XML for the sections read through root(). readText parses into a temporary document
 * and passes its element to read, which makes the copy and fills the values from it.
 */
#include "game/gameplay/game_settings.h"

namespace game {

bool sgGameSettings::read(const pugi::xml_node& source) {
    document_.reset();
    if (!source) {
        return false;
    }
    // A deep copy, so the source document may go away afterwards, as readText's local one does.
    document_.append_copy(source);
    readGameProcess(root().child("gameprocess"));
    return true;
}

bool sgGameSettings::readText(const std::string& text, std::string* error) {
    pugi::xml_document parsed;
    pugi::xml_parse_result result = parsed.load_buffer(text.data(), text.size());
    if (!result) {
        if (error != nullptr) {
            *error = result.description();
        }
        return false;
    }
    return read(parsed.document_element());
}

void sgGameSettings::readGameProcess(const pugi::xml_node& gameprocess) {
    // Cleared first so that reading again does not add to the old bonuses. Missing elements give
    // pugixml null nodes, whose attributes yield the defaults below.
    multiplier = {};
    score = {};
    bonuses.clear();
    pugi::xml_node m = gameprocess.child("multipler");
    multiplier.timeReduction = m.attribute("time_reduction").as_float(0.0f);
    multiplier.timeDecrease = m.attribute("time_decrease").as_float(0.0f);
    multiplier.actionToMultipler = m.attribute("action_to_multipler").as_uint(0);
    hintCost = gameprocess.child("hint").attribute("cost").as_int(50);
    pugi::xml_node s = gameprocess.child("score");
    score.noSpecial = s.attribute("no_special").as_int(0);
    score.specialOne = s.attribute("special_one").as_int(0);
    score.specialTwo = s.attribute("special_two").as_int(0);
    for (pugi::xml_node b = gameprocess.child("bonuses").first_child(); b; b = b.next_sibling()) {
        if (b.type() != pugi::node_element) {
            continue;
        }
        sgBonusSetting bonus;
        bonus.type = b.attribute("type").as_string("");
        bonus.value = b.attribute("value").as_int(0);
        bonus.text = b.attribute("text").as_string("");
        bonus.probability = b.attribute("probability").as_float(0.0f);
        bonus.most = b.attribute("max").as_int(0);
        bonuses.push_back(std::move(bonus));
    }
}

} // namespace game
