// pinfall-data, run as its users run it.
#include "engine/resources/plist.h"
#include "tests/unit/resources/resource_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace {

using resource_files::readFile;
using resource_files::writeFile;

struct ToolRun {
    int status = -1;
    std::string out, err;
};

class DataToolTest : public ::testing::Test {
protected:
    ToolRun run(const std::string& arguments) {
        const char* build = std::getenv("PINFALL_BUILD_DIR");
        std::string command = std::string(build != nullptr ? build : ".") + "/bin/pinfall-data " +
                              arguments + " 2>" + folder.path() + "err";
        ToolRun result;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return result;
        }
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            result.out.append(buffer, n);
        }
        int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.err = readFile(folder.path() + "err");
        return result;
    }

    std::string quoted(const std::string& text) { return "'" + text + "'"; }

    void makeResources() {
        res = folder.path() + "Res/";
        writeFile(res + "game.plist", "<?xml version=\"1.0\"?><plist><dict><key>archive_password"
                                      "</key><string>from-settings</string></dict></plist>");
        writeFile(res + "data/ten.bin", "0123456789");
        ASSERT_TRUE(resource_files::writeZip(res + "data/share/main/other",
                                             {{"ears.xml", "<ears/>", "from-settings"}}));
        ASSERT_TRUE(resource_files::writeZip(res + "data/share/image/gui",
                                             {{"button.png", "PNG", "from-settings", true}}));
    }

    resource_files::TempFolder folder;
    std::string res;
};

TEST_F(DataToolTest, ListsAndReadsResources) {
    makeResources();
    ToolRun list = run("res --root " + quoted(res) + " list");
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "game.plist\ndata ten.bin\ndata/share/main/other ears.xml\n"
                        "data/share/image/gui button.png\n");

    ToolRun added =
        run("res --root " + quoted(res) + " --add data/share/image/gui --add data list");
    EXPECT_EQ(added.out, "game.plist\ndata/share/image/gui button.png\ndata ten.bin\n");

    // The password comes from game.plist; folder files come out without their counted zero.
    EXPECT_EQ(run("res --root " + quoted(res) + " cat ears.xml").out, "<ears/>");
    EXPECT_EQ(run("res --root " + quoted(res) + " cat 'data ten.bin'").out, "0123456789");
    EXPECT_EQ(run("res --root " + quoted(res) +
                  " --password from-settings cat "
                  "'data/share/image/gui button.png'")
                  .out,
              "PNG");

    ToolRun missing = run("res --root " + quoted(res) + " cat nothing.xml");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "pinfall-data: nothing.xml: not found\n");
    ToolRun wrong = run("res --root " + quoted(res) + " --password wrong cat ears.xml");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "pinfall-data: ears.xml: cannot be read\n");

    EXPECT_EQ(run("res list").status, 2); // no root: usage
    EXPECT_EQ(run("res --root " + quoted(folder.path() + "none") + " list").status, 1);
}

TEST_F(DataToolTest, PrintsAndConvertsPropertyLists) {
    std::string python = resource_files::fixture("python_binary.plist");
    ToolRun printed = run("plist print " + quoted(python));
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.out.rfind("<?xml", 0), 0u);
    TAM::gAny expected, fromPrint;
    std::string source = readFile(python);
    TAM::readPlist(expected, source.data(), source.size());
    TAM::readPlist(fromPrint, printed.out.data(), printed.out.size());
    EXPECT_EQ(TAM::writeXmlPlistDocument(fromPrint), TAM::writeXmlPlistDocument(expected));

    for (const char* form : {"binary", "xml"}) {
        std::string out = folder.path() + "out." + form;
        ToolRun converted = run(std::string("plist convert --to ") + form + " " + quoted(python) +
                                " " + quoted(out));
        ASSERT_EQ(converted.status, 0) << converted.err;
        std::string bytes = readFile(out);
        EXPECT_EQ(bytes.rfind("bplist00", 0) == 0, std::string(form) == "binary");
        TAM::gAny back;
        TAM::readPlist(back, bytes.data(), bytes.size());
        EXPECT_EQ(TAM::writeXmlPlistDocument(back), TAM::writeXmlPlistDocument(expected));
    }

    writeFile(folder.path() + "bad.plist", "<plist><dict><key>a</key></dict></plist>");
    ToolRun bad = run("plist print " + quoted(folder.path() + "bad.plist"));
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "pinfall-data: " + folder.path() +
                           "bad.plist: Plist: XML dictionary value expected for key abut not "
                           "found\n");

    writeFile(folder.path() + "unsigned.plist",
              "<plist><dict><key>u</key><uinteger>5</uinteger></dict></plist>");
    ToolRun unsignedRun =
        run("plist convert --to binary " + quoted(folder.path() + "unsigned.plist") + " " +
            quoted(folder.path() + "u.bplist"));
    EXPECT_EQ(unsignedRun.status, 1);
    EXPECT_NE(unsignedRun.err.find("Plist Error: Can't serialize type unsigned int"),
              std::string::npos);
    EXPECT_EQ(readFile(folder.path() + "u.bplist"), ""); // nothing written
}

} // namespace
