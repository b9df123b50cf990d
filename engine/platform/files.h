#pragma once
// Whole-file reads and writes for tools that take paths from their users: a path may name a
// FIFO, a device or a link planted where the output goes, and none of those may block the
// program, grow its memory without end or be written through.
#include <cstdint>
#include <string>

namespace TAM::platform {

// Reads the regular file at path (a link to one is followed), at most maxSize bytes. Refuses,
// without blocking, anything that is not a regular file (a folder, a FIFO, a device) and a file
// holding more than maxSize bytes. False with a one-line reason in error.
bool readRegularFile(const std::string& path, uint64_t maxSize, std::string& bytes,
                     std::string& error);

// Replaces the file at path with bytes so that a reader sees the old file or the new one, never
// half of one: the bytes go to a fresh file beside it (a unique name, created exclusively),
// reach the disk, and are renamed over path. A link, a folder or any special file at path is
// refused and left as it is; the fresh file is removed on any failure. A new file gets the
// usual permissions (0666 less the umask), a replaced one keeps its own.
bool replaceFile(const std::string& path, const std::string& bytes, std::string& error);

} // namespace TAM::platform
