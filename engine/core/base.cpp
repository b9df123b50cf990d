/*
 * Keeps an owning list of objects and drives them by messages. The update pass walks from the
 * front, deletes members that answer they are finished, and counts neighbours out of priority
 * order so it can sort once the walk is over. Drawing walks the same list from the back and relies
 * on that order.
 */
#include "engine/core/base.h"

#include <algorithm>

namespace TAM {

void gObjectList::add(TC_BASE* object) {
    if (object == nullptr) {
        return;
    }
    object->owner = this;
    members_.push_back(object);
}

bool gObjectList::remove(TC_BASE* object) {
    auto it = std::find(members_.begin(), members_.end(), object);
    if (it == members_.end()) {
        return false;
    }
    members_.erase(it);
    // Ownership passes back to the caller, who must delete the object or add it to a list.
    object->owner = nullptr;
    return true;
}

void gObjectList::clear() {
    // Members may touch the list while they are destroyed; take them out first.
    std::deque<TC_BASE*> members;
    members.swap(members_);
    for (TC_BASE* member : members) {
        delete member;
    }
}

// With the defaults, mode 5 and filter 1, a member in group 0 is skipped while groups 1 and up
// pass. An unlisted mode lets every group pass.
bool gObjectList::passes(uint8_t group, uint8_t value) const {
    switch (filterMode) {
    case 2:
        return group <= value;
    case 3:
        return group == value;
    case 5:
        return group >= value;
    case 6:
        return group != value;
    default:
        return true;
    }
}

void gObjectList::update() {
    drawing_ = false;
    if (members_.empty()) {
        return;
    }
    TC_BASE* previous = nullptr;
    size_t i = 0;
    while (i < members_.size()) {
        TC_BASE* member = members_[i];
        // Priorities 5, 2, 3 count once, at the 3. New members are appended unsorted, and this
        // count is what later moves them into place.
        if (previous != nullptr && member->priority > previous->priority) {
            ++outOfOrder_;
        }
        previous = member;
        if (!passes(member->updateGroup, updateFilter)) {
            ++i;
            continue;
        }
        int32_t result = member->message(MSG_UPDATE, 0, 0, 0, 0, nullptr);
        if (result == RESULT_FINISHED) {
            // The member may have moved if it changed the list while it ran.
            auto it = std::find(members_.begin(), members_.end(), member);
            if (it != members_.end()) {
                i = static_cast<size_t>(it - members_.begin());
                members_.erase(it);
            }
            delete member;
            // The erase slid the next member into slot i, so i stays. The deleted object must not
            // remain in previous, whose priority is read on the next turn.
            previous = i > 0 ? members_[i - 1] : nullptr;
            continue;
        }
        if (result == RESULT_STOP_PASS) {
            // Leaving here skips the sort but keeps the count, so the next pass that runs to its
            // end still sorts.
            return;
        }
        ++i;
    }
    if (outOfOrder_ > 0) {
        sort();
    }
    outOfOrder_ = 0;
}

void gObjectList::draw() {
    drawing_ = true;
    for (size_t n = members_.size(); n > 0; --n) {
        // A member's draw may shrink the list; positions now past its end are skipped.
        if (n > members_.size()) {
            continue;
        }
        TC_BASE* member = members_[n - 1];
        if (!passes(member->drawGroup, drawFilter)) {
            continue;
        }
        if (member->message(MSG_DRAW, 0, 0, 0, 0, nullptr) == RESULT_STOP_PASS) {
            return;
        }
    }
}

int32_t gObjectList::send(int32_t code, int32_t a, int32_t b, int32_t c, int32_t d,
                          const std::string* name, const std::string* lastName,
                          const uint32_t* id) {
    int32_t result = 0;
    for (size_t i = 0; i < members_.size(); ++i) {
        TC_BASE* member = members_[i];
        if ((name != nullptr && member->name != *name) ||
            (lastName != nullptr && member->lastName != *lastName) ||
            (id != nullptr && member->id != *id)) {
            continue;
        }
        result = member->message(code, a, b, c, d, nullptr);
    }
    return result;
}

void gObjectList::sort() {
    // The comparison must stay strict for std::sort, which may also reorder members of equal
    // priority.
    std::sort(members_.begin(), members_.end(),
              [](const TC_BASE* x, const TC_BASE* y) { return x->priority > y->priority; });
}

} // namespace TAM
