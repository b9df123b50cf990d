#pragma once
// TC_BASE, the time-driven object that answers numbered messages, and gObjectList, the owning
// list that advances, draws and retires its members in priority order.
#include <cstdint>
#include <deque>
#include <string>

namespace TAM {

// Message codes shared by every object list.
enum : int32_t {
    MSG_UPDATE = 1,
    MSG_DRAW = 2,
    MSG_SET_CALLBACK = 38,
    MSG_FINISH = 45,
    MSG_KEY_DOWN = 47,
    MSG_KEY_UP = 48,
    MSG_MOUSE_MOVE = 49,
    MSG_ATTACHED = 50,
    MSG_DETACHED = 51,
};

// Message results with a meaning for every list.
enum : int32_t {
    RESULT_FINISHED = -113,
    RESULT_STOP_PASS = -109,
};

constexpr uint32_t fourCC(const char (&code)[5]) {
    return static_cast<uint32_t>(static_cast<unsigned char>(code[0])) |
           static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

class gObjectList;

class TC_BASE {
public:
    TC_BASE() = default;
    TC_BASE(const TC_BASE&) = delete;
    TC_BASE& operator=(const TC_BASE&) = delete;
    virtual ~TC_BASE() = default;
    virtual int32_t message(int32_t code, int32_t a, int32_t b, int32_t c, int32_t d,
                            void* pointer) = 0;

    std::string name = "nonamed";
    std::string lastName = "nolastname";
    uint32_t id = fourCC("noid");
    float priority = 0.0f;
    gObjectList* owner = nullptr;
    uint8_t updateGroup = 1;
    uint8_t drawGroup = 1;
};

class gObjectList {
public:
    gObjectList() = default;
    gObjectList(const gObjectList&) = delete;
    gObjectList& operator=(const gObjectList&) = delete;
    ~gObjectList() { clear(); }

    // Appends the object; the list owns it from now on.
    void add(TC_BASE* object);
    // Takes the first occurrence out without destroying it; true when found.
    bool remove(TC_BASE* object);
    void clear();
    void update();
    void draw();
    // Delivers a message to every member matching the filters that are given; answers the
    // last member's result, 0 when none.
    int32_t send(int32_t code, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0,
                 const std::string* name = nullptr, const std::string* lastName = nullptr,
                 const uint32_t* id = nullptr);
    // Orders members by priority, highest first.
    void sort();

    size_t size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }
    TC_BASE* at(size_t i) const { return members_[i]; }
    const std::deque<TC_BASE*>& members() const { return members_; }
    bool drawing() const { return drawing_; }

    int32_t filterMode = 5;
    uint8_t updateFilter = 1;
    uint8_t drawFilter = 1;

private:
    bool passes(uint8_t group, uint8_t value) const;

    std::deque<TC_BASE*> members_;
    bool drawing_ = false;
    int outOfOrder_ = 0;
};

} // namespace TAM
