/*
 * Shows the current player's figures, a chart of the last frames and a chart of pack scores.
 * fill() copies the counters into shown_ and packBests_ and writes the labels; render() draws both
 * charts from those copies each time, so a change of the player's data appears only after another
 * fill(), at the next showing or after a reset. The one quad that draws the bars exists between
 * onAttach() and onDetach(); outside that span the charts have no bars.
 */
#include "game/screens/window_statistics.h"

#include "engine/graphics/font.h"
#include "engine/graphics/mesh.h"
#include "engine/gui/label.h"
#include "engine/gui/window_manager.h"
#include "engine/gui/xml_values.h"
#include "engine/resources/repository.h"
#include "game/progression/level_catalogue.h"
#include "game/progression/player_solitaire.h"
#include "game/screens/screen_host.h"

#include <algorithm>

namespace game {

namespace {

// A plain light picture the bars are tinted from.
constexpr const char* kBarPicture = "data/share/image/gui panel_cream.png";
// The top byte is the opacity: 0x40 of 0xFF makes the track about a quarter opaque. kStrike and
// kOpen also colour the pack bars, for a target reached or not.
constexpr uint32_t kStrike = 0xFFC0392Bu;
constexpr uint32_t kSpare = 0xFFE0A030u;
constexpr uint32_t kOpen = 0xFF2E8B7Au;
constexpr uint32_t kTrack = 0x40000000u;
constexpr uint32_t kText = 0xFF5A2A06u;
constexpr uint32_t kTarget = 0xFF5A2A06u;

// Widening character by character is enough, as the text holds only digits and perhaps a minus
// sign, all ASCII.
std::u16string decimal(int32_t value) {
    std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// Only the numbers present replace the defaults: "10 20" moves a box and keeps its width and
// height. Numbers past the fourth are ignored.
void readBox(const pugi::xml_node& node, float* box) {
    std::vector<float> n = TAM::gui_values::parseNumbers(node.child_value());
    for (size_t i = 0; i < 4 && i < n.size(); ++i) {
        box[i] = n[i];
    }
}

} // namespace

SG_WINDOW_STATISTICS::SG_WINDOW_STATISTICS(const pugi::xml_node& element, sgScreenHost& host)
    : G_WINDOW(element), host_(host) {
    pugi::xml_node settings = element.child("SETTINGS");
    fontName_ = settings.attribute("font").as_string("normal_bold");
    readBox(settings.child("chart"), chart_);
    readBox(settings.child("packs"), packs_);
}

// Defined here because the header only declares TC_QUAD, and the unique_ptr needs the full type to
// delete it.
SG_WINDOW_STATISTICS::~SG_WINDOW_STATISTICS() = default;

void SG_WINDOW_STATISTICS::onAttach() {
    // A texture already held is kept, so a repeated attach does not fetch a second one against the
    // single release in onDetach().
    if (TAM::g_repository != nullptr && texture_ == nullptr) {
        texture_ = TAM::g_repository->getTexture(kBarPicture);
    }
    if (texture_ != nullptr) {
        bar_ = std::make_unique<TAM::TC_QUAD>();
        bar_->build(TAM::TS_IMAGE_REGION(texture_));
        // The panel's plain middle, away from its rounded edge.
        bar_->setSubRegion(0.45f, 0.45f, 0.55f, 0.55f);
        bar_->setHotSpot(0);
    }
}

void SG_WINDOW_STATISTICS::onDetach() {
    // The quad was built on the texture, so it goes first. Clearing texture_ afterwards lets the
    // next onAttach() fetch it again.
    bar_.reset();
    if (texture_ != nullptr && TAM::g_repository != nullptr) {
        TAM::g_repository->releaseTexture(texture_);
    }
    texture_ = nullptr;
}

void SG_WINDOW_STATISTICS::onShowBegin() {
    fill();
}

void SG_WINDOW_STATISTICS::fill() {
    gPlayer_Solitaire* player = host_.currentPlayer();
    shown_ = player != nullptr ? readStatistics(player->counters()) : gStatistics{};
    // The order is tied to the label ids: entry 0 goes to label 40, entry 10 to label 50. A new
    // figure in the middle would shift all those after it.
    const int32_t values[] = {shown_.frames,     shown_.strikes,     shown_.spares,
                              shown_.openFrames, shown_.pins,        shown_.jokers,
                              shown_.reshuffles, shown_.coins,       shown_.bestEasy,
                              shown_.bestHard,   shown_.strikeRunMax};
    for (int32_t row = 0; row < 12; ++row) {
        TAM::TC_GUI_OBJECT* label = gui().find(kFirstValue + row);
        if (label == nullptr || label->type != TAM::GUI_TYPE_WLABEL) {
            continue;
        }
        std::u16string text;
        // The array has 11 entries for 12 rows; the last row, label 51, takes the time played,
        // which needs its own format.
        if (row < 11) {
            text = decimal(values[row]);
        } else {
            std::string time = playedTime(shown_.seconds);
            text.assign(time.begin(), time.end());
        }
        static_cast<TAM::TC_GUI_WLABEL*>(label)->setText(text);
    }
    packBests_.clear();
    gLevelCatalogue& catalogue = host_.catalogue();
    for (int32_t i = 0; i < catalogue.packCount(); ++i) {
        const gPackDescription* pack = catalogue.pack(i);
        PackBest best;
        best.target = pack->targetScore();
        // A pack without a record, or no player at all, keeps a best of 0, so the list still has
        // one entry per pack of the catalogue.
        if (player != nullptr) {
            if (const gPackRecord* record = player->findPack(pack->name())) {
                best.best = packScore(*record);
            }
        }
        packBests_.push_back(best);
    }
}

void SG_WINDOW_STATISTICS::onCommand(int32_t id) {
    if (id == CLOSE) {
        hide(false);
    } else if (id == RESET && owner() != nullptr) {
        owner()->showConfirm(kResetQuestion, this, &SG_WINDOW_STATISTICS::resetAnswered, false);
    }
}

void SG_WINDOW_STATISTICS::resetAnswered(void* self, bool yes) {
    auto* window = static_cast<SG_WINDOW_STATISTICS*>(self);
    // The player is looked up when the answer arrives, not when the question was asked.
    gPlayer_Solitaire* player = window->host_.currentPlayer();
    if (!yes || player == nullptr) {
        return;
    }
    resetStatistics(*player);
    window->host_.savePlayers();
    window->fill();
}

void SG_WINDOW_STATISTICS::drawBar(float x, float y, float w, float h, uint32_t argb) {
    // Zero pins or a best score of 0 give an empty size, and so no bar.
    if (!bar_ || w <= 0.0f || h <= 0.0f) {
        return;
    }
    bar_->setSize(w, h);
    bar_->setColor(TAM::TS_COLOR(argb));
    bar_->drawAt(x, y, 0.0f, 1.0f, 1.0f);
}

void SG_WINDOW_STATISTICS::render() {
    G_WINDOW::render();
    TAM::TS_VECTOR3 centre = gui().root().transform.world().position;
    TAM::gFontList* fonts = screenHost() != nullptr ? screenHost()->fonts() : nullptr;
    TAM::TC_FONT* font = fonts != nullptr ? fonts->findFont(fontName_) : nullptr;
    if (font != nullptr) {
        font->setColor(TAM::TS_COLOR(kText));
        font->setAlignment(4);
    }

    // The pins of the last frames: one bar each, from 0 to 10 pins (a tenth frame's extra
    // balls stop at the top), coloured by how the frame ended, strikes and spares marked
    // above their bars.
    float x = centre.x + chart_[0], y = centre.y + chart_[1], w = chart_[2], h = chart_[3];
    drawBar(x, y, w, h, kTrack);
    // The slot width depends on the number of frames kept, not on those played, so a short history
    // fills the chart from the left.
    float step = w / static_cast<float>(kStatFramesKept);
    for (size_t i = 0; i < shown_.last.size(); ++i) {
        const gLastFrame& frame = shown_.last[i];
        // The top 18% stays free for the marks: with h = 150, ten pins give a bar of 123 and leave
        // 27, and the mark is placed 24 above the bar.
        float height = h * 0.82f * static_cast<float>(std::min(frame.pins, 10)) / 10.0f;
        uint32_t colour = frame.kind == 0 ? kStrike : frame.kind == 1 ? kSpare : kOpen;
        // The bar takes 70% of its slot with 15% free on each side, so step * 0.35 from its left
        // edge is its middle, where the mark goes.
        float left = x + step * static_cast<float>(i) + step * 0.15f;
        drawBar(left, y + h - height, step * 0.7f, height, colour);
        if (font != nullptr && frame.kind < 2) {
            font->drawWideText(left + step * 0.35f, y + h - height - 24.0f,
                               frame.kind == 0 ? u"X" : u"/");
        }
    }

    // Each pack's best score against its target: a bar to the best, a mark at the target.
    x = centre.x + packs_[0];
    y = centre.y + packs_[1];
    w = packs_[2];
    h = packs_[3];
    // At least 1, so an empty catalogue does not divide by zero; top starts at 1 for the same
    // reason.
    size_t count = std::max<size_t>(packBests_.size(), 1);
    float row = h / static_cast<float>(count);
    int32_t top = 1;
    // All packs share one scale, on which the largest best or target fills the width. With top =
    // 200 and room = 316, a best of 150 draws 237.
    for (const PackBest& pack : packBests_) {
        top = std::max({top, pack.best, pack.target});
    }
    for (size_t i = 0; i < packBests_.size(); ++i) {
        const PackBest& pack = packBests_[i];
        float ry = y + row * static_cast<float>(i) + row * 0.2f;
        float rh = row * 0.6f;
        // The 24 units at the left are kept for the pack's number.
        float left = x + 24.0f;
        float room = w - 24.0f;
        drawBar(left, ry, room, rh, kTrack);
        // A pack with target 0 stays in the open colour, or it would count as reached without
        // being played.
        uint32_t colour = pack.best >= pack.target && pack.target > 0 ? kStrike : kOpen;
        drawBar(left, ry, room * static_cast<float>(pack.best) / static_cast<float>(top), rh,
                colour);
        drawBar(left + room * static_cast<float>(pack.target) / static_cast<float>(top) - 1.0f,
                ry - 3.0f, 3.0f, rh + 6.0f, kTarget);
        if (font != nullptr) {
            font->drawWideText(x + 8.0f, ry + 2.0f, decimal(static_cast<int32_t>(i) + 1));
        }
    }
}

} // namespace game
