#pragma once
// Bots: small time-driven objects that change one value of another object over time. Each is a
// TC_BASE answering code 1 (advance by g_frameDelta: 0 while running, -113 when ended), 38 (the
// pointer is a gDelegate that becomes the completion delegate; the bot keeps its own copy) and
// 45 (end at once). A bot keeps only a pointer to its target: the owner destroys its bots before
// the target goes away.
#include "engine/core/base.h"
#include "engine/graphics/transform.h"
#include "engine/service/delegate.h"

#include <cfloat>
#include <deque>
#include <new>

namespace TAM {

// What every kind shares: name, priority, groups, the target-independent timing and the
// completion delegate, called exactly once.
class TC_BOT : public TC_BASE {
public:
    explicit TC_BOT(const char* kindName);
    // Codes 38 and 45 and the end are the same for every kind; 1 hands the frame to advance.
    int32_t message(int32_t code, int32_t a, int32_t b, int32_t c, int32_t d, void* pointer) final;
    void setDelegate(const gDelegate* delegate);
    const gDelegate& completion() const { return completion_; }
    bool ended() const { return ended_; }

protected:
    // One frame of dt seconds: 0 while running, RESULT_FINISHED when it ends.
    virtual int32_t advance(float dt) = 0;
    // Code 45: the end state at once, then the completion delegate.
    virtual void finish() = 0;
    // Calls the completion delegate unless it was called before.
    void complete();

    gDelegate completion_;
    bool ended_ = false;
};

// Moves a whole transform (position, rotation, scale; not the hot spot) to an end transform.
class TC_BOT_TRANSFORM : public TC_BOT {
public:
    TC_BOT_TRANSFORM(TS_TRANSFORM3* target, const TS_TRANSFORM3& end, float time, float delay);
    // Called when the delay has run out; at once when there is no delay.
    void setStartDelegate(const gDelegate& delegate);
    void setEndDelegate(const gDelegate& delegate) { completion_ = delegate; }

    TS_TRANSFORM3* target;
    TS_TRANSFORM3 start;
    TS_TRANSFORM3 end;
    float time;
    float delay;
    float elapsed = 0.0f;
    gDelegate startDelegate;

protected:
    int32_t advance(float dt) override;
    void finish() override;
};

// Moves a transform's position to (x, y, z).
class TC_BOT_MOVE : public TC_BOT {
public:
    TC_BOT_MOVE(TS_TRANSFORM3* target, float time, float x, float y, float z, float delay);

    TS_TRANSFORM3* target;
    TS_VECTOR3 start;
    TS_VECTOR3 end;
    float time;
    float delay;
    float elapsed = 0.0f;

protected:
    int32_t advance(float dt) override;
    void finish() override;
};

// Fades a colour to an end colour, channel by channel.
class TC_BOT_COLOR : public TC_BOT {
public:
    TC_BOT_COLOR(TS_COLOR* target, float time, TS_COLOR end, float delay);

    TS_COLOR* target;
    TS_COLOR start;
    TS_COLOR end;
    int32_t difference[4] = {0, 0, 0, 0}; // alpha, red, green, blue: end - start
    float time;
    float remaining;
    float delay;
    float elapsed = 0.0f;

protected:
    int32_t advance(float dt) override;
    void finish() override;

private:
    void takeStart();
};

// Waits, then stores a word (when it has a target).
class TC_BOT_SLEEP : public TC_BOT {
public:
    TC_BOT_SLEEP(int32_t* target, const gDelegate* delegate, float time, int32_t value);

    int32_t* target;
    int32_t value;
    float time;

protected:
    int32_t advance(float dt) override;
    void finish() override;
};

// Waits, then copies a whole stored value into the target. Code 45 is ignored.
template <typename T> class TT_BOT_SLEEP : public TC_BOT {
public:
    TT_BOT_SLEEP(T* target, const gDelegate* delegate, float time, const T& value)
        : TC_BOT("bot_sleep_template"), target(target), value(value), time(time) {
        setDelegate(delegate);
    }

    T* target;
    T value;
    float time;

protected:
    int32_t advance(float dt) override;
    void finish() override {} // this kind ignores code 45
};

// Makers: each allocates the bot and answers it, or none when memory runs out.
// The end transform is the given transform's world transform, taken at once; with no delay
// the start is taken at once as well.
TC_BOT_TRANSFORM* makeTransformBot(TS_TRANSFORM3* target, const TS_TRANSFORM3& end, float time,
                                   float delay);
// A time of 0 stands for 1 second.
TC_BOT_MOVE* makeMoveBot(TS_TRANSFORM3* target, float time, float x, float y, float z, float delay);
TC_BOT_COLOR* makeColorBot(TS_COLOR* target, float time, TS_COLOR end, float delay);
TC_BOT_SLEEP* makeSleepBot(int32_t* target, const gDelegate* delegate, float time, int32_t value);
template <typename T>
TT_BOT_SLEEP<T>* makeSleepTemplateBot(T* target, const gDelegate* delegate, float time,
                                      const T& value);

// A queue of bots (cards use one): only the first bot advances; when it ends it is destroyed
// and the next one advances at once, in the same update. The list owns its bots.
class gBotList {
public:
    gBotList() = default;
    gBotList(const gBotList&) = delete;
    gBotList& operator=(const gBotList&) = delete;
    ~gBotList() { clear(); }

    void add(TC_BASE* bot);
    // Advances the first bot; answers the number of bots that ended.
    int32_t update();
    // Sends a message to every bot in order; after 45 (end at once) the ended bots leave the
    // list at the next update.
    void send(int32_t code, void* pointer = nullptr);
    void clear();
    bool empty() const { return bots_.empty(); }
    size_t size() const { return bots_.size(); }
    TC_BASE* front() const { return bots_.empty() ? nullptr : bots_.front(); }
    TC_BASE* at(size_t i) const { return i < bots_.size() ? bots_[i] : nullptr; }

private:
    std::deque<TC_BASE*> bots_;
};

// -- template definitions ---------------------------------------------------------------------

float botFrameTime(); // g_frameDelta

template <typename T> int32_t TT_BOT_SLEEP<T>::advance(float dt) {
    time -= dt;
    if (time > 0.0f) {
        return 0;
    }
    time = 0.0f;
    if (target != nullptr) {
        *target = value;
    }
    complete();
    return RESULT_FINISHED;
}

template <typename T>
TT_BOT_SLEEP<T>* makeSleepTemplateBot(T* target, const gDelegate* delegate, float time,
                                      const T& value) {
    return new (std::nothrow) TT_BOT_SLEEP<T>(target, delegate, time, value);
}

} // namespace TAM
