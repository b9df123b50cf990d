/*
 * Locates the build tree, reads resources from it by "folder file" names and decodes them for the
 * bake tests. A name is split at its space, and the type of the file system entry at the folder's
 * path decides between a plain read and a libzip read with the password. That password is found
 * once by the engine's own start-up code and then kept. Failures come back as empty values, false
 * flags or -1, so the tests decide what counts as an error.
 */
#include "tests/integration/bake/baked_resources.h"

#include "engine/resources/data_folders.h"
#include "engine/resources/file_system.h"
#include "engine/resources/repository.h"

#include <png.h>
#include <pugixml.hpp>
#include <vorbis/vorbisfile.h>
#include <zip.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

extern char** environ;

namespace bake_test {

namespace fs = std::filesystem;

// The environment variable wins over the path compiled in, so the same test binary can be pointed
// at another build tree.
fs::path buildDir() {
    const char* dir = std::getenv("PINFALL_BUILD_DIR");
    return dir ? fs::path(dir) : fs::path(PINFALL_BAKE_BUILD_DIR);
}

fs::path resourcesDir() {
    return buildDir() / "bin" / "Resources";
}
fs::path stageDir() {
    return buildDir() / "bake" / "stage";
}

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    // A file that cannot be opened and an empty file both give an empty string.
    return in ? out.str() : std::string();
}

std::optional<std::string> readEntry(const fs::path& archive, const std::string& entry) {
    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    if (!za) {
        return std::nullopt;
    }
    // Set on the whole archive, so the plain open call below can decrypt entries.
    zip_set_default_password(za, archivePassword().c_str());
    std::optional<std::string> result;
    zip_stat_t st;
    if (zip_stat(za, entry.c_str(), 0, &st) == 0) {
        zip_file_t* f = zip_fopen(za, entry.c_str(), 0);
        if (f) {
            std::string bytes(st.size, '\0');
            // The buffer has the entry's unpacked size, and a read that delivers fewer bytes, or
            // an error, leaves the result empty. Part of an entry is not returned.
            if (zip_fread(f, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size)) {
                result = bytes;
            }
            zip_fclose(f);
        }
    }
    zip_close(za);
    return result;
}

} // namespace

std::string settingsValue(const std::string& key) {
    pugi::xml_document doc;
    if (!doc.load_file((resourcesDir() / "game.plist").c_str())) {
        return {};
    }
    // In a property list the keys and values of a dictionary are siblings, so a key's value is the
    // next element. A string gives its text, other kinds their element name: a boolean gives
    // "true" or "false", an integer just "integer".
    for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k;
         k = k.next_sibling("key")) {
        if (key == k.text().get()) {
            pugi::xml_node v = k.next_sibling();
            std::string kind = v.name();
            return kind == "string" ? v.text().get() : kind;
        }
    }
    return {};
}

// Found the way the game finds it.
std::string archivePassword() {
    // Worked out on the first call and kept for the rest of the process, so later changes to the
    // build folder's variable have no effect on it.
    static const std::string password = [] {
        TAM::TC_FILE_SYSTEM files(buildDir() / "bin", resourcesDir());
        TAM::TC_REPOSITORY repository(&files);
        TAM::gDataFolders folders(repository);
        folders.addMainRepository();
        return folders.password();
    }();
    return password;
}

bool isArchive(const std::string& folder) {
    return fs::is_regular_file(resourcesDir() / folder);
}

std::optional<std::string> readResource(const std::string& name) {
    size_t space = name.find(' ');
    // Exactly one space is required. "a/b c.png" gives folder "a/b" and file "c.png"; "c.png" and
    // "a b c" resolve to nothing.
    if (space == std::string::npos || name.find(' ', space + 1) != std::string::npos) {
        return std::nullopt;
    }
    std::string folder = name.substr(0, space), file = name.substr(space + 1);
    if (isArchive(folder)) {
        return readEntry(resourcesDir() / folder, file);
    }
    fs::path p = resourcesDir() / folder / file;
    if (!fs::is_regular_file(p)) {
        return std::nullopt;
    }
    return readFile(p);
}

// A folder that is missing or cannot be opened gives an empty list.
std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    if (isArchive(folder)) {
        int err = 0;
        zip_t* za = zip_open((resourcesDir() / folder).c_str(), ZIP_RDONLY, &err);
        if (za) {
            for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
                names.emplace_back(zip_get_name(za, static_cast<zip_uint64_t>(i), 0));
            }
            zip_close(za);
        }
    } else if (fs::is_directory(resourcesDir() / folder)) {
        for (const auto& e : fs::directory_iterator(resourcesDir() / folder)) {
            if (e.is_regular_file()) {
                names.push_back(e.path().filename().string());
            }
        }
    }
    // Directory order is unspecified; sorting gives callers that take the first name the same one
    // on each run.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> dataFolders() {
    // Many files lead to the same folder; the set keeps each once and in order.
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(resourcesDir())) {
        if (!e.is_regular_file()) {
            continue;
        }
        fs::path rel = fs::relative(e.path(), resourcesDir());
        if (!rel.has_parent_path()) {
            continue; // game.plist and friends sit in the main repository
        }
        std::string folder = rel.parent_path().generic_string();
        // An archive is a file whose name is its folder's name.
        int err = 0;
        // Archives have no telling extension, so each file is tried with libzip. If it opens, the
        // file's own path is the folder, as in "data/x"; if not, its parent, "data", is.
        zip_t* za = zip_open(e.path().c_str(), ZIP_RDONLY, &err);
        if (za) {
            zip_close(za);
            out.insert(rel.generic_string());
        } else {
            out.insert(folder);
        }
    }
    return {out.begin(), out.end()};
}

Picture decodePng(const std::string& bytes) {
    Picture pic;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return pic;
    }
    // The format has to be set before the size is computed, since the size depends on it. Whatever
    // the file's own layout, the result has four bytes per pixel, which the alpha checks in the
    // tests rely on.
    image.format = PNG_FORMAT_RGBA;
    pic.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pic.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return pic;
    }
    pic.width = static_cast<int>(image.width);
    pic.height = static_cast<int>(image.height);
    pic.ok = pic.width > 0 && pic.height > 0;
    return pic;
}

namespace {

// A read position in a string it does not own, so the string must outlive the decoder. The
// position stays at or below the size: reads are cut to what is left and seeks outside are
// refused.
struct Memory {
    const std::string* bytes;
    size_t pos = 0;
};

size_t memRead(void* dst, size_t size, size_t count, void* src) {
    auto* m = static_cast<Memory*>(src);
    size_t n = std::min(size * count, m->bytes->size() - m->pos);
    std::memcpy(dst, m->bytes->data() + m->pos, n);
    m->pos += n;
    // As with fread, the result counts items and not bytes; 0 means the end.
    return size ? n / size : 0;
}

int memSeek(void* src, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(src);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                            : static_cast<ogg_int64_t>(m->bytes->size());
    ogg_int64_t to = base + offset;
    // The end itself is a valid target, because vorbisfile seeks there to find the stream's
    // length.
    if (to < 0 || to > static_cast<ogg_int64_t>(m->bytes->size())) {
        return -1;
    }
    m->pos = static_cast<size_t>(to);
    return 0;
}

long memTell(void* src) {
    return static_cast<long>(static_cast<Memory*>(src)->pos);
}

} // namespace

Audio decodeOgg(const std::string& bytes) {
    Audio a;
    Memory m{&bytes};
    OggVorbis_File vf;
    // There is no close callback, since the caller owns the string.
    ov_callbacks cb{memRead, memSeek, nullptr, memTell};
    if (ov_open_callbacks(&m, &vf, nullptr, 0, cb) != 0) {
        return a;
    }
    vorbis_info* info = ov_info(&vf, -1);
    a.channels = info ? info->channels : 0;
    long rate = info ? info->rate : 0;
    long frames = 0;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        // An error in the middle of the stream ends the decode with ok still false, even if
        // earlier blocks were fine.
        if (n < 0) {
            ov_clear(&vf);
            return a;
        }
        if (n == 0) {
            break;
        }
        for (int c = 0; c < a.channels; ++c) {
            for (long i = 0; i < n; ++i) {
                // Samples are stored per channel, and n counts frames, so the length does not grow
                // with the number of channels. Float samples are not clipped, so the peak can
                // exceed 1.0.
                a.peak = std::max(a.peak, static_cast<double>(std::fabs(pcm[c][i])));
            }
        }
        frames += n;
    }
    ov_clear(&vf);
    a.seconds = rate > 0 ? static_cast<double>(frames) / rate : 0;
    a.ok = frames > 0;
    return a;
}

// The program is looked up in PATH and the arguments reach it unchanged, spaces included. The list
// must hold at least the program.
int run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    // The spawn call finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) {
        return -1;
    }
    // A program ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace bake_test
