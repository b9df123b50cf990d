/*
 * Finds folders from the environment, the running process and the layout around the executable,
 * and can change the current one. Lookups that fail answer with a fallback instead of an error, so
 * callers get a usable string but no sign that a fallback was taken.
 */
#include "engine/platform/folders.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace TAM::platform {

namespace {
bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}
} // namespace

std::string currentFolder() {
    std::vector<char> buffer(PATH_MAX + 1);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        return ".";
    }
    return buffer.data();
}

std::string xdgDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        std::string folder = xdg;
        // "/data//" becomes "/data", while a lone "/" is kept.
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        return folder;
    }
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; otherwise the result would start at the root folder.
    std::string base = (home != nullptr && home[0] != '\0') ? home : "/tmp";
    return base + "/.local/share";
}

std::string executableFolder() {
    std::vector<char> buffer(PATH_MAX + 1);
    // readlink adds no terminating zero, so one byte of the buffer is held back for it.
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) {
        return currentFolder();
    }
    buffer[static_cast<size_t>(n)] = '\0';
    return parentOf(buffer.data());
}

std::string findStartFolder(const std::string& exeFolder) {
    if (isFolder(exeFolder + "/Resources")) {
        return exeFolder;
    }
    // From "/usr/bin" the search moves to "/usr" and then down into its share folder.
    std::string installed = parentOf(exeFolder) + "/share/pinfall";
    if (isFolder(installed + "/Resources")) {
        return installed;
    }
    return exeFolder;
}

bool changeFolder(const std::string& folder) {
    return ::chdir(folder.c_str()) == 0;
}

} // namespace TAM::platform
