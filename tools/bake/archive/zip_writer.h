#pragma once
// Data folders packed as zip archives, each entry encrypted with the traditional PKWARE
// scheme when a password is given.
#include <filesystem>
#include <string>
#include <vector>

namespace bake {

// Packs the files of the folders (missing folders count as empty) into the archive at out,
// entries named by their path inside their folder and sorted by name. Two folders holding the
// same name is an error. Written to a temporary file first, then moved over out.
// Returns 1 on success, -1 on failure (the reason is printed).
int writeArchive(const std::filesystem::path& out,
                 const std::vector<std::filesystem::path>& folders, const std::string& password);

} // namespace bake
