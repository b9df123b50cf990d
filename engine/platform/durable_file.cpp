#include "engine/platform/durable_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace TAM::platform {

namespace {

// Temporary files are "<name>.tmp-XXXXXX" beside the target.
const char kTemporaryMark[] = ".tmp-";

// "d/a" gives "d", "/a" gives "/" and a bare "a" gives ".", so the result can always be opened as
// a folder name.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string systemError(const std::string& what, int code) {
    return what + ": " + std::strerror(code);
}

bool syncFolder(const std::string& folder, std::string& error) {
    // A rename changes the folder, not the file, so syncing the file alone does not make the new
    // name durable.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = systemError(folder, errno);
        return false;
    }
    bool ok = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot sync folders
    if (!ok) {
        error = systemError(folder, errno);
    }
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const uint8_t* data, size_t size, std::string& error,
              const std::string& name) {
    // write may accept less than it was given: if 4096 of 10000 bytes go through, the pointer
    // moves on and 5904 remain. An interrupted call is repeated from the same place.
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = systemError(name, errno);
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Writes a complete, synced temporary file beside path; answers its name or empty.
std::string writeTemporary(const std::string& path, const uint8_t* data, size_t size,
                           std::string& error) {
    // mkstemp overwrites the six X in place, so the string holds the real name afterwards. Staying
    // in the target's folder keeps the later rename within one file system.
    std::string name = path + kTemporaryMark + "XXXXXX";
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = systemError(path, errno);
        return {};
    }
    bool ok = writeAll(fd, data, size, error, name);
    if (ok && ::fsync(fd) != 0) {
        error = systemError(name, errno);
        ok = false;
    }
    // close runs whether or not the write succeeded, but its error is reported only when there was
    // no earlier one.
    if (::close(fd) != 0 && ok) {
        error = systemError(name, errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(name.c_str());
        return {};
    }
    return name;
}

// Keeps the current file as the backup: a hard link renamed over the old backup, so the
// current file never disappears; a synced copy where links are not supported.
void keepBackup(const std::string& path, const std::string& backupPath) {
    struct stat info {};
    // On a first save there is no current file, so there is nothing to back up.
    if (::stat(path.c_str(), &info) != 0) {
        return;
    }
    // A link left by an interrupted run would make link fail with EEXIST, so that name is cleared
    // first.
    std::string linkName = backupPath + kTemporaryMark + "linked";
    ::unlink(linkName.c_str());
    if (::link(path.c_str(), linkName.c_str()) == 0) {
        if (::rename(linkName.c_str(), backupPath.c_str()) != 0) {
            ::unlink(linkName.c_str());
        }
        return;
    }
    std::vector<uint8_t> bytes;
    if (readFileBounded(path, static_cast<size_t>(info.st_size), bytes) != ReadResult::Ok) {
        return;
    }
    std::string ignored;
    // The empty backup path keeps this call from making a backup of the backup and recursing. A
    // failed backup is not reported and does not stop the replacement.
    replaceFileDurably(backupPath, bytes.data(), bytes.size(), {}, ignored);
}

// A write past the process's file-size limit raises SIGXFSZ, which ends the process by
// default; ignored, the write fails with EFBIG like a full disk and the old file stays.
void ignoreFileSizeSignal() {
    static const bool ignored = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

} // namespace

bool replaceFileDurably(const std::string& path, const uint8_t* data, size_t size,
                        const std::string& backupPath, std::string& error) {
    ignoreFileSizeSignal();
    std::string temporary = writeTemporary(path, data, size, error);
    if (temporary.empty()) {
        return false;
    }
    if (!backupPath.empty()) {
        keepBackup(path, backupPath);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = systemError(path, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is done: the file is the new one even if the folder cannot be synced.
    std::string ignored;
    syncFolder(folderOf(path), ignored);
    return true;
}

ReadResult readFileBounded(const std::string& path, size_t maxSize, std::vector<uint8_t>& bytes) {
    bytes.clear();
    // Not blocking: a FIFO or a device at the path is refused below, not waited on.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A path through a regular file (ENOTDIR) names no file either.
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadResult::Unreadable;
    }
    if (static_cast<uint64_t>(info.st_size) > maxSize) {
        ::close(fd);
        return ReadResult::TooLarge;
    }
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break; // shorter than it said: take what is there
        }
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    ::close(fd);
    return ReadResult::Ok;
}

std::string moveAside(const std::string& path, const std::string& suffix) {
    // With suffix ".bad" the names tried are "x.bad", "x.bad.2" and so on up to "x.bad.999"; the
    // answer is the name used, or empty on failure.
    for (int number = 1; number < 1000; ++number) {
        std::string candidate = path + suffix;
        if (number > 1) {
            candidate += "." + std::to_string(number);
        }
        // A link fails when the name is taken, so no other file is ever replaced.
        if (::link(path.c_str(), candidate.c_str()) == 0) {
            ::unlink(path.c_str());
            std::string ignored;
            syncFolder(folderOf(path), ignored);
            return candidate;
        }
        if (errno == EEXIST) {
            continue;
        }
        // The link failed for another reason, such as a file system without hard links. rename
        // would replace an existing file, so the candidate is looked up first.
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0) {
            continue;
        }
        if (::rename(path.c_str(), candidate.c_str()) == 0) {
            return candidate;
        }
        return {};
    }
    return {};
}

// Must not run while a replacement of the same path is under way, since its temporary file would
// match and be deleted.
void removeStaleTemporaries(const std::string& path) {
    std::string folder = folderOf(path);
    size_t slash = path.rfind('/');
    // readdir gives bare names, so the prefix is built from the last part of the path.
    std::string prefix =
        (slash == std::string::npos ? path : path.substr(slash + 1)) + kTemporaryMark;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // Exactly six characters must follow the mark: for "save", "save.tmp-aB3xY9" goes and
        // "save.tmp-1" stays. The "linked" name of keepBackup also has six, so it is cleared when
        // this is called with the backup path.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            ::unlink((folder + "/" + name).c_str());
        }
    }
    ::closedir(dir);
}

bool makeFolders(const std::string& path) {
    std::error_code error;
    // create_directories answers false for folders that already exist, so its result is not used
    // and the check below decides.
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

} // namespace TAM::platform
