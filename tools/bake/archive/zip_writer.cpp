/*
 * Gathers the files of all folders into one map sorted by name, reads each into memory, hands it
 * to libzip as a custom source and lets zip_close do the compressing, encrypting and writing.
 * Because libzip defers that work, the sources and the bytes they point at must outlive the loop
 * that adds them. The sorted map and the fixed time keep directory order and file dates out of the
 * result.
 */
#include "tools/bake/archive/zip_writer.h"

#include "tools/bake/common/output_tree.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace bake {

namespace {

// One fixed time for every entry (2024-01-01 12:00 UTC), so the archive depends only on the
// files' contents.
constexpr time_t kEntryTime = 1704110400;

// Adds the regular files below folder to files, keyed by relative path with forward slashes, as
// zip names need. The map is shared by the calls for all folders, so a name already present from
// an earlier folder fails here instead of replacing that file.
bool collect(const std::filesystem::path& folder,
             std::map<std::string, std::filesystem::path>& files) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return true;
    }
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) {
            std::fprintf(stderr, "cannot list %s\n", folder.c_str());
            return false;
        }
        if (!it->is_regular_file()) {
            continue;
        }
        std::string name = std::filesystem::relative(it->path(), folder).generic_string();
        if (!files.emplace(name, it->path()).second) {
            std::fprintf(stderr, "%s is given twice (%s)\n", name.c_str(), it->path().c_str());
            return false;
        }
    }
    return true;
}

// An entry's bytes as a libzip source that reports the fixed entry time. The time must come
// from the source itself: libzip derives the traditional encryption's check byte from the
// source's time, and an entry time set afterwards (zip_file_set_mtime) no longer matches it,
// so every reader rejects the correct password.
struct Entry {
    // Not owned: points into the contents vector of writeArchive.
    const std::string* bytes;
    size_t offset = 0;
};

// libzip calls this with one command at a time; state is the Entry that addEntry allocated.
zip_int64_t entrySource(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* e = static_cast<Entry*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        // Rewinding here lets libzip open the source again and read it from the start.
        e->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // Stops at the end of the bytes: 10 bytes read with len 8 give 8, then 2, then 0, which
        // libzip takes as end of file.
        size_t n = std::min<size_t>(len, e->bytes->size() - e->offset);
        std::memcpy(data, e->bytes->data() + e->offset, n);
        e->offset += n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = e->bytes->size();
        st->mtime = kEntryTime;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return 2 * sizeof(int);
    case ZIP_SOURCE_FREE:
        // The source owns its Entry, so the two go together; the bytes stay with their vector.
        delete e;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        return -1;
    }
}

bool addEntry(zip_t* za, const std::string& name, const std::string& bytes,
              const std::string& password) {
    zip_source_t* src = zip_source_function(za, entrySource, new Entry{&bytes});
    if (!src) {
        return false;
    }
    zip_int64_t index = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // The archive takes over the source only when the add succeeds. After a failure it must be
        // freed here, which also deletes the Entry.
        zip_source_free(src);
        return false;
    }
    auto i = static_cast<zip_uint64_t>(index);
    // The Unix mode sits in the upper 16 bits of the attributes: 0100644 is a regular file with
    // rw-r--r--.
    if (zip_set_file_compression(za, i, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0) {
        return false;
    }
    return password.empty() ||
           zip_file_set_encryption(za, i, ZIP_EM_TRAD_PKWARE, password.c_str()) == 0;
}

} // namespace

int writeArchive(const std::filesystem::path& out,
                 const std::vector<std::filesystem::path>& folders, const std::string& password) {
    std::map<std::string, std::filesystem::path> files;
    for (const auto& f : folders) {
        if (!collect(f, files)) {
            return -1;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    std::filesystem::path temp = out;
    // Placed beside out so that the final rename stays within one file system; a failure before
    // that step leaves the previous archive as it was.
    temp += ".part";
    std::filesystem::remove(temp, ec);
    int err = 0;
    zip_t* za = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) {
        std::fprintf(stderr, "cannot create %s (libzip error %d)\n", temp.c_str(), err);
        return -1;
    }
    // The buffers must live until zip_close has written them.
    std::vector<std::string> contents;
    // Each Entry keeps the address of a string in this vector. Growing it would move the strings
    // and leave those addresses dangling.
    contents.reserve(files.size());
    for (const auto& [name, path] : files) {
        contents.push_back(readFile(path));
        if (!addEntry(za, name, contents.back(), password)) {
            std::fprintf(stderr, "cannot add %s: %s\n", name.c_str(), zip_strerror(za));
            zip_discard(za);
            return -1;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "%s: no files to pack\n", out.c_str());
        zip_discard(za);
        return -1;
    }
    if (zip_close(za) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", temp.c_str(), zip_strerror(za));
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(za);
        return -1;
    }
    // A folder of the same name (an older unpacked bake) would stand in the way.
    if (std::filesystem::is_directory(out, ec)) {
        // Done only after the new archive is complete, because rename cannot replace a folder with
        // a file.
        std::filesystem::remove_all(out, ec);
    }
    std::filesystem::rename(temp, out, ec);
    if (ec) {
        std::fprintf(stderr, "cannot move %s into place: %s\n", out.c_str(), ec.message().c_str());
        return -1;
    }
    return 1;
}

} // namespace bake
