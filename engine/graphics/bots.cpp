/*
 * Drives values towards an end state frame by frame and reports when they arrive. The shared
 * message handler turns an update into one call of advance with the frame time, and a finish
 * message into finish, which writes the end value and then goes through complete to fire the
 * completion delegate. The blending bots take their start value when the delay runs out, or in the
 * constructor when there is none, so changes made to the target during the delay are respected.
 * gBotList runs its bots one after another and deletes those that end.
 */
#include "engine/graphics/bots.h"

#include "engine/service/timer.h"

#include <algorithm>

namespace TAM {

float botFrameTime() {
    return g_frameDelta;
}

namespace {

float lerp(float a, float b, float t) {
    // From t = 1 on this returns b itself, so the end is hit without rounding error. There is no
    // lower bound: a negative t would run backwards past a.
    return t >= 1.0f ? b : a + (b - a) * t;
}

TS_VECTOR3 lerp(const TS_VECTOR3& a, const TS_VECTOR3& b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}

} // namespace

// -- common -----------------------------------------------------------------------------------

TC_BOT::TC_BOT(const char* kindName) {
    name = kindName;
    priority = FLT_MAX;
    // Lists never draw bots.
    drawGroup = 0;
}

int32_t TC_BOT::message(int32_t code, int32_t, int32_t, int32_t, int32_t, void* pointer) {
    switch (code) {
    case MSG_SET_CALLBACK:
        setDelegate(static_cast<const gDelegate*>(pointer));
        return 0;
    case MSG_FINISH:
        finish();
        return 0;
    case MSG_UPDATE:
        // A bot ended earlier by MSG_FINISH still answers RESULT_FINISHED here without advancing,
        // which is how the queue gets to remove it.
        return ended_ ? RESULT_FINISHED : advance(botFrameTime());
    default:
        return 0;
    }
}

void TC_BOT::setDelegate(const gDelegate* delegate) {
    // A null delegate replaces the stored one with an empty gDelegate.
    completion_ = delegate != nullptr ? *delegate : gDelegate();
}

void TC_BOT::complete() {
    if (ended_) {
        return;
    }
    // Set before the callback runs, so a delegate that sends MSG_FINISH back to this bot cannot
    // fire itself a second time.
    ended_ = true;
    // A copy: the delegate may destroy this bot (by emptying its list).
    gDelegate callback = completion_;
    callback.invoke(0);
}

// -- transform --------------------------------------------------------------------------------

TC_BOT_TRANSFORM::TC_BOT_TRANSFORM(TS_TRANSFORM3* target, const TS_TRANSFORM3& endTransform,
                                   float time, float delay)
    : TC_BOT("bot_transform"), target(target), end(endTransform.world()), time(time), delay(delay) {
    // A negative delay means no delay: the start must be known before the first move.
    if (delay <= 0.0f && target != nullptr) {
        start = *target;
    }
}

void TC_BOT_TRANSFORM::setStartDelegate(const gDelegate& delegate) {
    startDelegate = delegate;
    // With a zero delay advance never enters its waiting branch, so the delegate has to be invoked
    // here.
    if (delay == 0.0f) {
        startDelegate.invoke(0);
    }
}

void TC_BOT_TRANSFORM::finish() {
    if (target != nullptr) {
        target->position = end.position;
        target->rotation = end.rotation;
        target->scale = end.scale;
    }
    // Dropped before the delegate runs: a repeated finish then writes nothing to a target that may
    // have been changed or destroyed since.
    target = nullptr;
    complete();
}

int32_t TC_BOT_TRANSFORM::advance(float dt) {
    if (delay > 0.0f) {
        delay -= dt;
        // The frame that uses up the delay only takes the start. Its surplus is not carried over:
        // a delay of 0.1 with frames of 0.25 starts moving on the next frame, from elapsed = 0.
        if (delay <= 0.0f) {
            if (target != nullptr) {
                start = *target;
            }
            startDelegate.invoke(0);
        }
        return 0;
    }
    // Time is added before blending, so the first moving frame already leaves the start: with time
    // 1 and frames of 0.25 it shows t = 0.25.
    elapsed += dt;
    if (elapsed > time) {
        finish();
        return RESULT_FINISHED;
    }
    if (target != nullptr) {
        float t = elapsed / time;
        target->position = lerp(start.position, end.position, t);
        target->scale = lerp(start.scale, end.scale, t);
        target->rotation = lerp(start.rotation, end.rotation, t);
    }
    return 0;
}

// -- move -------------------------------------------------------------------------------------

TC_BOT_MOVE::TC_BOT_MOVE(TS_TRANSFORM3* target, float time, float x, float y, float z, float delay)
    : TC_BOT("bot_move"), target(target), end{x, y, z}, time(time == 0.0f ? 1.0f : time),
      delay(delay) {
    if (delay <= 0.0f && target != nullptr) {
        start = target->position;
    }
}

void TC_BOT_MOVE::finish() {
    elapsed = time + 1.0f;
    if (target != nullptr) {
        target->position = end;
    }
    target = nullptr;
    complete();
}

int32_t TC_BOT_MOVE::advance(float dt) {
    if (delay > 0.0f) {
        delay -= dt;
        if (delay <= 0.0f && target != nullptr) {
            start = target->position;
        }
        return 0;
    }
    // Here elapsed grows after the blend. With time 1 and frames of 0.25 the calls show t = 0,
    // 0.25, 0.5, 0.75 and 1, and the sixth one finishes.
    if (elapsed <= time) {
        if (target != nullptr) {
            float t = time > 0.0f ? elapsed / time : 1.0f;
            target->position = lerp(start, end, t < 0.0f ? 0.0f : t);
        }
        elapsed += dt;
        return 0;
    }
    finish();
    return RESULT_FINISHED;
}

// -- colour -----------------------------------------------------------------------------------

TC_BOT_COLOR::TC_BOT_COLOR(TS_COLOR* target, float time, TS_COLOR endColor, float delay)
    : TC_BOT("bot_color"), target(target), end(endColor), time(time), remaining(time),
      delay(delay) {
    if (delay <= 0.0f) {
        takeStart();
    }
}

void TC_BOT_COLOR::takeStart() {
    if (target != nullptr) {
        start = *target;
    }
    // Signed, because a channel may fall: from 200 to 50 the difference is -150.
    difference[0] = static_cast<int32_t>(end.a()) - static_cast<int32_t>(start.a());
    difference[1] = static_cast<int32_t>(end.r()) - static_cast<int32_t>(start.r());
    difference[2] = static_cast<int32_t>(end.g()) - static_cast<int32_t>(start.g());
    difference[3] = static_cast<int32_t>(end.b()) - static_cast<int32_t>(start.b());
}

void TC_BOT_COLOR::finish() {
    remaining = 0.0f;
    if (target != nullptr) {
        *target = end;
    }
    complete();
}

int32_t TC_BOT_COLOR::advance(float dt) {
    if (delay > 0.0f) {
        delay -= dt;
        if (delay <= 0.0f) {
            takeStart();
        }
        return 0;
    }
    // remaining counts down while elapsed counts up. A time of 0 skips the blend, and with it the
    // division, and goes straight to finish.
    if (remaining > 0.0f && time > 0.0f) {
        const uint32_t from[4] = {start.a(), start.r(), start.g(), start.b()};
        uint32_t channel[4];
        for (int i = 0; i < 4; ++i) {
            float v =
                static_cast<float>(difference[i]) * elapsed / time + static_cast<float>(from[i]);
            // Clamped before the cast, since a negative float has no defined unsigned value. The
            // fraction is cut: halfway from 0 to 255 is 127.5 and gives 127.
            channel[i] = v <= 0.0f ? 0u : v >= 255.0f ? 255u : static_cast<uint32_t>(v);
        }
        if (target != nullptr) {
            *target = TS_COLOR::fromChannels(channel[0], channel[1], channel[2], channel[3]);
        }
        elapsed += dt;
        remaining -= dt;
        return 0;
    }
    finish();
    return RESULT_FINISHED;
}

// -- sleep ------------------------------------------------------------------------------------

TC_BOT_SLEEP::TC_BOT_SLEEP(int32_t* target, const gDelegate* delegate, float time, int32_t value)
    : TC_BOT("bot_sleep"), target(target), value(value), time(time) {
    setDelegate(delegate);
}

void TC_BOT_SLEEP::finish() {
    time = 0.0f;
    if (target != nullptr) {
        *target = value;
    }
    complete();
}

int32_t TC_BOT_SLEEP::advance(float dt) {
    // Subtracted first, so a time of 0 ends on the first update.
    time -= dt;
    if (time > 0.0f) {
        return 0;
    }
    finish();
    return RESULT_FINISHED;
}

// -- makers -----------------------------------------------------------------------------------

TC_BOT_TRANSFORM* makeTransformBot(TS_TRANSFORM3* target, const TS_TRANSFORM3& end, float time,
                                   float delay) {
    // The nothrow form gives null when memory runs out, and gBotList::add ignores null, so a
    // maker's result can be passed straight to it.
    return new (std::nothrow) TC_BOT_TRANSFORM(target, end, time, delay);
}

TC_BOT_MOVE* makeMoveBot(TS_TRANSFORM3* target, float time, float x, float y, float z,
                         float delay) {
    return new (std::nothrow) TC_BOT_MOVE(target, time, x, y, z, delay);
}

TC_BOT_COLOR* makeColorBot(TS_COLOR* target, float time, TS_COLOR end, float delay) {
    return new (std::nothrow) TC_BOT_COLOR(target, time, end, delay);
}

TC_BOT_SLEEP* makeSleepBot(int32_t* target, const gDelegate* delegate, float time, int32_t value) {
    return new (std::nothrow) TC_BOT_SLEEP(target, delegate, time, value);
}

// -- the queue --------------------------------------------------------------------------------

void gBotList::add(TC_BASE* bot) {
    // From here on the list owns the bot and deletes it, so it must come from new and be in one
    // list only.
    if (bot != nullptr) {
        bots_.push_back(bot);
    }
}

int32_t gBotList::update() {
    int32_t ended = 0;
    while (!bots_.empty()) {
        TC_BASE* first = bots_.front();
        // After a bot ends, the loop gives the next one the same full frame time. A bot still
        // running stops the loop, so those behind it wait.
        if (first->message(MSG_UPDATE, 0, 0, 0, 0, nullptr) != RESULT_FINISHED) {
            break;
        }
        // The bot's delegate may have added bots or emptied the list (which destroyed it).
        auto it = std::find(bots_.begin(), bots_.end(), first);
        if (it != bots_.end()) {
            bots_.erase(it);
            delete first;
        }
        ++ended;
    }
    return ended;
}

void gBotList::send(int32_t code, void* pointer) {
    // By index: delegates called from a message may add bots or empty the list.
    for (size_t i = 0; i < bots_.size(); ++i) {
        // The size is read again on each pass, so bots added by a delegate get the message too,
        // and an emptied list ends the loop.
        bots_[i]->message(code, 0, 0, 0, 0, pointer);
    }
}

void gBotList::clear() {
    // Swapped out first, so that code reached from a bot's destructor finds an empty list instead
    // of half-deleted pointers.
    std::deque<TC_BASE*> bots;
    bots.swap(bots_);
    for (TC_BASE* bot : bots) {
        delete bot;
    }
}

} // namespace TAM
