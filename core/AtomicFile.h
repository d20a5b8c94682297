#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Controller {

// Replaces `path` with `bytes` so that a crash at any moment leaves either
// the old file or the new one: write "<name>.tmp" beside it, flush it to the
// disk, rename it over `path`, flush the folder (in the browser: copy the
// data folder to its lasting storage). Throws std::system_error
// (the previous file stays untouched and the temporary file is removed).
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The whole file as bytes. Throws std::system_error.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace Controller
