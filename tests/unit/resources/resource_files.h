#pragma once
// Files for the resource tests: a temporary folder tree, and zip archives written with libzip.
#include <cstdint>
#include <string>
#include <vector>

namespace resource_files {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // Ends with "/".
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Writes the bytes, creating the folders along the way.
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

struct ZipEntry {
    std::string name;
    std::string bytes;
    std::string password; // traditional PKWARE encryption when not empty
    bool stored = false;  // no compression
};
// Writes an archive with libzip; false when libzip refuses.
bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries);

// Where the committed fixtures live.
std::string fixture(const std::string& name);

} // namespace resource_files
