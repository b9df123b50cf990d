#pragma once
// sgCardSheet: the one picture sheet every card is drawn from, a grid of 13 x 6 cells. Frames
// 0..51 are the card values (column = rank, row = suit), 52..64 the thirteen backs, then the
// plain face, the special face and back overlay, the highlight, the joker and the bonus star.
#include "engine/graphics/texture.h"
#include "engine/graphics/transform.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace game {

class sgCardSheet {
public:
    static constexpr int32_t kColumns = 13;
    static constexpr int32_t kRows = 6;
    static constexpr int32_t kBackBase = 64;
    static constexpr int32_t kFaceFrame = 65;
    static constexpr int32_t kSpecialFaceFrame = 66;
    static constexpr int32_t kSpecialBackFrame = 67;
    static constexpr int32_t kHighlightFrame = 68;
    static constexpr int32_t kJokerFrame = 70;
    static constexpr int32_t kBonusFrame = 71;
    // The baked sheets' cell size; the sheet measures its real texture when it gets one.
    static constexpr int32_t kDefaultCellWidth = 80;
    static constexpr int32_t kDefaultCellHeight = 112;

    // Until a texture is given the sheet lays cards out on a stand-in of the baked size, so
    // headless tools and tests still get every card's place and hit polygon.
    sgCardSheet();

    // Reads "cards_faces.xml": every child of the root gives a sheet (`id`, `file`). Answers
    // the number of sheets read.
    int32_t readFaces(const pugi::xml_node& root);
    // The resource name of the sheet with that id; "" when none.
    std::string facesFile(int32_t id) const;

    // Null goes back to the stand-in. The cell size is recomputed.
    void setTexture(TAM::TS_TEXTURE* texture);
    void setBackId(int32_t id) { backId = id; }
    // Frame of the current back: back base - columns + 1 + back id.
    int32_t backFrame() const { return kBackBase - kColumns + 1 + backId; }

    TAM::TS_TEXTURE* texture;
    int32_t backId = 0;
    TAM::TS_VECTOR2 cellSize;
    std::map<int32_t, std::string> faces;

private:
    TAM::TS_TEXTURE standIn_;
};

} // namespace game
