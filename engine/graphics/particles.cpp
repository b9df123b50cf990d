/*
 * Runs pools of short-lived particles and draws them as quads or as pieces of text. A description
 * read from XML supplies ranges; an emission picks random values from them, and later updates age,
 * move and blend the particle until its life runs out. Living particles fill the front of a fixed
 * array, so the alive count is both the loop limit and the next free place. init sizes the array
 * and start opens the emission; update then advances everything by the global frame time, and the
 * draw methods read the result.
 */
#include "engine/graphics/particles.h"

#include "engine/graphics/font.h"
#include "engine/graphics/mesh.h"
#include "engine/platform/platform.h"
#include "engine/service/timer.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace TAM {

namespace {

// The emitters' generator, the same kind as the service's.
struct EmitterRandom {
    uint32_t state = 0;
    bool seeded = false;
};

EmitterRandom& emitterRandom() {
    // One generator serves all particle systems, so the numbers one system takes shift those the
    // next one gets.
    static EmitterRandom random;
    return random;
}

float attributeFloat(const pugi::xml_node& node, const char* name) {
    return node.attribute(name).as_float(0.0f);
}

void readRange(const pugi::xml_node& particle, const char* child, float& low, float& high) {
    // A missing child gives an empty node, whose attributes read as 0, so the range becomes 0 to
    // 0.
    pugi::xml_node node = particle.child(child);
    low = attributeFloat(node, "min");
    high = attributeFloat(node, "max");
}

} // namespace

void TC_APARTICLE_SYSTEM::seedRandom(uint32_t state) {
    emitterRandom().state = state;
    // Marking it seeded keeps uniform from replacing the state with the clock. The same seed
    // repeats a run only while the calls to uniform keep their order.
    emitterRandom().seeded = true;
}

float TC_APARTICLE_SYSTEM::uniform(float low, float high) {
    EmitterRandom& random = emitterRandom();
    if (!random.seeded) {
        random.state = platform::current().clock().milliseconds();
        random.seeded = true;
    }
    // The unsigned product wraps, as this kind of generator needs. The upper 16 bits give 0 to
    // 65535, so both ends can come out: for 2 to 4, 0 gives 2 and 65535 gives 4.
    random.state = random.state * 1664525u + 1013904223u;
    return low + (high - low) * static_cast<float>(random.state >> 16) / 65535.0f;
}

TS_COLOR4F unpackColor(uint32_t argb) {
    constexpr float k = 0.003921569f; // 1 / 255
    return {static_cast<float>((argb >> 16) & 0xFF) * k, static_cast<float>((argb >> 8) & 0xFF) * k,
            static_cast<float>(argb & 0xFF) * k, static_cast<float>((argb >> 24) & 0xFF) * k};
}

uint32_t packColor(const TS_COLOR4F& c) {
    auto byte = [](float v) -> uint32_t {
        if (v >= 1.0f) {
            return 255u;
        }
        // Written as a negated test so that NaN also becomes 0 instead of reaching the integer
        // cast. Between the limits the value is rounded: 0.5 gives 128.
        if (!(v > 0.0f)) {
            return 0u;
        }
        return static_cast<uint32_t>(v * 255.0f + 0.5f);
    };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

void readParticleDesc(const pugi::xml_node& element, TS_PARTICLE_DESC& desc) {
    if (!element) {
        return;
    }
    desc.name = element.attribute("name").value();
    pugi::xml_node emission = element.child("emission");
    // Without an emission element only the name has been replaced; all other fields keep what the
    // caller had in them.
    if (!emission) {
        return;
    }
    desc.direction = attributeFloat(emission.child("direction"), "value");
    desc.spread = attributeFloat(emission.child("spread"), "value");
    desc.perSecond = emission.child("per_second").attribute("value").as_int(0);
    pugi::xml_node particle = element.child("particle");
    readRange(particle, "life_time", desc.lifeMin, desc.lifeMax);
    readRange(particle, "speed", desc.speedMin, desc.speedMax);
    readRange(particle, "acceleration", desc.accelerationMin, desc.accelerationMax);
    readRange(particle, "acceleration_tangential", desc.tangentialMin, desc.tangentialMax);
    readRange(particle, "gravitation", desc.gravitationMin, desc.gravitationMax);
    pugi::xml_node size = particle.child("size");
    desc.sizeStart = {attributeFloat(size, "start_x"), attributeFloat(size, "start_y")};
    desc.sizeEnd = {attributeFloat(size, "end_x"), attributeFloat(size, "end_y")};
    desc.sizeRandom = attributeFloat(size, "random");
    readRange(particle, "angle", desc.angleMin, desc.angleMax);
    readRange(particle, "spin", desc.spinMin, desc.spinMax);
    pugi::xml_node color = particle.child("color");
    // Both colours go through one number: an unreadable end repeats the start; an unreadable
    // start is opaque white.
    unsigned number = 0xFFFFFFFFu;
    std::sscanf(color.attribute("start").value(), "%x", &number);
    desc.colorStart = unpackColor(number);
    std::sscanf(color.attribute("end").value(), "%x", &number);
    desc.colorEnd = unpackColor(number);
    desc.colorRandom = attributeFloat(color, "random");
}

bool TC_APARTICLE_SYSTEM::init(const TS_PARTICLE_DESC& desc, int32_t count) {
    particles_.reset();
    // Back to stopped, so that start will accept the system again; the living particles are
    // dropped along with the old array.
    state = STOPPED;
    alive_ = 0;
    desc_ = desc;
    countMax = count > 0 ? count : 0;
    if (countMax > 0) {
        particles_ = std::make_unique<TS_PARTICLE[]>(static_cast<size_t>(countMax));
    }
    return true;
}

bool TC_APARTICLE_SYSTEM::start(float time) {
    // A running system is not restarted, so its elapsed time goes on. Particles left from an
    // earlier run stay alive through a new start.
    if (state != STOPPED) {
        return false;
    }
    duration = time;
    elapsed = 0.0f;
    emissionTimer = 0.0f;
    state = EMITTING;
    return true;
}

bool TC_APARTICLE_SYSTEM::update() {
    const float dt = g_frameDelta;
    // Moving comes before the state test so that particles already out finish their lives after
    // emission has stopped.
    move(dt);
    if (state == STOPPED) {
        return false;
    }
    elapsed += dt;
    if (elapsed > duration) {
        state = STOPPED;
        return true;
    }
    // This keeps emit inside the array, including an array of no entries. The emission timer
    // stands still while the pool is full.
    if (alive_ >= countMax) {
        return true;
    }
    // At most one particle leaves per update, whatever the rate. With 20 per second the timer
    // restarts at 0.05, so steps of 0.016 emit again on the fourth update. It starts at 0, so the
    // first step of positive length emits.
    emissionTimer -= dt;
    if (emissionTimer < 0.0f) {
        emit();
        // A rate of 0 waits for ever after its one particle.
        emissionTimer = desc_.perSecond != 0 ? 1.0f / static_cast<float>(desc_.perSecond)
                                             : std::numeric_limits<float>::infinity();
    }
    return true;
}

void TC_APARTICLE_SYSTEM::emit() {
    // The caller has to make sure there is a free entry; nothing is checked here.
    TS_PARTICLE& p = particles_[alive_++];
    p = TS_PARTICLE{};
    const TS_PARTICLE_DESC& d = desc_;
    // The spread reaches to both sides: direction 90 with spread 10 gives 80 to 100 degrees.
    float a = d.direction + uniform(-d.spread, d.spread);
    float r = a * 0.017453292519943295f;
    p.life = uniform(d.lifeMin, d.lifeMax);
    // move divides the age by the life, so the life must stay above 0.
    if (p.life < 0.001f) {
        p.life = 0.001f;
    }
    float speed = uniform(d.speedMin, d.speedMax);
    p.acceleration = uniform(d.accelerationMin, d.accelerationMax);
    p.tangential = uniform(d.tangentialMin, d.tangentialMax);
    float gravitation = uniform(d.gravitationMin, d.gravitationMax);
    constexpr float kDegree = 3.14159265358979323846f / 180.0f;
    p.angle = uniform(d.angleMin, d.angleMax) * kDegree;
    p.spin = uniform(d.spinMin, d.spinMax) * kDegree;
    p.age = 0.0f;
    p.position = position;
    // Angle 0 points along +y and 90 degrees along +x, because sine goes to x and cosine to y.
    p.velocity = {speed * std::sin(r), speed * std::cos(r)};
    p.gravity = {0.0f, gravitation};
    p.sizeStart = d.sizeStart;
    p.sizeEnd = d.sizeEnd;
    p.size = d.sizeStart;
    if (d.sizeRandom > 0.0f) {
        // The start moves part of the way to the end, which stays fixed: from 10 to 20 with a
        // random share up to 0.5, the start falls between 10 and 15.
        float k = uniform(0.0f, d.sizeRandom);
        p.sizeStart.x += (p.sizeEnd.x - p.sizeStart.x) * k;
        p.sizeStart.y += (p.sizeEnd.y - p.sizeStart.y) * k;
    }
    p.colorStart = d.colorStart;
    p.colorEnd = d.colorEnd;
    p.color = d.colorStart;
    if (d.colorRandom > 0.0f) {
        // One share for all four channels keeps the new start on the straight blend between the
        // two colours.
        float k = uniform(0.0f, d.colorRandom);
        p.colorStart.r += (p.colorEnd.r - p.colorStart.r) * k;
        p.colorStart.g += (p.colorEnd.g - p.colorStart.g) * k;
        p.colorStart.b += (p.colorEnd.b - p.colorStart.b) * k;
        p.colorStart.a += (p.colorEnd.a - p.colorStart.a) * k;
    }
}

void TC_APARTICLE_SYSTEM::move(float dt) {
    int32_t i = 0;
    while (i < alive_) {
        TS_PARTICLE& p = particles_[i];
        p.age += dt;
        // Removal leaves i where it is, since the entry now holds a particle not yet handled. The
        // order of the particles is therefore not kept.
        if (p.age > p.life) {
            // The last particle takes the dead one's entry and is moved in this pass too.
            if (i != alive_ - 1) {
                p = particles_[alive_ - 1];
            }
            --alive_;
            continue;
        }
        float length = std::sqrt(p.velocity.x * p.velocity.x + p.velocity.y * p.velocity.y);
        TS_VECTOR2 d;
        // A particle at rest has no direction, and the test avoids dividing by 0.
        if (length > 0.0f) {
            d = {p.velocity.x / length, p.velocity.y / length};
        }
        TS_VECTOR2 radial{d.x * p.acceleration, d.y * p.acceleration};
        TS_VECTOR2 t{d.x * p.tangential, d.y * p.tangential};
        // A quarter turn makes the tangential part act across the flight: velocity along +y with
        // tangential 5 gives (-5, 0).
        TS_VECTOR2 turned{-t.y, t.x};
        // Position uses the velocity from before this step's acceleration; swapping the two would
        // change the paths.
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        p.velocity.x += (p.gravity.x + radial.x + turned.x) * dt;
        p.velocity.y += (p.gravity.y + radial.y + turned.y) * dt;
        // Dead particles were removed above, so k does not pass 1 and the blends stop at their end
        // values.
        float k = p.age / p.life;
        if (p.sizeStart.x != p.sizeEnd.x || p.sizeStart.y != p.sizeEnd.y) {
            p.size.x = p.sizeStart.x + (p.sizeEnd.x - p.sizeStart.x) * k;
            p.size.y = p.sizeStart.y + (p.sizeEnd.y - p.sizeStart.y) * k;
        }
        p.angle += p.spin * dt;
        if (!(p.colorStart == p.colorEnd)) {
            p.color.r = p.colorStart.r + (p.colorEnd.r - p.colorStart.r) * k;
            p.color.g = p.colorStart.g + (p.colorEnd.g - p.colorStart.g) * k;
            p.color.b = p.colorStart.b + (p.colorEnd.b - p.colorStart.b) * k;
            p.color.a = p.colorStart.a + (p.colorEnd.a - p.colorStart.a) * k;
        }
        ++i;
    }
}

int32_t TC_APARTICLE_SYSTEM_S::draw() {
    if (quad_ == nullptr) {
        return -1;
    }
    if (quad_->transform == nullptr) {
        return 1;
    }
    for (int32_t i = 0; i < alive_; ++i) {
        const TS_PARTICLE& p = particles_[i];
        // All particles share one quad, so its transform, size and colour are overwritten for each
        // and keep the last particle's values afterwards.
        quad_->transform->position = {p.position.x, p.position.y, 0.0f};
        quad_->transform->rotation.z = p.angle;
        quad_->setSize(std::trunc(p.size.x), std::trunc(p.size.y));
        quad_->setColor(TS_COLOR(packColor(p.color)));
        quad_->draw();
    }
    return 1;
}

int32_t TC_APARTICLE_SYSTEM_FONT::draw() {
    if (font_ == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < alive_; ++i) {
        const TS_PARTICLE& p = particles_[i];
        // The rotation turns each glyph about its own corner, not the text as a whole. The
        // particle's size is not used, and the font keeps the last rotation and colour.
        font_->setRotation(p.angle);
        font_->setColor(TS_COLOR(packColor(p.color)));
        font_->drawWideText(std::trunc(p.position.x), std::trunc(p.position.y), text_);
    }
    return 1;
}

} // namespace TAM
