// What the loaders tell whoever makes the data, on standard error: the file and the element of
// a skipped widget, a window file that cannot be read, an XML file that does not parse.
#include "engine/gui/window.h"
#include "engine/gui/window_manager.h"
#include "tests/unit/gui/gui_fixture.h"

#include <memory>
#include <string>

using namespace TAM;
using gui_test::GuiTest;

namespace {

class DataWarningsTest : public GuiTest {};

class PlainWindow : public G_WINDOW {
public:
    using G_WINDOW::G_WINDOW;
    void onCommand(int32_t) override {}
};

} // namespace

TEST_F(DataWarningsTest, LoadersNameTheFileAndTheElement) {
    writePicture("btn.png", 200, 40);
    writeText("good.xml", R"(<window _name="good"><GUI>
        <BUTTON5 ID="1" TEXTURE="btn.png"/>
        <BUTTON5 ID="2"/>
        <BUTON5 ID="3" TEXTURE="btn.png"/>
        <IMAGE ID="4" TEXTURE="btn.png"/></GUI></window>)");
    writeText("broken.xml", R"(<window _name=)");
    writeText("set.xml", R"(<set><w file="good.xml"/><w file="missing.xml"/>
        <w file="broken.xml"/></set>)");
    gWindowManager windows([](const pugi::xml_document& d) -> G_WINDOW* {
        return new PlainWindow(d.document_element());
    });

    testing::internal::CaptureStderr();
    ASSERT_TRUE(windows.loadWindowSet("set.xml"));
    EXPECT_FALSE(windows.loadWindowSet("none.xml"));
    std::string err = testing::internal::GetCapturedStderr();

    ASSERT_NE(windows.find("good"), nullptr);
    EXPECT_EQ(windows.find("good")->gui().root().children.size(), 2u); // the player sees the rest
    for (const char* line : {
             "good.xml: <BUTTON5 ID=\"2\"> at byte ",
             "widget skipped: a required attribute is missing",
             "good.xml: <BUTON5 ID=\"3\"> at byte ",
             "skipped: no widget of this kind",
             "set.xml: <w> at byte ",
             "window file \"missing.xml\" cannot be read",
             "broken.xml: XML parse error at byte 13: ",
             "window file \"broken.xml\" cannot be read",
             "none.xml: the window set cannot be read",
         }) {
        EXPECT_NE(err.find(line), std::string::npos) << line << "\nin:\n" << err;
    }
}
