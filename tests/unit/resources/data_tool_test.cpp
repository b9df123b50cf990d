// pinfall-data, run as its users run it.
#include "engine/resources/plist.h"
#include "tests/unit/resources/resource_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using resource_files::readFile;
using resource_files::writeFile;

// Holds the outcome of one process. The status starts at -1, which no check in these tests
// accepts, so a run that never started cannot pass for exit code 0, 1 or 2.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

// googletest builds a new fixture object for each test, so files made by one test are not seen by
// the next. Tests that need game resources call makeResources() themselves; the others use only
// the bare folder.
class DataToolTest : public ::testing::Test {
protected:
    // shellPrefix runs first in the same shell (a memory limit, a guard against blocking).
    ToolRun run(const std::string& arguments, const std::string& shellPrefix = {}) {
        // Without the variable the tool is looked up under the current directory, as
        // ./bin/pinfall-data.
        const char* build = std::getenv("PINFALL_BUILD_DIR");
        // The whole line goes through a shell, so callers must quote paths in arguments
        // themselves. A pipe carries only one stream, so stderr goes to a file. The space before
        // "2>" matters: a word joined to the 2 would swallow it, and the redirection would then
        // apply to stdout.
        std::string command = shellPrefix + std::string(build != nullptr ? build : ".") +
                              "/bin/pinfall-data " + arguments + " 2>" + folder.path() + "err";
        ToolRun result;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return result;
        }
        char buffer[4096];
        size_t n = 0;
        // Reads until end of file and appends by count, so zero bytes in the output are kept. The
        // pipe must be drained before pclose(), or a tool with much to say would block on a full
        // pipe or be cut off.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            result.out.append(buffer, n);
        }
        // pclose() waits for the process to end, so the err file is complete only after this line.
        int status = pclose(pipe);
        // A process ended by a signal has no exit code and gives -1, so a crash is not mistaken
        // for a clean refusal with status 1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.err = readFile(folder.path() + "err");
        return result;
    }

    // Inside single quotes the shell leaves everything alone, spaces included. The text itself
    // must hold no single quote.
    std::string quoted(const std::string& text) { return "'" + text + "'"; }

    // Lays out a small game: settings that carry the archive password, a plain folder file and two
    // archives encrypted with that password. A failed ASSERT here leaves only this helper, not the
    // test that called it.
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

    // Also receives the err file, which each run truncates, so a message from an earlier run does
    // not linger.
    resource_files::TempFolder folder;
    // Empty until makeResources() runs. It ends in a slash, so resource names are appended
    // directly.
    std::string res;
};

TEST_F(DataToolTest, ListsAndReadsResources) {
    makeResources();
    // Each line is the container, a space and the file name; game.plist stands first with no
    // container. The order of the containers is part of the check.
    ToolRun list = run("res --root " + quoted(res) + " list");
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "game.plist\ndata ten.bin\ndata/share/main/other ears.xml\n"
                        "data/share/image/gui button.png\n");

    // With --add only the named containers are listed, in the order given: gui now precedes data,
    // and data/share/main/other is gone. game.plist still comes first.
    ToolRun added =
        run("res --root " + quoted(res) + " --add data/share/image/gui --add data list");
    EXPECT_EQ(added.out, "game.plist\ndata/share/image/gui button.png\ndata ten.bin\n");

    // The password comes from game.plist; folder files come out without their counted zero.
    EXPECT_EQ(run("res --root " + quoted(res) + " cat ears.xml").out, "<ears/>");
    // The full resource name contains a space, so it needs quotes to reach the tool as one
    // argument.
    EXPECT_EQ(run("res --root " + quoted(res) + " cat 'data ten.bin'").out, "0123456789");
    EXPECT_EQ(run("res --root " + quoted(res) +
                  " --password from-settings cat "
                  "'data/share/image/gui button.png'")
                  .out,
              "PNG");

    ToolRun missing = run("res --root " + quoted(res) + " cat nothing.xml");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "pinfall-data: nothing.xml: not found\n");
    // A wrong password must leave stdout empty: no partly decoded bytes may come out before the
    // error.
    ToolRun wrong = run("res --root " + quoted(res) + " --password wrong cat ears.xml");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "pinfall-data: ears.xml: cannot be read (damaged, too large or a wrong "
                         "password)\n");

    // Status 2 marks a wrong command line, while status 1 marks a correct command that failed,
    // such as a root that does not exist.
    EXPECT_EQ(run("res list").status, 2); // no root: usage
    EXPECT_EQ(run("res --root " + quoted(folder.path() + "none") + " list").status, 1);
}

TEST_F(DataToolTest, PrintsAndConvertsPropertyLists) {
    std::string python = resource_files::fixture("python_binary.plist");
    ToolRun printed = run("plist print " + quoted(python));
    ASSERT_EQ(printed.status, 0) << printed.err;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(printed.out.rfind("<?xml", 0), 0u);
    // The fixture and the tool's output are both parsed and then written by the same writer, so
    // the comparison is about values and not about layout.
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
        // Comparing two booleans checks both directions: the binary output must begin with the
        // magic bytes and the XML output must not.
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

    // A message stays on one line whatever the file brings into it.
    writeFile(folder.path() + "lines.plist",
              "<plist><dict><key>a</key><integer>1\n2</integer></dict></plist>");
    ToolRun lines = run("plist print " + quoted(folder.path() + "lines.plist"));
    EXPECT_EQ(lines.status, 1);
    EXPECT_EQ(lines.err,
              "pinfall-data: " + folder.path() +
                  "lines.plist: Plist: XML integer is not a valid number: \"1\\x0A2\"\n");

    // The XML reader accepts uinteger, so this input parses and the failure comes from the binary
    // writer.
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

// Hostile inputs, each under a 48 MiB address-space limit (the tool itself needs well under
// 20) and a guard that ends a run blocked on a FIFO: a clear one-line message and exit 1.
TEST_F(DataToolTest, RefusesHostileFilesInBoundedMemory) {
    makeResources();
    std::string p = folder.path();
    // An entry that expands past the 64 MiB cap, from a few hundred kilobytes.
    ASSERT_TRUE(resource_files::writeZip(res + "data/bomb.zip",
                                         {{"big.bin", std::string(70u << 20, '\0'), "", false}}));
    // Half of a real archive has lost its end, where a zip keeps its central directory. It is
    // refused with the same words as plain text.
    std::string archive = readFile(res + "data/share/main/other");
    writeFile(res + "data/cut.zip", archive.substr(0, archive.size() / 2));
    writeFile(res + "data/text.zip", "not an archive at all");
    // Nothing ever writes to these FIFOs, so a tool that simply opened one for reading would hang.
    ASSERT_EQ(::mkfifo((p + "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((res + "data/pipe.zip").c_str(), 0600), 0);
    // Sparse files: past the size cap, and within it but more than the memory limit allows.
    writeFile(p + "huge.plist", "");
    writeFile(p + "large.plist", "");
    // 65 MiB is 68157440 bytes, just over the cap of 67108864. The 60 MiB file passes that check
    // but cannot fit in 48 MiB of address space, so it reaches the out-of-memory path.
    std::filesystem::resize_file(p + "huge.plist", 65u << 20);
    std::filesystem::resize_file(p + "large.plist", 60u << 20);
    std::string r = "res --root " + quoted(res);

    struct Case {
        std::string arguments, message;
    } cases[] = {
        {r + " --add data/bomb.zip cat 'data/bomb.zip big.bin'",
         "data/bomb.zip big.bin: cannot be read (damaged, too large or a wrong password)"},
        {"plist print /dev/zero", "/dev/zero: not a regular file"},
        {"plist print " + quoted(p + "fifo"), p + "fifo: not a regular file"},
        {"plist print " + quoted(p + "huge.plist"), p + "huge.plist: larger than 67108864 bytes"},
        {"plist print " + quoted(p + "large.plist"), "out of memory"},
        {r + " --add data/cut.zip list",
         "data/cut.zip: not a readable zip archive: Not a zip archive"},
        {r + " --add data/text.zip list",
         "data/text.zip: not a readable zip archive: Not a zip archive"},
        {r + " --add data/pipe.zip list", "data/pipe.zip: neither a folder nor a zip archive"},
        {r + " --add data/none list", "data/none: not found"},
    };
    for (const Case& c : cases) {
        // ulimit counts in KiB: 49152 is 48 MiB. exec puts timeout in the shell's place, so its
        // status is the one collected. A run that hits the 60 seconds ends with 124 and fails the
        // check for 1.
        ToolRun result = run(c.arguments, "ulimit -v 49152; exec timeout 60 ");
        EXPECT_EQ(result.status, 1) << c.arguments << "\n" << result.err;
        EXPECT_EQ(result.err, "pinfall-data: " + c.message + "\n") << c.arguments;
        EXPECT_EQ(result.out, "") << c.arguments;
    }

    // A damaged archive among the game's own folders fails the plain listing too.
    writeFile(res + "data/share/image/gui", "PK\x03\x04 and then nothing");
    // The planted file starts with a genuine zip signature, so a look at the first four bytes
    // alone would accept it.
    ToolRun damaged = run(r + " list");
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err, "pinfall-data: data/share/image/gui: not a readable zip archive: Not "
                           "a zip archive\n");
}

// The output is replaced through a fresh file beside it, never through what is planted there.
TEST_F(DataToolTest, ConvertReplacesOnlyRegularFiles) {
    std::string p = folder.path();
    writeFile(p + "in.plist", "<plist><dict><key>a</key><integer>1</integer></dict></plist>");
    writeFile(p + "victim", "keep me");
    ASSERT_EQ(::symlink((p + "victim").c_str(), (p + "link").c_str()), 0);
    // A writer that followed this link would create the file "absent", which is checked for below.
    ASSERT_EQ(::symlink((p + "absent").c_str(), (p + "dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo((p + "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(p + "folder");

    // Opening a FIFO for writing blocks while nobody reads it, hence the timeout on these runs.
    for (const char* target : {"link", "dangling", "fifo", "folder"}) {
        ToolRun result =
            run("plist convert --to binary " + quoted(p + "in.plist") + " " + quoted(p + target),
                "exec timeout 60 ");
        EXPECT_EQ(result.status, 1) << target;
        EXPECT_NE(result.err.find("pinfall-data: " + p + target + ": "), std::string::npos)
            << result.err;
    }
    EXPECT_EQ(readFile(p + "victim"), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(p + "link"));
    EXPECT_FALSE(std::filesystem::exists(p + "absent"));
    EXPECT_TRUE(std::filesystem::is_fifo(p + "fifo"));

    // A regular file is replaced and keeps its permissions; a missing folder fails cleanly.
    writeFile(p + "out.plist", "old");
    ::chmod((p + "out.plist").c_str(), 0640);
    // The old file was set to mode 0640 beforehand. A freshly created replacement has a mode of
    // its own, so the old one must be carried over.
    ToolRun replaced =
        run("plist convert --to xml " + quoted(p + "in.plist") + " " + quoted(p + "out.plist"));
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(readFile(p + "out.plist").find("<integer>1</integer>"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(p + "out.plist").permissions(), std::filesystem::perms(0640));
    ToolRun nowhere =
        run("plist convert --to xml " + quoted(p + "in.plist") + " " + quoted(p + "no/out"));
    EXPECT_EQ(nowhere.status, 1);

    // No temporary file is left behind, whatever happened.
    for (const auto& entry : std::filesystem::directory_iterator(p)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

} // namespace
