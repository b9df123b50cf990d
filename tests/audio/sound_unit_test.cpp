// Sound logic that needs no audio device: the decoder's memory source, decoding a damaged stream,
// refusing bytes that are not Ogg Vorbis, and reading the sound catalogue.
#include "engine/audio/sound.h"
#include "engine/audio/sound_device.h"
#include "engine/audio/sound_manager.h"
#include "engine/service/timer.h"
#include "tests/audio/audio_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <string>

using namespace TAM;
using namespace audio_support;

namespace {

// Each value equals its own offset, so a copy that starts at the wrong place shows in the bytes it
// returns.
const uint8_t kBytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

TS_MEMORY_SOURCE memoryAt(int32_t position) {
    return TS_MEMORY_SOURCE{kBytes, 10, position};
}

} // namespace

// From position 6 of 10, a request for 8 one-byte items can deliver only 4, the values 6 to 9. The
// result counts items, as fread does, and the position moves by what was copied.
TEST(MemorySource, ReadCopiesUpToTheEndAndLeavesErrnoAloneThere) {
    TS_MEMORY_SOURCE memory = memoryAt(6);
    uint8_t out[8] = {};
    EXPECT_EQ(TS_MEMORY_SOURCE::read(out, 1, 8, &memory), 4u);
    EXPECT_EQ(out[0], 6);
    EXPECT_EQ(out[3], 9);
    EXPECT_EQ(memory.position, 10);
    // The decoder clears errno before reading and takes 0 with errno set as a read error.
    errno = 0;
    EXPECT_EQ(TS_MEMORY_SOURCE::read(out, 1, 8, &memory), 0u);
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(memory.position, 10);
    // At the end, larger items also give 0, and so does an item size of zero, which a reader must
    // not use as a divisor.
    EXPECT_EQ(TS_MEMORY_SOURCE::read(out, 4, 2, &memory), 0u);
    EXPECT_EQ(TS_MEMORY_SOURCE::read(out, 0, 5, &memory), 0u);
}

TEST(MemorySource, ReadPastAPositionBeyondTheEndCopiesNothing) {
    TS_MEMORY_SOURCE memory = memoryAt(0);
    // Like fseek, the source accepts a position past its end. The bytes left are then 10 - 25 =
    // -15, which must count as nothing and not turn into a huge unsigned length.
    ASSERT_EQ(TS_MEMORY_SOURCE::seek(&memory, 25, SEEK_SET), 0);
    uint8_t out[4] = {};
    EXPECT_EQ(TS_MEMORY_SOURCE::read(out, 1, 4, &memory), 0u);
    EXPECT_EQ(TS_MEMORY_SOURCE::tell(&memory), 25);
}

// Each row starts at a position, seeks once and names the expected result and the position
// afterwards. From the end, -3 gives 10 - 3 = 7. A refused seek returns -1 and must leave the
// position at 4, so the decoder can go on from where it was.
TEST(MemorySource, SeekAndTellFollowFseek) {
    // Added to the current position 4, this offset would overflow int64_t, so the refusal has to
    // come without relying on that sum. The row with 1LL << 31 is one more than the largest
    // int32_t, the type of the position. Origins 3 and -1 are none of the three SEEK values.
    const int64_t kHuge = std::numeric_limits<int64_t>::max();
    struct Case {
        int32_t from;
        int64_t offset;
        int origin;
        int result;
        int32_t position;
    } cases[] = {
        {4, 0, SEEK_END, 0, 10}, // the end, exactly: how the decoder measures the stream
        {4, -3, SEEK_END, 0, 7},     {4, 0, SEEK_CUR, 0, 4},          {4, 3, SEEK_CUR, 0, 7},
        {4, -4, SEEK_CUR, 0, 0},     {4, 2, SEEK_SET, 0, 2},          {4, 0, SEEK_SET, 0, 0},
        {4, -1, SEEK_SET, -1, 4},    {4, -5, SEEK_CUR, -1, 4},        {4, -11, SEEK_END, -1, 4},
        {4, kHuge, SEEK_CUR, -1, 4}, {4, 1LL << 31, SEEK_SET, -1, 4}, {4, 0, 3, -1, 4},
        {4, 0, -1, -1, 4},
    };
    for (const Case& c : cases) {
        TS_MEMORY_SOURCE memory = memoryAt(c.from);
        SCOPED_TRACE("origin " + std::to_string(c.origin) + " offset " + std::to_string(c.offset));
        EXPECT_EQ(TS_MEMORY_SOURCE::seek(&memory, c.offset, c.origin), c.result);
        EXPECT_EQ(TS_MEMORY_SOURCE::tell(&memory), c.position);
    }
    // Closing reports success but leaves the data pointer as it was: the source only borrows the
    // bytes, and here they are a constant array that must not be freed.
    TS_MEMORY_SOURCE memory = memoryAt(3);
    EXPECT_EQ(TS_MEMORY_SOURCE::close(&memory), 0);
    EXPECT_EQ(memory.data, kBytes);
}

TEST(SoundDecoding, BytesThatAreNotOggVorbisAreRefused) {
    TC_SOUND_DEVICE device; // never opened: no context
    std::vector<uint8_t> ogg = encodeOgg(1, 4410, tone(0.5f));
    // As long as the valid stream, so it is the content that gets refused and not the length.
    std::vector<uint8_t> text(ogg.size(), 'x');
    // An Ogg page header takes at least 27 bytes, so these 20 begin correctly but do not hold even
    // one.
    std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + 20);
    for (const auto* bytes : {&text, &cut}) {
        TC_SOUND sound;
        EXPECT_EQ(sound.init(bytes->data(), bytes->size(), 2, false), -112);
        EXPECT_EQ(device.createSound(bytes->data(), bytes->size(), 2, true), nullptr);
    }
    TC_SOUND empty;
    EXPECT_EQ(empty.init(nullptr, 0, 2, true), -112);
    // The refused createSound calls must leave nothing registered in the device.
    EXPECT_EQ(device.soundCount(), 0u);
}

// Both streams hold 11025 frames, so the difference in block size comes from the mode. The whole
// sound gets 11025 * 4 = 44100 bytes although it is mono; the chunked one gets the fixed
// kChunkBytes.
TEST(SoundDecoding, InitReadsTheStreamAndSizesThePcmBlock) {
    TC_SOUND_DEVICE device;
    std::vector<uint8_t> mono = encodeOgg(1, 11025, tone(0.5f));
    std::vector<uint8_t> stereo = encodeOgg(2, 11025, tone(0.5f));
    TC_SOUND* whole = device.createSound(mono.data(), mono.size(), 3, true);
    TC_SOUND* chunked = device.createSound(stereo.data(), stereo.size(), 5, false);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(chunked, nullptr);
    EXPECT_TRUE(whole->wholeMode());
    EXPECT_EQ(whole->channels(), 1);
    EXPECT_EQ(whole->rate(), kRate);
    // Whole mode: 4 bytes per sample whatever the channel count.
    EXPECT_EQ(whole->chunkSize(), 11025 * 4);
    EXPECT_EQ(whole->bufferCount(), 3);
    EXPECT_FALSE(chunked->wholeMode());
    EXPECT_EQ(chunked->channels(), 2);
    EXPECT_EQ(chunked->chunkSize(), TC_SOUND::kChunkBytes);
    EXPECT_FALSE(whole->hasContext());
    EXPECT_EQ(device.soundCount(), 2u);
    EXPECT_EQ(device.destroySound(whole), 1);
    // A sound the device no longer holds answers -1, and the count below shows that the other
    // sound was not touched.
    EXPECT_EQ(device.destroySound(whole), -1);
    EXPECT_EQ(device.soundCount(), 1u);
}

// A stereo frame takes 4 bytes, so 30000 frames make 120000 bytes. With chunks of 48000 that is
// two full fills, one of 120000 - 96000 = 24000, and a fourth that returns 0 for the end.
TEST(SoundDecoding, ChunksCoverTheStreamAndEndWithZero) {
    TC_SOUND_DEVICE device;
    const int frames = 30000; // 2.5 chunks of stereo
    std::vector<uint8_t> ogg = encodeOgg(2, frames, tone(0.5f));
    TC_SOUND* sound = device.createSound(ogg.data(), ogg.size(), 2, false);
    ASSERT_NE(sound, nullptr);
    std::vector<int32_t> fills;
    // Starts at 1 to enter the loop. The limit of 10 fills makes a stream that never reports its
    // end fail the count below instead of hanging the test.
    for (int32_t got = 1; got > 0 && fills.size() < 10;) {
        got = sound->fillBuffer(0);
        fills.push_back(got);
    }
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0], TC_SOUND::kChunkBytes);
    EXPECT_EQ(fills[1], TC_SOUND::kChunkBytes);
    EXPECT_EQ(fills[2], frames * 4 - 2 * TC_SOUND::kChunkBytes);
    EXPECT_EQ(fills[3], 0);
}

TEST(SoundDecoding, AHoleInTheStreamIsSkippedAndDecodingGoesOn) {
    TC_SOUND_DEVICE device;
    const int frames = 2 * kRate;
    std::vector<uint8_t> ogg = encodeOgg(2, frames, tone(0.5f), kRate, true);
    damageMiddlePage(ogg);
    TC_SOUND* sound = device.createSound(ogg.data(), ogg.size(), 2, false);
    ASSERT_NE(sound, nullptr);
    int64_t total = 0;
    for (int i = 0; i < 100; ++i) {
        int32_t got = sound->fillBuffer(0);
        // A negative result would mean that the damage was passed on as an error and not skipped.
        ASSERT_GE(got, 0) << "fill " << i;
        if (got == 0) {
            break;
        }
        total += got;
    }
    // Only the damaged page's sound is lost; what follows it is decoded.
    EXPECT_LT(total, int64_t(frames) * 4);
    // The stream lasts two seconds, so a tenth of it allows at most 0.2 s to be lost. Stopping at
    // the damage in the middle would leave about half and fail here.
    EXPECT_GT(total, int64_t(frames) * 4 * 9 / 10);
}

// The elements are named group, music, snd and track, yet all of them load: the catalogue goes by
// position in the tree and by the name attribute, not by the tag.
TEST(SoundCatalogue, GroupsAndEntriesComeFromTheSoundElement) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(
        <root><sound>
          <group name="sounds">
            <snd name="btnclick" path="data/share/sound click.ogg" streamed="1" cnt_buffers="3"
                 looped="0"/>
            <snd name="card_fly" path="fly.ogg" streamed="no"/>
            <snd name="card_fly" path="fly2.ogg" streamed="Yes"/>
          </group>
          <music name="music"><track name="b" path="b.ogg"/><track name="a" path="a.ogg"/></music>
          <group name="empty"/>
          <group name="music"><track name="only" path="only.ogg"/></group>
        </sound></root>)"));
    TC_SOUND_MANAGER manager;
    EXPECT_EQ(manager.loadSounds(doc.child("root").child("sound")), 1);
    // Four group elements make three groups, because two of them are named "music".
    ASSERT_EQ(manager.groups.size(), 3u);
    TC_SOUND_GROUP* sounds = manager.group("sounds");
    ASSERT_NE(sounds, nullptr);
    ASSERT_EQ(sounds->sounds.size(), 2u);
    const TS_SOUND_ENTRY& click = *sounds->sounds.at("btnclick");
    EXPECT_EQ(click.path, "data/share/sound click.ogg");
    EXPECT_TRUE(click.streamed);
    EXPECT_EQ(click.bufferCount, 3);
    // The looped attribute is kept as its text, unlike streamed and cnt_buffers, which are
    // converted.
    EXPECT_EQ(click.looped, "0");
    // Loading only records the entry; it has no sound object yet.
    EXPECT_EQ(click.sound, nullptr);
    // The later of two names replaces the earlier, for entries and for groups.
    EXPECT_EQ(sounds->sounds.at("card_fly")->path, "fly2.ogg");
    EXPECT_TRUE(sounds->sounds.at("card_fly")->streamed);
    // The later group replaces the earlier one completely. Merging them would leave "a" and "b"
    // beside "only".
    ASSERT_EQ(manager.group("music")->sounds.size(), 1u);
    EXPECT_EQ(manager.group("music")->sounds.begin()->first, "only");
    EXPECT_FLOAT_EQ(manager.group("music")->volume, 1.0f);
    EXPECT_FALSE(manager.group("music")->active);
    EXPECT_TRUE(manager.group("empty")->sounds.empty());
    EXPECT_FALSE(manager.rotationOn);
    // A null node is no error: it adds nothing and keeps the groups already loaded.
    EXPECT_EQ(manager.loadSounds(pugi::xml_node()), 1);
    EXPECT_EQ(manager.groups.size(), 3u);
}

// Only the first character decides, so " 1" is false for its leading space and "on" is false for
// its first letter.
TEST(SoundCatalogue, StreamedIsTrueForTextsBeginningWithOneTOrY) {
    struct Case {
        const char* text;
        bool streamed;
    } cases[] = {{"1", true}, {"true", true}, {"T", true},      {"yes", true},
                 {"Y", true}, {"0", false},   {"false", false}, {"no", false},
                 {"", false}, {" 1", false},  {"on", false}};
    for (const Case& c : cases) {
        // A new document and manager for each row keep one row's entry from answering for the
        // next.
        pugi::xml_document doc;
        auto entry = doc.append_child("sound").append_child("g").append_child("s");
        entry.append_attribute("name") = "x";
        entry.append_attribute("streamed") = c.text;
        TC_SOUND_MANAGER manager;
        manager.loadSounds(doc.child("sound"));
        EXPECT_EQ(manager.group("")->sounds.at("x")->streamed, c.streamed) << '"' << c.text << '"';
    }
    pugi::xml_document doc;
    // Neither element has attributes, so the entry is still created and shows the defaults.
    doc.append_child("sound").append_child("g").append_child("s");
    TC_SOUND_MANAGER manager;
    manager.loadSounds(doc.child("sound"));
    const TS_SOUND_ENTRY& bare = *manager.group("")->sounds.at("");
    EXPECT_FALSE(bare.streamed);
    EXPECT_EQ(bare.bufferCount, 0);
    EXPECT_EQ(bare.path, "");
}

TEST(SoundManagerRules, MissingGroupsAndNamesAnswerMinusOne) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        R"(<sound><group name="sounds"><s name="click" path="c.ogg"/></group>
           <group name="empty"/></sound>)"));
    TC_SOUND_MANAGER manager;
    manager.loadSounds(doc.child("sound"));
    EXPECT_EQ(manager.setGroupVolume("nothing", 50), -1);
    EXPECT_EQ(manager.setGroupVolume("sounds", 50), 1);
    // Volumes are set in percent and stored as a fraction: 50 becomes 0.5.
    EXPECT_FLOAT_EQ(manager.group("sounds")->volume, 0.5f);
    EXPECT_EQ(manager.playSound("nothing", "click"), -1);
    EXPECT_EQ(manager.playSound("sounds", "nothing"), -1);
    EXPECT_EQ(manager.playSound("sounds", "click"), -1); // the entry has no sound
    // These calls return nothing to check; they only have to come back from an unknown name.
    manager.openGroup("nothing");
    manager.closeGroup("nothing");

    // playGroup turns the rotation on even when it has nothing to play.
    EXPECT_EQ(manager.playGroup("empty", 2.5f), -1);
    EXPECT_TRUE(manager.rotationOn);
    EXPECT_FLOAT_EQ(manager.rotationInterval, 2.5f);
    EXPECT_FALSE(manager.group("empty")->active);
    // Set away from zero so that the reset by the next playGroup can be seen, even though that
    // call fails.
    manager.rotationTimer = 1.0f;
    EXPECT_EQ(manager.playGroup("nothing", 4.0f), -1);
    EXPECT_FLOAT_EQ(manager.rotationInterval, 4.0f);
    EXPECT_FLOAT_EQ(manager.rotationTimer, 0.0f);
    // Longer than the interval of 4.0, so a rotation with an active group would fall due in this
    // one update.
    g_frameDelta = 5.0f;
    manager.update(); // no active group: nothing to rotate
    EXPECT_FLOAT_EQ(manager.rotationTimer, 0.0f);
    // The frame delta is a global shared with the other tests in the process, so it is put back.
    g_frameDelta = 0.0f;
}
