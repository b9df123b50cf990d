#pragma once
// Where small textures live on the renderer's shared pages: shelf packing on square pages,
// with freed places taken again by later textures. Only the bookkeeping: the renderer owns the
// device textures of the pages.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TAM {

// A place on a page, in page pixels.
struct TS_ATLAS_REGION {
    int32_t page = -1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool valid() const { return page >= 0; }
};

class TC_TEXTURE_ATLAS {
public:
    explicit TC_TEXTURE_ATLAS(int32_t pageSize) : pageSize_(pageSize) {}

    // A free place of width x height, on an existing page when one has room, else on a new
    // page (pageCount() grows). Invalid when the size does not fit a page.
    TS_ATLAS_REGION allocate(int32_t width, int32_t height);
    // Gives the place back; true when its page holds nothing any more.
    bool free(const TS_ATLAS_REGION& region);
    // Pages made so far (an emptied page stays, empty, and is filled again first).
    int32_t pageCount() const { return static_cast<int32_t>(pages_.size()); }
    int32_t pageSize() const { return pageSize_; }
    int32_t regionsOn(int32_t page) const;

private:
    struct Slot {
        int32_t x = 0;
        int32_t width = 0;
        bool used = false;
    };
    struct Shelf {
        int32_t y = 0;
        int32_t height = 0;
        std::vector<Slot> slots; // in x order, touching, from 0 to the shelf's end
        int32_t end() const { return slots.empty() ? 0 : slots.back().x + slots.back().width; }
    };
    struct Page {
        std::vector<Shelf> shelves; // in y order, touching, from 0 to top
        int32_t top = 0;
        int32_t regions = 0;
    };

    bool place(Page& page, int32_t width, int32_t height, TS_ATLAS_REGION& out);
    static bool takeSlot(Shelf& shelf, int32_t width, int32_t& x);

    int32_t pageSize_;
    std::vector<Page> pages_;
};

} // namespace TAM
