/*
 * Steps particle systems frame by frame, with a fixed frame time and a fixed random seed, and
 * reads the particles back by index. A description, parsed from XML or built by fixed(), goes to
 * init; start opens the emission, and each update ages and moves the living and gives birth to at
 * most one particle. A newborn is not moved until the next update, so tests of movement update at
 * least twice. The drawing tests give the system a quad or a font and inspect the batch that
 * reaches the recording device.
 */
#include "engine/graphics/font.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/particles.h"
#include "tests/unit/graphics/graphics_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace TAM;

namespace {

class ParticleTest : public graphics_test::GraphicsTest {
protected:
    // The base sets g_frameDelta to 0, so the step of 1/30 second must come after it. The random
    // state is shared by all systems, and seeding it here keeps a test independent of those run
    // before it.
    void SetUp() override {
        GraphicsTest::SetUp();
        TC_APARTICLE_SYSTEM::seedRandom(12345);
        g_frameDelta = 1.0f / 30.0f;
    }
    // Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one. The document dies on return, so the description may not point
    // into it.
    TS_PARTICLE_DESC read(const char* text) {
        pugi::xml_document d;
        EXPECT_TRUE(d.load_string(text));
        TS_PARTICLE_DESC desc;
        readParticleDesc(d.first_child(), desc);
        return desc;
    }
    // A description with fixed values: everything born the same way.
    static TS_PARTICLE_DESC fixed(float direction, float life, float speed) {
        TS_PARTICLE_DESC d;
        d.direction = direction;
        // With equal ends the random choice between minimum and maximum has only one outcome, so
        // tests can state exact values.
        d.lifeMin = d.lifeMax = life;
        d.speedMin = d.speedMax = speed;
        // At 1/30 second a frame this asks for about 33 births, so the rate never holds back the
        // one birth an update can give.
        d.perSecond = 1000;
        return d;
    }
};

// Without an emission element reading stops after the name: the speed of 9 is ignored and the
// defaults stay, such as a size of 32. An empty node does not touch even the name.
TEST_F(ParticleTest, ANameWithoutEmissionGivesTheDefaults) {
    TS_PARTICLE_DESC d = read("<emitter name='sparks'><particle><speed min='5' max='9'/>"
                              "</particle></emitter>");
    EXPECT_EQ(d.name, "sparks");
    EXPECT_EQ(d.perSecond, 1);
    EXPECT_FLOAT_EQ(d.speedMax, 0.0f) << "nothing but the name is read";
    EXPECT_FLOAT_EQ(d.sizeStart.x, 32.0f);
    EXPECT_FLOAT_EQ(d.sizeEnd.y, 32.0f);
    EXPECT_TRUE(d.colorStart == TS_COLOR4F{});
    TS_PARTICLE_DESC untouched;
    untouched.name = "kept";
    readParticleDesc(pugi::xml_node(), untouched);
    EXPECT_EQ(untouched.name, "kept");

    TC_APARTICLE_SYSTEM_S system;
    system.init(d, 10);
    system.start(1.0f);
    // One update only: the particle lives 0.001 seconds, less than one step of 1/30, so a second
    // update would end it.
    system.update();
    ASSERT_EQ(system.alive(), 1);
    EXPECT_FLOAT_EQ(system.particle(0).life, 0.001f) << "a lifetime of 0 becomes 0.001";
    EXPECT_FLOAT_EQ(system.particle(0).size.x, 32.0f);
    EXPECT_EQ(packColor(system.particle(0).color), 0xFFFFFFFFu);
}

// Once an emission is present, a missing part overwrites its default with zero, so the size
// becomes 0 and not the 32 of the test before.
TEST_F(ParticleTest, AFullDescriptionIsReadAndMissingPartsReadZero) {
    TS_PARTICLE_DESC d = read(R"(<e name="take">
        <emission><direction value="90"/><spread value="15.5"/><per_second value="40"/></emission>
        <particle>
          <life_time min="0.5" max="1.5"/><speed min="10" max="20"/>
          <acceleration min="-1" max="1"/><acceleration_tangential min="2" max="3"/>
          <gravitation min="100" max="200"/>
          <angle min="0" max="45"/><spin min="-90" max="90"/>
          <color start="80FF0000" random="0.25"/>
        </particle></e>)");
    EXPECT_FLOAT_EQ(d.direction, 90.0f);
    EXPECT_FLOAT_EQ(d.spread, 15.5f);
    EXPECT_EQ(d.perSecond, 40);
    EXPECT_FLOAT_EQ(d.lifeMax, 1.5f);
    EXPECT_FLOAT_EQ(d.tangentialMin, 2.0f);
    EXPECT_FLOAT_EQ(d.gravitationMax, 200.0f);
    EXPECT_FLOAT_EQ(d.spinMin, -90.0f);
    EXPECT_FLOAT_EQ(d.sizeStart.x, 0.0f) << "a missing size reads 0 by 0";
    EXPECT_FLOAT_EQ(d.colorRandom, 0.25f);
    // The colour number 80FF0000: red 1, green 0, blue 0, alpha 128 / 255.
    EXPECT_FLOAT_EQ(d.colorStart.r, 1.0f);
    EXPECT_FLOAT_EQ(d.colorStart.g, 0.0f);
    EXPECT_NEAR(d.colorStart.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(packColor(d.colorStart), 0x80FF0000u) << "and packs back to the same number";
    EXPECT_TRUE(d.colorEnd == d.colorStart) << "a missing end repeats the start";
}

TEST_F(ParticleTest, ColourNumbersRoundTrip) {
    const uint32_t numbers[] = {0x80FF0000u, 0xFFFFFFFFu, 0x00000000u, 0x01020304u, 0x7F7F7F7Fu};
    for (uint32_t n : numbers) {
        EXPECT_EQ(packColor(unpackColor(n)), n) << std::hex << n;
    }
    // Red 2.0 is cut to FF, green -1.0 to 00, and blue gives 0.5 * 255 = 127.5, which rounds to 80
    // in hex.
    EXPECT_EQ(packColor({2.0f, -1.0f, 0.5f, 1.0f}), 0xFFFF0080u) << "clamped; 0.5 rounds to 128";
}

// Directions are in degrees, with y growing downwards: 0 is down, 90 right and 180 up. The first
// update gives birth and the second moves the particle by 100 / 30 = 3.33, for example from 50 to
// 53.33.
TEST_F(ParticleTest, DirectionZeroFallsAndNinetyGoesRight) {
    struct Case {
        float direction;
        float dx, dy;
    };
    const Case cases[] = {{0.0f, 0.0f, 1.0f}, {90.0f, 1.0f, 0.0f}, {180.0f, 0.0f, -1.0f}};
    for (const Case& c : cases) {
        TC_APARTICLE_SYSTEM_S system;
        system.init(fixed(c.direction, 10.0f, 100.0f), 5);
        system.setPosition(50, 50);
        system.start(1.0f);
        system.update();
        system.update();
        ASSERT_GE(system.alive(), 1);
        const TS_PARTICLE& p = system.particle(0);
        EXPECT_NEAR(p.velocity.x, 100.0f * c.dx, 1e-3f) << c.direction;
        EXPECT_NEAR(p.velocity.y, 100.0f * c.dy, 1e-3f) << c.direction;
        EXPECT_NEAR(p.position.x, 50.0f + 100.0f * c.dx / 30.0f, 1e-3f) << c.direction;
        EXPECT_NEAR(p.position.y, 50.0f + 100.0f * c.dy / 30.0f, 1e-3f) << c.direction;
    }
}

// With a lifetime of 1 the age is also the share of life gone, here 1/30 after one step. The speed
// becomes 10 + 30 / 30 = 11, the size 10.33 by 10.67, the alpha 0.967, and a spin of 180 degrees a
// second shows as pi / 30 radians.
TEST_F(ParticleTest, ForcesSizeAndColourFollowTheAge) {
    TS_PARTICLE_DESC d = fixed(0.0f, 1.0f, 10.0f);
    d.gravitationMin = d.gravitationMax = 30.0f;
    d.sizeStart = {10, 10};
    d.sizeEnd = {20, 30};
    d.colorStart = unpackColor(0xFFFFFFFFu);
    d.colorEnd = unpackColor(0x00FFFFFFu);
    d.spinMin = d.spinMax = 180.0f;
    TC_APARTICLE_SYSTEM_S system;
    system.init(d, 1);
    system.start(10.0f);
    system.update(); // born
    // The reference stays on slot 0 through later updates; with room for one particle nothing else
    // can move into it.
    const TS_PARTICLE& p = system.particle(0);
    EXPECT_FLOAT_EQ(p.size.x, 10.0f) << "the current size starts unshifted";
    system.update();
    float age = 1.0f / 30.0f;
    EXPECT_NEAR(p.velocity.y, 10.0f + 30.0f * age, 1e-4f);
    EXPECT_NEAR(p.size.x, 10.0f + 10.0f * age, 1e-4f);
    EXPECT_NEAR(p.size.y, 10.0f + 20.0f * age, 1e-4f);
    EXPECT_NEAR(p.color.a, 1.0f - age, 1e-4f);
    EXPECT_NEAR(p.angle, 3.14159265f * age, 1e-4f);
}

// Thirty frames are one second, and a life of 0.2 takes six steps, so the single slot is filled at
// least four times.
TEST_F(ParticleTest, CountMaxOneWaitsForTheFirstToDie) {
    TC_APARTICLE_SYSTEM_S system;
    system.init(fixed(0.0f, 0.2f, 0.0f), 1);
    system.start(5.0f);
    int births = 0;
    float firstAge = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        int before = system.alive();
        float age = before > 0 ? system.particle(0).age : 0.0f;
        system.update();
        // A birth shows as an empty slot that fills, or as an age that drops when death and birth
        // fall in the same update.
        if (system.alive() == 1 && (before == 0 || system.particle(0).age < age)) {
            ++births;
            if (births == 2) {
                EXPECT_GT(firstAge, 0.2f - 1e-4f) << "only after the first died";
            }
        }
        // Noted after the check above, so at the second birth firstAge still holds the last age
        // seen of the first particle. The margin of 1e-4 there covers rounding in the sum of six
        // steps.
        if (system.alive() == 1) {
            firstAge = system.particle(0).age;
        }
    }
    EXPECT_GE(births, 4);
}

// A dead particle's slot is filled with the last one. The update must then handle that slot again,
// or the moved particle would miss a step.
TEST_F(ParticleTest, TheDeadAreReplacedByTheLastWhichStillMoves) {
    TC_APARTICLE_SYSTEM_S system;
    system.init(fixed(0.0f, 10.0f, 30.0f), 3);
    system.start(10.0f);
    system.update();
    system.update();
    system.update();
    ASSERT_EQ(system.alive(), 3);
    TS_PARTICLE* particles = system.particles();
    // 0.01 is less than the step of 0.033, so the next update passes the lifetime.
    particles[0].life = particles[0].age + 0.01f; // dies in the next update
    float lastY = particles[2].position.y;
    float lastAge = particles[2].age;
    // Stopped, so no newcomer is added in that update and the count falls from 3 to 2.
    system.state = TC_APARTICLE_SYSTEM::STOPPED;
    system.update();
    ASSERT_EQ(system.alive(), 2);
    EXPECT_FLOAT_EQ(particles[0].age, lastAge + 1.0f / 30.0f) << "moved in the same update";
    EXPECT_NEAR(particles[0].position.y, lastY + 1.0f, 1e-4f);
}

TEST_F(ParticleTest, OneEmissionPerFrameWhateverTheRate) {
    TC_APARTICLE_SYSTEM_S system;
    TS_PARTICLE_DESC d = fixed(0.0f, 5.0f, 0.0f);
    d.perSecond = 100;
    system.init(d, 1000);
    EXPECT_TRUE(system.start(1.0f));
    int updates = 0;
    while (system.update()) {
        ++updates;
    }
    // At 30 frames a second a rate of 100 still gives at most 30 particles a second.
    EXPECT_LE(system.alive(), 30);
    EXPECT_GE(system.alive(), 29);
    EXPECT_EQ(system.state, TC_APARTICLE_SYSTEM::STOPPED);
    float y = system.particle(0).age;
    EXPECT_FALSE(system.update()) << "a stopped system answers false";
    EXPECT_GT(system.particle(0).age, y) << "but its particles go on";

    TC_APARTICLE_SYSTEM_S once;
    d.perSecond = 0;
    once.init(d, 100);
    once.start(1.0f);
    // Twenty frames are 0.67 seconds, still inside the duration of 1, so it is the rate and not
    // the end of the emission that stops further births.
    for (int i = 0; i < 20; ++i) {
        once.update();
    }
    EXPECT_EQ(once.alive(), 1) << "a rate of 0 gives one particle and no more";
}

// A refused start leaves both duration and elapsed time alone, while init on a running system
// drops its particles, stops it and takes the new maximum.
TEST_F(ParticleTest, StartingAnEmittingSystemChangesNothing) {
    TC_APARTICLE_SYSTEM_S system;
    system.init(fixed(0.0f, 1.0f, 0.0f), 10);
    EXPECT_TRUE(system.start(2.0f));
    system.update();
    float elapsed = system.elapsed;
    EXPECT_FALSE(system.start(9.0f));
    EXPECT_FLOAT_EQ(system.duration, 2.0f);
    EXPECT_FLOAT_EQ(system.elapsed, elapsed);
    EXPECT_TRUE(system.init(fixed(0.0f, 1.0f, 0.0f), 4));
    EXPECT_EQ(system.alive(), 0);
    EXPECT_EQ(system.state, TC_APARTICLE_SYSTEM::STOPPED);
    EXPECT_EQ(system.countMax, 4);
}

TEST_F(ParticleTest, UniformChoicesReachBothEnds) {
    TC_APARTICLE_SYSTEM::seedRandom(0);
    // The first draw makes the state 1013904223, whose top half is 15470.
    EXPECT_FLOAT_EQ(TC_APARTICLE_SYSTEM::uniform(0.0f, 65535.0f), 15470.0f);
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        float u = TC_APARTICLE_SYSTEM::uniform(0.0f, 1.0f);
        low = std::min(low, u);
        high = std::max(high, u);
    }
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 1.0f);
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
}

TEST_F(ParticleTest, SpriteKindDrawsEachParticleWithTheQuad) {
    TC_APARTICLE_SYSTEM_S system;
    EXPECT_EQ(system.draw(), -1) << "no quad";
    TS_PARTICLE_DESC d = fixed(90.0f, 5.0f, 0.0f);
    d.sizeStart = d.sizeEnd = {12.7f, 8.2f};
    d.colorStart = d.colorEnd = unpackColor(0x80FF0000u);
    system.init(d, 10);
    system.setPosition(200, 100);
    system.start(1.0f);
    system.update();
    system.update();
    TC_QUAD quad(render->createTexture(4, 4));
    system.setQuad(&quad);
    EXPECT_EQ(system.draw(), 1);
    const auto& draws = flushed();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertexCount, 8);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 200.0f);
    EXPECT_FLOAT_EQ(draws[0].vertices[2].x, 212.0f) << "whole sizes";
    EXPECT_FLOAT_EQ(draws[0].vertices[2].y, 108.0f);
    EXPECT_EQ(draws[0].vertices[0].color, 0x80FF0000u);
}

// One particle draws two glyphs of four vertices each. The position 10.6 is cut to 10, and the
// advance of 5 puts the second glyph, from vertex 4 on, at 15.
TEST_F(ParticleTest, TextKindDrawsEachParticleAsText) {
    pugi::xml_document font;
    ASSERT_TRUE(font.load_string("<font><common lineHeight='10'/><chars>"
                                 "<char id='49' width='4' height='8' xadvance='5'/>"
                                 "</chars></font>"));
    TC_FONT text(font, render->createTexture(16, 16));
    TC_APARTICLE_SYSTEM_FONT system;
    EXPECT_EQ(system.draw(), -1) << "no font";
    system.init(fixed(0.0f, 5.0f, 0.0f), 10);
    system.setPosition(10.6f, 20.4f);
    system.start(1.0f);
    system.update();
    system.setFontAndText(&text, u"11");
    EXPECT_EQ(system.draw(), 1);
    const auto& draws = flushed();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertexCount, 8);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 10.0f) << "drawn at whole positions";
    EXPECT_FLOAT_EQ(draws[0].vertices[4].x, 15.0f);
    EXPECT_EQ(system.text(), u"11");
}

} // namespace
