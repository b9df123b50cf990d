#pragma once
// "levels": the level list of the selected pack. The pack's level pager (pages_level.h), the
// pack's score sheet (pages_level_score.h), the pack's name and total, Back. In hard mode the
// frames are bowled in order, and going back to the first asks first.
#include "engine/graphics/sprite.h"
#include "engine/gui/window.h"
#include "game/screens/pages_level.h"
#include "game/screens/pages_level_score.h"
#include "game/screens/screen_values.h"

#include <map>
#include <memory>
#include <string>

namespace game {

class gPackDescription;
class sgScreenHost;

class SG_WINDOW_LEVEL : public TAM::G_WINDOW {
public:
    enum : int32_t { BACK = 1, PACK_NAME = 2, PACK_TOTAL = 4 };

    SG_WINDOW_LEVEL(const pugi::xml_node& element, sgScreenHost& host);
    ~SG_WINDOW_LEVEL() override;

    void render() override;
    void onShowBegin() override;
    void onHidden() override;
    void onDetach() override;
    void onCommand(int32_t id) override;

    // The level pager of a pack (made on first use and kept with the window).
    gPages_Level* levelPages(const gPackDescription& pack);
    gPages_Level* currentPages() const { return current_; }
    gPages_Level_Score* scorePages() const { return score_; }
    bool goBack() const { return goBack_; }

private:
    sgScreenHost& host_;
    std::map<std::string, std::unique_ptr<gPages_Level>> levelPages_;
    gPages_Level* current_ = nullptr;     // borrowed while shown; one of the bots
    gPages_Level_Score* score_ = nullptr; // one of the bots
    std::unique_ptr<TAM::G_SPRITE> packBackground_;
    bool goBack_ = false;
};

} // namespace game
