// The HUD's panels as pinfall-level check reads them from the window files, and the warning for
// a card under one.
#include "tools/level/hud_areas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using level_tool::checkHudOverlap;
using level_tool::HudArea;
using level_tool::readHudAreas;

class HudAreas : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("hud_areas_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        write("all_windows.xml", R"(<windows>
  <window file="data/share/main/game_process/windows hud_a.xml"/>
  <window file="data/share/main/game_process/windows hud_b.xml"/>
</windows>)");
        // A panel of 140 x 100 about 72, 200 in a window at 0, 0; a button (no panel); and a
        // panel nested in another window moved by its _position.
        write("hud_a.xml", R"(<window _name="HUD_A" _position="0 0"><GUI>
  <PANEL9 ID="10"><SIZE>140 100</SIZE><POSITION>72 200</POSITION></PANEL9>
  <BUTTON5 ID="1"><POSITION>56 700</POSITION></BUTTON5>
</GUI></window>)");
        write("hud_b.xml", R"(<window _name="HUD_B" _position="500 0"><GUI>
  <IMAGE ID="1"><POSITION>0 0</POSITION><CONTEXT>
    <PANEL9 ID="10"><SIZE>100 40</SIZE><POSITION>100 20</POSITION></PANEL9>
  </CONTEXT></IMAGE>
</GUI></window>)");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
    }
    std::string list() const { return (folder / "all_windows.xml").string(); }

    std::filesystem::path folder;
};

std::string levelWith(const std::string& cards) {
    return "<?xml version=\"1.0\"?>\n<level>\n" + cards + "</level>\n";
}

TEST_F(HudAreas, PanelsComeFromTheWindowFiles) {
    std::string error;
    std::vector<HudArea> areas = readHudAreas(list(), error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0].window, "HUD_A");
    EXPECT_FLOAT_EQ(areas[0].left, 2.0f);
    EXPECT_FLOAT_EQ(areas[0].right, 142.0f);
    EXPECT_FLOAT_EQ(areas[0].top, 150.0f);
    EXPECT_FLOAT_EQ(areas[0].bottom, 250.0f);
    EXPECT_EQ(areas[1].window, "HUD_B");
    EXPECT_FLOAT_EQ(areas[1].left, 550.0f);
    EXPECT_FLOAT_EQ(areas[1].bottom, 40.0f);

    write("hud_b.xml", "<window");
    readHudAreas(list(), error);
    EXPECT_NE(error.find("hud_b.xml"), std::string::npos) << error;
}

TEST_F(HudAreas, ACardUnderAPanelIsAWarningOnItsLine) {
    std::string error;
    std::vector<HudArea> areas = readHudAreas(list(), error);
    // Card 1 reaches 36 px left of its centre: at x 178 it ends at 142, touching only; at 170 it
    // lies under HUD_A. Card 3 is clear upright, but tilted 90 degrees it is 104 wide.
    std::string text = levelWith("  <card id=\"1\" x=\"178\" y=\"200\"/>\n"
                                 "  <card id=\"2\" x=\"170\" y=\"200\"/>\n"
                                 "  <card id=\"3\" x=\"190\" y=\"200\"/>\n"
                                 "  <card id=\"4\" x=\"190\" y=\"200\" angle=\"90\"/>\n"
                                 "  <card id=\"5\" x=\"600\" y=\"90\"/>\n");
    std::vector<level_tool::Problem> problems = checkHudOverlap(text, areas);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].line, 4);
    EXPECT_FALSE(problems[0].error);
    EXPECT_NE(problems[0].message.find("card 2 at 170, 200 lies under the HUD's HUD_A"),
              std::string::npos)
        << problems[0].message;
    EXPECT_EQ(problems[1].line, 6);
    EXPECT_EQ(problems[2].line, 7);
    EXPECT_NE(problems[2].message.find("HUD_B"), std::string::npos);
    // An unreadable level is left to the other checks.
    EXPECT_TRUE(checkHudOverlap("<level", areas).empty());
}

} // namespace
