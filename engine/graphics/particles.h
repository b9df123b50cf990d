#pragma once
// Particle systems: TC_APARTICLE_SYSTEM throws short-lived points out of one position and moves
// them under simple forces; TC_APARTICLE_SYSTEM_S draws each with one textured quad,
// TC_APARTICLE_SYSTEM_FONT each as one text. The look of an effect is an emitter description
// read from XML. No allocation happens while an effect runs.
#include "engine/graphics/transform.h"

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>

namespace TAM {

class TC_QUAD;
class TC_FONT;

// Four channels red, green, blue, alpha in 0..1.
struct TS_COLOR4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const TS_COLOR4F&) const = default;
};

// An emitter description (angles in degrees, times in seconds, distances in pixels; each
// minimum and maximum are the ends of a uniform choice).
struct TS_PARTICLE_DESC {
    std::string name;
    float direction = 0.0f;
    float spread = 0.0f;
    int32_t perSecond = 1;
    float lifeMin = 0.0f, lifeMax = 0.0f;
    float speedMin = 0.0f, speedMax = 0.0f;
    float accelerationMin = 0.0f, accelerationMax = 0.0f;
    float tangentialMin = 0.0f, tangentialMax = 0.0f;
    float gravitationMin = 0.0f, gravitationMax = 0.0f;
    TS_VECTOR2 sizeStart{32.0f, 32.0f};
    TS_VECTOR2 sizeEnd{32.0f, 32.0f};
    float sizeRandom = 0.0f;
    float angleMin = 0.0f, angleMax = 0.0f;
    float spinMin = 0.0f, spinMax = 0.0f;
    TS_COLOR4F colorStart;
    TS_COLOR4F colorEnd;
    float colorRandom = 0.0f;
};

struct TS_PARTICLE {
    float life = 0.0f;
    float age = 0.0f;
    TS_VECTOR2 position;
    TS_VECTOR2 velocity;
    float acceleration = 0.0f;
    float tangential = 0.0f;
    TS_VECTOR2 gravity;
    TS_VECTOR2 size;
    TS_VECTOR2 sizeStart, sizeEnd;
    float angle = 0.0f; // radians
    float spin = 0.0f;  // radians per second
    TS_COLOR4F color{0, 0, 0, 0};
    TS_COLOR4F colorStart{0, 0, 0, 0};
    TS_COLOR4F colorEnd{0, 0, 0, 0};
};

// Reads an emitter description from the element; always succeeds (missing parts keep their
// defaults or read 0, as the format says).
void readParticleDesc(const pugi::xml_node& element, TS_PARTICLE_DESC& desc);
// AARRGGBB to channels (each / 255) and back (each channel rounded to a byte).
TS_COLOR4F unpackColor(uint32_t argb);
uint32_t packColor(const TS_COLOR4F& color);

class TC_APARTICLE_SYSTEM {
public:
    enum : int32_t { STOPPED = 0, EMITTING = 1 };

    TC_APARTICLE_SYSTEM() = default;
    TC_APARTICLE_SYSTEM(const TC_APARTICLE_SYSTEM&) = delete;
    TC_APARTICLE_SYSTEM& operator=(const TC_APARTICLE_SYSTEM&) = delete;
    virtual ~TC_APARTICLE_SYSTEM() = default;
    // -1 without a quad (or font), else 1.
    virtual int32_t draw() = 0;

    // Drops every particle, stops, copies the description and makes countMax fresh particles.
    bool init(const TS_PARTICLE_DESC& desc, int32_t countMax);
    void setPosition(const TS_VECTOR2& p) { position = p; }
    void setPosition(float x, float y) { position = {x, y}; }
    // Starts emitting for duration seconds; false (nothing changes) while already emitting.
    bool start(float duration);
    // One step by g_frameDelta: moves the particles, then emits at most one; false when
    // stopped.
    bool update();

    int32_t alive() const { return alive_; }
    const TS_PARTICLE& particle(int32_t i) const { return particles_[i]; }
    TS_PARTICLE* particles() { return particles_.get(); }
    const TS_PARTICLE_DESC& description() const { return desc_; }

    // The emitters' shared generator: seeded from the millisecond clock on first use; tests
    // seed it themselves.
    static void seedRandom(uint32_t state);
    static float uniform(float low, float high);

    TS_VECTOR2 position;
    float duration = 0.0f;
    int32_t countMax = 0;
    int32_t state = STOPPED;
    float elapsed = 0.0f;
    float emissionTimer = 0.0f;

protected:
    void emit();
    void move(float dt);

    TS_PARTICLE_DESC desc_;
    std::unique_ptr<TS_PARTICLE[]> particles_;
    int32_t alive_ = 0;
};

class TC_APARTICLE_SYSTEM_S : public TC_APARTICLE_SYSTEM {
public:
    // Each live particle: the quad's position, rotation, size and colour, then draw.
    int32_t draw() override;
    void setQuad(TC_QUAD* quad) { quad_ = quad; }
    TC_QUAD* quad() const { return quad_; }

private:
    TC_QUAD* quad_ = nullptr; // not owned
};

class TC_APARTICLE_SYSTEM_FONT : public TC_APARTICLE_SYSTEM {
public:
    // Each live particle: the font's rotation and colour, the text at its position.
    int32_t draw() override;
    void setFontAndText(TC_FONT* font, const std::u16string& text) {
        font_ = font;
        text_ = text;
    }
    void setText(const std::u16string& text) { text_ = text; }
    TC_FONT* font() const { return font_; }
    const std::u16string& text() const { return text_; }

private:
    TC_FONT* font_ = nullptr; // not owned
    std::u16string text_;
};

} // namespace TAM
