#pragma once
// Where baked files go. Folders that ship as archives are staged first (the archive step
// packs them later); every other folder is written straight into Resources. Each tool run
// records what it wrote in a manifest, which doubles as the build's stamp file.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace bake {

class Args;

class OutputTree {
public:
    // From --resources DIR --stage DIR --archived "a;b;c".
    explicit OutputTree(const Args& args);

    // Full path for file inside the data folder (a repository container name such as
    // "data/share/image/gui"); creates the folder. Records the file in the manifest.
    std::filesystem::path path(const std::string& folder, const std::string& file);
    // Writes bytes to folder/file; 1 on success, -1 when the file cannot be written.
    int write(const std::string& folder, const std::string& file, const std::string& bytes);
    // The manifest: one line per written file, "resources|stage <folder>/<file>", sorted.
    // Files named by the previous manifest at that path but not written now are removed.
    int writeManifest(const std::filesystem::path& stamp) const;

    bool archived(const std::string& folder) const { return archived_.count(folder) != 0; }

private:
    std::filesystem::path resources_;
    std::filesystem::path stage_;
    std::set<std::string> archived_;
    std::set<std::string> written_;
};

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);
// Writes a whole file; 1 on success, -1 on failure.
int writeFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace bake
