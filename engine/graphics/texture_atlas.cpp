/*
 * Hands out and takes back rectangles on square pages. A request goes through the pages in order
 * and opens a new one only when none has room; on a page it picks or opens a shelf, and a freed
 * slot is reused before the shelf grows to the right. Freeing marks the slot unused, merges it
 * with free neighbours and lowers the page's top when its last shelves are empty. Slots and
 * shelves stay sorted and touching throughout, which both the search and the merging rely on.
 */
#include "engine/graphics/texture_atlas.h"

namespace TAM {

TS_ATLAS_REGION TC_TEXTURE_ATLAS::allocate(int32_t width, int32_t height) {
    TS_ATLAS_REGION region;
    // A refused size returns the default region, whose page of -1 makes valid() false. A square of
    // exactly pageSize_ still fits.
    if (width <= 0 || height <= 0 || width > pageSize_ || height > pageSize_) {
        return region;
    }
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (place(pages_[i], width, height, region)) {
            region.page = static_cast<int32_t>(i);
            return region;
        }
    }
    pages_.emplace_back();
    if (place(pages_.back(), width, height, region)) {
        region.page = static_cast<int32_t>(pages_.size() - 1);
    }
    return region;
}

bool TC_TEXTURE_ATLAS::takeSlot(Shelf& shelf, int32_t width, int32_t& x) {
    for (size_t i = 0; i < shelf.slots.size(); ++i) {
        Slot& slot = shelf.slots[i];
        if (slot.used || slot.width < width) {
            continue;
        }
        x = slot.x;
        if (slot.width > width) {
            Slot rest{slot.x + width, slot.width - width, false};
            // Shrink the slot before the insert, which may move the vector's storage and leave the
            // reference dangling. A request for 40 in a free slot of 64 leaves 40 used and 24 free
            // right behind it.
            slot.width = width;
            slot.used = true;
            shelf.slots.insert(shelf.slots.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
        } else {
            slot.used = true;
        }
        return true;
    }
    return false;
}

bool TC_TEXTURE_ATLAS::place(Page& page, int32_t width, int32_t height, TS_ATLAS_REGION& out) {
    // The lowest shelf that takes the height without wasting more than half of it again.
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves) {
        // For a height of 20, shelves from 20 to 34 qualify. The constant 4 gives tiny heights
        // some slack: a height of 1 accepts shelves up to 5.
        if (shelf.height < height || shelf.height > height + height / 2 + 4) {
            continue;
        }
        bool room = shelf.end() + width <= pageSize_;
        for (const Slot& slot : shelf.slots) {
            room = room || (!slot.used && slot.width >= width);
        }
        if (room && (best == nullptr || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (best == nullptr && page.top + height <= pageSize_) {
        page.shelves.push_back({page.top, height, {}});
        page.top += height;
        best = &page.shelves.back();
    }
    if (best == nullptr) {
        return false;
    }
    int32_t x = 0;
    if (!takeSlot(*best, width, x)) {
        // No freed slot fits, so the room found above must be at the shelf's end; a new shelf
        // starts at 0.
        x = best->end();
        best->slots.push_back({x, width, true});
    }
    out.x = x;
    out.y = best->y;
    out.width = width;
    out.height = height;
    ++page.regions;
    return true;
}

bool TC_TEXTURE_ATLAS::free(const TS_ATLAS_REGION& region) {
    if (region.page < 0 || region.page >= pageCount()) {
        return false;
    }
    Page& page = pages_[static_cast<size_t>(region.page)];
    for (size_t s = 0; s < page.shelves.size(); ++s) {
        Shelf& shelf = page.shelves[s];
        if (shelf.y != region.y) {
            continue;
        }
        for (size_t i = 0; i < shelf.slots.size(); ++i) {
            Slot& slot = shelf.slots[i];
            if (slot.x != region.x || !slot.used) {
                continue;
            }
            slot.used = false;
            // Free neighbours become one place; a free end of the shelf is no place at all.
            if (i + 1 < shelf.slots.size() && !shelf.slots[i + 1].used) {
                // The right neighbour goes first, so that index i still names this slot when the
                // left one absorbs it.
                slot.width += shelf.slots[i + 1].width;
                shelf.slots.erase(shelf.slots.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            }
            if (i > 0 && !shelf.slots[i - 1].used) {
                shelf.slots[i - 1].width += slot.width;
                shelf.slots.erase(shelf.slots.begin() + static_cast<std::ptrdiff_t>(i));
            }
            if (!shelf.slots.empty() && !shelf.slots.back().used) {
                shelf.slots.pop_back();
            }
            // Empty shelves at the top give their height back to the page.
            while (!page.shelves.empty() && page.shelves.back().slots.empty()) {
                // Only shelves at the top are removed. An empty one lower down keeps its height
                // and is filled again from x 0.
                page.top = page.shelves.back().y;
                page.shelves.pop_back();
            }
            --page.regions;
            return page.regions == 0;
        }
    }
    return false;
}

int32_t TC_TEXTURE_ATLAS::regionsOn(int32_t page) const {
    if (page < 0 || page >= pageCount()) {
        return 0;
    }
    return pages_[static_cast<size_t>(page)].regions;
}

} // namespace TAM
