/*
 * Reads and replaces whole files through POSIX calls, reporting failure as false plus a short
 * reason. A read opens first and examines the open descriptor afterwards, so the file that was
 * checked is the file that is read. A replacement goes in a fixed order: look at the target,
 * create a temporary file beside it, set its permissions, write, sync, close, rename, then sync
 * the folder. A failure before the rename has succeeded removes the temporary file and leaves the
 * target alone.
 */
#include "engine/platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace TAM::platform {

namespace {

// Takes the text from errno, so call it straight after the failing call, before another one can
// overwrite the value.
std::string reason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { closeNow(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Forgets the number before closing, so the destructor does nothing after an explicit call and
    // cannot close a descriptor that has since been given the same number. Answers true when there
    // was nothing to close.
    bool closeNow() {
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// A write may take only part of the bytes, so the loop carries on from done until all are
// accepted. An interrupted call is repeated; a result of 0 counts as failure, which keeps the loop
// from spinning. Empty content succeeds without a write.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// "out/a.txt" gives "out", "/a.txt" gives "/" and a bare "a.txt" gives ".".
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

bool readRegularFile(const std::string& path, uint64_t maxSize, std::string& bytes,
                     std::string& error) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = reason("cannot be opened");
        return false;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        error = reason("cannot be examined");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "not a regular file";
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > maxSize) {
        error = "larger than " + std::to_string(maxSize) + " bytes";
        return false;
    }
    // Sized once from the file's size; a file that grows while it is read is cut at the cap.
    std::string text(static_cast<size_t>(st.st_size) + 1, '\0');
    // The spare byte shows the end without growing the buffer: a 10-byte file gets 11 bytes, the
    // first read fills 10 and the next returns 0.
    size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (text.size() > maxSize) {
                error = "larger than " + std::to_string(maxSize) + " bytes";
                return false;
            }
            // Growth stops at one byte over the cap, enough to prove the file too large. With a
            // cap of 100 and a reported size of 60, the buffer goes from 61 to 101; once those are
            // full, the file is refused.
            text.resize(static_cast<size_t>(std::min<uint64_t>(maxSize + 1, text.size() * 2)));
        }
        ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = reason("cannot be read");
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    // The caller's bytes change only here, so a failed read leaves them as they were.
    bytes = std::move(text);
    return true;
}

bool replaceFile(const std::string& path, const std::string& bytes, std::string& error) {
    struct stat target {};
    // lstat looks at the path itself, so a link is seen as a link and not as the file it points
    // to.
    bool replacing = ::lstat(path.c_str(), &target) == 0;
    if (replacing && !S_ISREG(target.st_mode)) {
        error = S_ISLNK(target.st_mode) ? "is a link; it is not written through or replaced"
                                        : "not a regular file; it is left as it is";
        return false;
    }
    if (!replacing && errno != ENOENT) {
        error = reason("cannot be examined");
        return false;
    }
    std::string folder = folderOf(path);
    // For a path without a slash, npos + 1 wraps to 0 and the whole path is the name.
    std::string base = path.substr(path.find_last_of('/') + 1);
    std::random_device seed;
    std::mt19937_64 random((uint64_t{seed()} << 32) ^ seed() ^ static_cast<uint64_t>(::getpid()));
    std::string temporary;
    int created = -1;
    for (int attempt = 0; attempt < 100 && created < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp",
                      static_cast<unsigned long long>(random()));
        // The same folder means the same file system, which rename needs. "out/a.txt" becomes
        // "out/.a.txt." followed by 16 hex digits and ".tmp".
        temporary = folder + "/." + base + suffix;
        created =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try; other errors would come back under a new
        // name too.
        if (created < 0 && errno != EEXIST) {
            break;
        }
    }
    if (created < 0) {
        error = reason("no file can be made beside it");
        return false;
    }
    Descriptor fd(created);
    bool ok = true;
    if (replacing && ::fchmod(fd.get(), target.st_mode & 07777) != 0) {
        ok = false;
        error = reason("its permissions cannot be kept");
    } else if (!writeAll(fd.get(), bytes)) {
        ok = false;
        error = reason("cannot be written");
    } else if (::fsync(fd.get()) != 0) {
        ok = false;
        error = reason("cannot be flushed to disk");
    }
    // Closing can still report a failed write, so it comes before the rename. The descriptor is
    // closed even after an earlier failure, whose reason is then kept.
    if (!fd.closeNow() && ok) {
        ok = false;
        error = reason("cannot be written");
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = reason("cannot be replaced");
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder's own entry list.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
    return true;
}

} // namespace TAM::platform
