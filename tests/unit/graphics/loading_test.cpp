/*
 * Checks that sprites, animations and fonts take their resources from a repository and give them
 * back, judged by the use count of each record. Every test gets real PNG and XML files in a
 * temporary folder, and a repository over them that makes its textures through the fixture's
 * renderer. The objects under test reach it through g_repository, which stays set for the whole
 * test body; locals die at the end of the body, before TearDown clears it.
 */
#include "engine/graphics/animation.h"
#include "engine/graphics/font.h"
#include "engine/graphics/sprite.h"
#include "engine/platform/png_image.h"
#include "engine/resources/repository.h"
#include "tests/unit/graphics/graphics_fixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <unistd.h>

using namespace TAM;
namespace fs = std::filesystem;

namespace {

const char* const kFontXml = R"(<?xml version="1.0"?>
<font><common lineHeight="12"/><pages><page id="0" file="f.png"/></pages>
<chars count="1"><char id="65" x="0" y="0" width="4" height="8" xadvance="5"/></chars></font>)";

// Sprites and fonts over a real repository of files in a temporary folder.
class LoadingTest : public graphics_test::GraphicsTest {
protected:
    // The base goes first because its renderer becomes the repository's texture factory;
    // g_repository is set last, once the folder is known.
    void SetUp() override {
        GraphicsTest::SetUp();
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/pinfall-graphics-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root / "Resources" / "data");
        write("data/pic.png", png(4, 2));
        write("data/sheet.png", png(256, 128));
        write("data/f.png", png(8, 8));
        write("data/f.xml", kFontXml);
        files = std::make_unique<TC_FILE_SYSTEM>(root.string() + "/");
        repository = std::make_unique<TC_REPOSITORY>(files.get());
        repository->setTextureFactory(render.get());
        ASSERT_EQ(repository->addFolder("data"), 1);
        g_repository = repository.get();
    }
    // The repository must go while its texture factory, the renderer, still exists; the base
    // destroys that renderer afterwards.
    void TearDown() override {
        g_repository = nullptr;
        repository.reset();
        fs::remove_all(root);
        GraphicsTest::TearDown();
    }

    // All pixels are alike, so only the size tells the files apart: a width of 4 means pic.png, 8
    // means f.png and 256 means sheet.png.
    static std::string png(int w, int h) {
        platform::Image image;
        image.width = w;
        image.height = h;
        image.pixels.assign(static_cast<size_t>(w) * h, 0xFF336699u);
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(platform::encodePng(image, bytes));
        return std::string(bytes.begin(), bytes.end());
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(root / "Resources" / name, std::ios::binary) << bytes;
    }
    // Resource names carry a space where the path has a slash. An unknown name answers -100, which
    // cannot pass for a count of 0.
    int32_t uses(const std::string& name) {
        TS_RESOURCE* record = repository->find(name);
        return record != nullptr ? record->useCount : -100;
    }

    fs::path root;
    std::unique_ptr<TC_FILE_SYSTEM> files;
    std::unique_ptr<TC_REPOSITORY> repository;
};

// The count of pic.png goes to 1 on load, 2 with the copy, 1 when the copy dies and 0 after
// unload.
TEST_F(LoadingTest, SpritesTakeAndGiveBackTheirTexture) {
    auto sprite = std::make_unique<G_SPRITE>("data pic.png");
    EXPECT_FALSE(sprite->loaded()) << "nothing is loaded until asked";
    sprite->load();
    ASSERT_TRUE(sprite->loaded());
    EXPECT_EQ(sprite->texture->width, 4);
    EXPECT_FLOAT_EQ(sprite->width(), 4.0f);
    EXPECT_EQ(uses("data pic.png"), 1);
    sprite->load();
    EXPECT_EQ(uses("data pic.png"), 1) << "a loaded sprite does not load again";
    {
        G_SPRITE copy(*sprite);
        EXPECT_EQ(copy.texture, sprite->texture);
        EXPECT_EQ(uses("data pic.png"), 2) << "a copy holds its own use";
    }
    EXPECT_EQ(uses("data pic.png"), 1);
    sprite->unload();
    EXPECT_EQ(sprite->texture, render->defaultTexture());
    EXPECT_EQ(uses("data pic.png"), 0);
    size_t textures = render->textureCount();
    // A texture with 0 uses still exists until the purge destroys it, so the count taken just
    // above drops by one.
    EXPECT_GE(repository->purge(), 1);
    EXPECT_EQ(render->textureCount(), textures - 1) << "the purge gives it back to the renderer";

    sprite->load();
    // Changing the file of a loaded sprite swaps the textures at once, with no further load call.
    sprite->setFile("data sheet.png");
    EXPECT_EQ(uses("data pic.png"), 0);
    EXPECT_EQ(uses("data sheet.png"), 1);
    EXPECT_EQ(sprite->texture->width, 256);
    EXPECT_FLOAT_EQ(sprite->width(), 4.0f) << "the size taken from the first texture stays";
    sprite.reset();
    EXPECT_EQ(uses("data sheet.png"), 0) << "destruction releases the texture";
}

TEST_F(LoadingTest, AMissingPictureLeavesTheDefault) {
    G_SPRITE sprite("data nothing.png");
    sprite.load();
    EXPECT_EQ(sprite.texture, render->defaultTexture());
    EXPECT_FALSE(sprite.loaded());
    EXPECT_FLOAT_EQ(sprite.width(), -1.0f);
}

// The 256 by 128 sheet under a grid of 4 by 2 gives cells of 256 / 4 = 64 by 128 / 2 = 64.
TEST_F(LoadingTest, AnimationsFitTheirCellsToTheLoadedSheet) {
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string("<S><FILE>data sheet.png</FILE><ANIMATION grid='4 2'/></S>"));
    G_ANIMATION a(d.first_child());
    a.load();
    EXPECT_FLOAT_EQ(a.width(), 64.0f);
    EXPECT_FLOAT_EQ(a.height(), 64.0f);
}

TEST_F(LoadingTest, FontListSkipsIncompleteRepeatedAndUnreadableEntries) {
    pugi::xml_document list;
    ASSERT_TRUE(list.load_string(R"(<fonts>
        <font name="main" texture="data f.png" xml="data f.xml"/>
        <other name="main" texture="data pic.png" xml="data f.xml"/>
        <font name="noxml" texture="data f.png"/>
        <font texture="data f.png" xml="data f.xml"/>
        <font name="broken" texture="data f.png" xml="data missing.xml"/>
        <font name="second" texture="data f.png" xml="data f.xml"/>
    </fonts>)"));
    gFontList fonts;
    EXPECT_EQ(fonts.loadFonts(list.child("fonts")), 2);
    EXPECT_EQ(fonts.size(), 2u);
    TC_FONT* main = fonts.findFont("main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->texture()->width, 8) << "the first entry of a name stays";
    EXPECT_EQ(main->lineHeight(), 12);
    EXPECT_EQ(fonts.findFont("broken"), nullptr);
    EXPECT_EQ(fonts.findFont("noxml"), nullptr);
    EXPECT_EQ(uses("data f.xml"), 0) << "descriptions are given back once read";
    // One use each for main and second; the broken entry names the same picture but must not keep
    // a use.
    EXPECT_EQ(uses("data f.png"), 2);
    EXPECT_EQ(uses("data pic.png"), 0);
    fonts.clear();
    EXPECT_EQ(uses("data f.png"), 0);
    EXPECT_EQ(fonts.findFont("main"), nullptr);
}

} // namespace
