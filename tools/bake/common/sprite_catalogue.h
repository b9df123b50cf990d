#pragma once
// The sprite descriptions that go with baked pictures: one element per picture, named after
// it, holding the FILE, HOT_SPOT and SIZE children a sprite reads. The attributes say how the
// picture is cut (frames, columns, rows) for the widgets and animations that need it.
#include <string>
#include <vector>

namespace bake {

struct SpriteEntry {
    std::string name;     // element name, also the picture's file name without ".png"
    std::string resource; // repository name: "<folder> <file>"
    int width = 0;        // size of one frame
    int height = 0;
    int columns = 1;
    int rows = 1;
    int frames = 1;
    std::string hotSpot = "HS_MID";
    int fps = 0; // when above 0, an ANIMATION child makes the entry a frame-animation description
};

class SpriteCatalogue {
public:
    void add(SpriteEntry entry) { entries_.push_back(std::move(entry)); }
    bool empty() const { return entries_.empty(); }
    void setLastFps(int fps) {
        if (!entries_.empty()) {
            entries_.back().fps = fps;
        }
    }
    // The catalogue document, root element "sprites", entries in the order added.
    std::string xml() const;

private:
    std::vector<SpriteEntry> entries_;
};

} // namespace bake
