/*
 * Chooses a root for each output file, writes it and clears out what earlier runs left behind.
 * Every call to path adds a line to written_, and writeManifest compares that set with the old
 * stamp before replacing it. It therefore has to run once, after the last file of the run, or
 * files still to come would count as stale.
 */
#include "tools/bake/common/output_tree.h"

#include "tools/bake/common/args.h"

#include <fstream>
#include <sstream>

namespace bake {

namespace {

// One separator serves the whole text: with a comma present, "a,b;c" gives "a" and "b;c". Empty
// items are dropped.
std::set<std::string> splitList(const std::string& text) {
    std::set<std::string> out;
    std::string item;
    std::istringstream in(text);
    // Either separator: build systems split lists on ';', so the build passes ','.
    while (std::getline(in, item, text.find(',') != std::string::npos ? ',' : ';')) {
        if (!item.empty()) {
            out.insert(item);
        }
    }
    return out;
}

} // namespace

OutputTree::OutputTree(const Args& args)
    : resources_(args.get("resources")), stage_(args.get("stage")),
      archived_(splitList(args.get("archived"))) {}

std::filesystem::path OutputTree::path(const std::string& folder, const std::string& file) {
    bool staged = archived(folder);
    std::filesystem::path dir = (staged ? stage_ : resources_) / folder;
    // The error is not reported here; a folder that could not be made shows up when the file is
    // opened.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    written_.insert(std::string(staged ? "stage " : "resources ") + folder + "/" + file);
    return dir / file;
}

int OutputTree::write(const std::string& folder, const std::string& file,
                      const std::string& bytes) {
    return writeFile(path(folder, file), bytes);
}

int OutputTree::writeManifest(const std::filesystem::path& stamp) const {
    // Files the last run made and this one did not are left over from an older recipe; they
    // would otherwise ship (and be packed into archives) for ever.
    std::istringstream old(readFile(stamp));
    std::string line;
    while (std::getline(old, line)) {
        // Whole lines are compared, root included, so a folder that moves from resources to stage
        // loses its old copy in resources. A missing stamp reads as empty and removes nothing.
        if (line.empty() || written_.count(line) != 0) {
            continue;
        }
        // Only the first space separates the root from the path, so folder and file names may
        // contain spaces.
        size_t space = line.find(' ');
        if (space == std::string::npos) {
            continue;
        }
        std::string kind = line.substr(0, space), rel = line.substr(space + 1);
        if (rel.find("..") != std::string::npos) {
            continue; // never reach outside the output folders
        }
        std::error_code ec;
        std::filesystem::remove((kind == "stage" ? stage_ : resources_) / rel, ec);
    }
    std::string text;
    for (const auto& line : written_) {
        text += line + "\n";
    }
    return writeFile(stamp, text);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

int writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return -1;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good() ? 1 : -1;
}

} // namespace bake
