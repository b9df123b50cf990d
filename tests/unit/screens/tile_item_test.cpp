// Tiles drawn together: grouping by texture across tiles must keep each tile's own order, or a
// tile whose picture differs from the first tile's is drawn over its own name and score.
#include "game/screens/tile_item.h"

#include "engine/gui/gui_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <string>
#include <vector>

namespace {

std::vector<std::string> drawn;

// A widget that draws with a named texture and records its drawing.
class Recorder : public TAM::TC_GUI_OBJECT {
public:
    Recorder(const void* key, std::string name) : key_(key), name_(std::move(name)) {}
    const void* drawKey() const override { return key_; }
    void render() override { drawn.push_back(name_); }

private:
    const void* key_;
    std::string name_;
};

const int kPictureA = 0, kPictureB = 0, kFont = 0;

TEST(TileItemsGrouped, EachTileKeepsItsLabelsOverItsOwnPicture) {
    // Two tiles, each a picture of its own and a label with the shared font, all at one depth.
    TAM::gGui first;
    first.add(new Recorder(&kPictureA, "picture 1"));
    first.add(new Recorder(&kFont, "name 1"));
    TAM::gGui second;
    second.add(new Recorder(&kPictureB, "picture 2"));
    second.add(new Recorder(&kFont, "name 2"));
    first.rebuildDrawList();
    second.rebuildDrawList();

    drawn.clear();
    game::renderItemsGrouped({&first, &second});
    auto at = [](const std::string& name) {
        return std::find(drawn.begin(), drawn.end(), name) - drawn.begin();
    };
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_LT(at("picture 1"), at("name 1"));
    EXPECT_LT(at("picture 2"), at("name 2"));

    // Tiles alike still share their groups: both pictures, then both names.
    TAM::gGui third;
    third.add(new Recorder(&kPictureA, "picture 3"));
    third.add(new Recorder(&kFont, "name 3"));
    third.rebuildDrawList();
    drawn.clear();
    game::renderItemsGrouped({&first, &third});
    EXPECT_EQ(drawn, (std::vector<std::string>{"picture 1", "picture 3", "name 1", "name 3"}));
}

} // namespace
