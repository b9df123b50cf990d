#pragma once
// Files that survive crashes, power cuts and full disks: a file is replaced by writing the
// whole new content to a fresh temporary file in the same folder, syncing it to the disk,
// renaming it over the old one and syncing the folder. At every moment the path names either
// the old content or the new one, whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TAM::platform {

// Replaces the file at path with the bytes. When backupPath is not empty and the old file
// exists, the old file is kept there first (itself replaced by a rename, so the backup is
// always whole too). False, with the reason in error, when the new content could not be
// written whole: the file at path is then untouched and no temporary file is left. A file-size
// limit makes the write fail like a full disk instead of ending the process.
bool replaceFileDurably(const std::string& path, const uint8_t* data, size_t size,
                        const std::string& backupPath, std::string& error);

// Results of readFileBounded.
enum class ReadResult { Ok, Missing, Unreadable, TooLarge };
// Reads a whole file of at most maxSize bytes; a larger one is not read at all. Missing also
// when a folder on the way is a regular file.
ReadResult readFileBounded(const std::string& path, size_t maxSize, std::vector<uint8_t>& bytes);

// Moves the file aside under path + suffix, or path + suffix + ".2", ".3", ... when that name
// is taken; never replaces another file. Answers the new path, or empty when it could not.
std::string moveAside(const std::string& path, const std::string& suffix);

// Removes temporary files a replace left behind when the process died during it.
void removeStaleTemporaries(const std::string& path);

// Creates every missing folder along path; true when it is a folder afterwards.
bool makeFolders(const std::string& path);

} // namespace TAM::platform
