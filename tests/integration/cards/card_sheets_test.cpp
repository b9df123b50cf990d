// The baked card-face catalogue, read through the repository as the game reads it: every
// sheet it names exists and is a grid of 13 x 6 cells that the card sheet measures.
#include "engine/resources/data_folders.h"
#include "engine/resources/file_system.h"
#include "engine/resources/repository.h"
#include "game/gameplay/card_sheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Width and height from a PNG's header.
bool pngSize(const uint8_t* bytes, uint32_t size, int32_t& width, int32_t& height) {
    // A PNG opens with an 8-byte signature, then the length and type of its header chunk, 4 bytes
    // each. Width therefore starts at byte 16, height at byte 20, and 24 bytes is the least that
    // holds both.
    if (bytes == nullptr || size < 24) {
        return false;
    }
    // PNG stores its numbers with the high byte first, whatever the machine's own order: 00 00 03
    // 41 reads as 3 * 256 + 65 = 833.
    auto word = [&](int at) {
        return static_cast<int32_t>(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
                                    bytes[at + 3]);
    };
    width = word(16);
    height = word(20);
    return true;
}

TEST(CardSheets, CatalogueNamesTheThreeBakedSheets) {
    TAM::TC_FILE_SYSTEM files(std::string(PINFALL_RUNTIME_DIR));
    TAM::TC_REPOSITORY repository(&files);
    TAM::gDataFolders folders(repository);
    ASSERT_EQ(folders.addGameFolders(), 1) << folders.error();
    ASSERT_EQ(folders.addListed(), 1);

    pugi::xml_document* catalogue = repository.getXml("data/share/main/other cards_faces.xml");
    ASSERT_NE(catalogue, nullptr);
    game::sgCardSheet sheet;
    EXPECT_EQ(sheet.readFaces(catalogue->document_element()), 3);
    for (int32_t id = 0; id < 3; ++id) {
        std::string file = sheet.facesFile(id);
        ASSERT_FALSE(file.empty()) << id;
        uint32_t size = 0;
        const uint8_t* bytes = repository.getData(file, &size);
        // Missing data needs no check of its own, because pngSize refuses a null pointer.
        int32_t width = 0, height = 0;
        ASSERT_TRUE(pngSize(bytes, size, width, height)) << file;
        EXPECT_EQ(width % game::sgCardSheet::kColumns, 0) << file;
        EXPECT_EQ(height % game::sgCardSheet::kRows, 0) << file;
        // The measuring needs only the two dimensions, so a local texture is enough. The sheet
        // outlives it, so it must be detached again before this pass of the loop ends.
        TAM::TS_TEXTURE texture;
        texture.width = width;
        texture.height = height;
        sheet.setTexture(&texture);
        EXPECT_FLOAT_EQ(sheet.cellSize.x, game::sgCardSheet::kDefaultCellWidth) << file;
        EXPECT_FLOAT_EQ(sheet.cellSize.y, game::sgCardSheet::kDefaultCellHeight) << file;
        sheet.setTexture(nullptr);
        repository.releaseData(file);
    }
    repository.release(catalogue);
    folders.removeAll();
}

} // namespace
