#pragma once
// The shipped game settings: the template from assets/ with the archive password added.
#include <filesystem>
#include <string>

namespace bake {

// Reads the XML property list at templ, sets its top-level string "archive_password" (keys
// stay in byte order) and writes it to out. 1 on success, -1 on failure.
int writeSettings(const std::filesystem::path& templ, const std::filesystem::path& out,
                  const std::string& password);

} // namespace bake
