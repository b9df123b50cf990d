/*
 * Keeps the face files by id and derives the cell size from the current texture. Passing null to
 * setTexture selects the sheet's own default texture, so a cell size exists before any picture is
 * loaded.
 */
#include "game/gameplay/card_sheet.h"

namespace game {

sgCardSheet::sgCardSheet() : texture(&standIn_) {
    // The size must be set before setTexture(nullptr), which divides it into cells.
    standIn_.width = kDefaultCellWidth * kColumns;
    standIn_.height = kDefaultCellHeight * kRows;
    setTexture(nullptr);
}

int32_t sgCardSheet::readFaces(const pugi::xml_node& root) {
    int32_t count = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        // A repeated id replaces the earlier file but still adds to the count.
        faces[child.attribute("id").as_int()] = child.attribute("file").as_string();
        ++count;
    }
    return count;
}

std::string sgCardSheet::facesFile(int32_t id) const {
    auto it = faces.find(id);
    return it == faces.end() ? std::string() : it->second;
}

void sgCardSheet::setTexture(TAM::TS_TEXTURE* newTexture) {
    texture = newTexture != nullptr ? newTexture : &standIn_;
    cellSize.x = static_cast<float>(texture->width / kColumns);
    cellSize.y = static_cast<float>(texture->height / kRows);
}

} // namespace game
