#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` as the whole of `file`: first beside it (FILE.part), then moved over it, so that
// a crash or a full disk mid-write leaves the old file whole rather than half a new one. Makes
// the file's folder if needed. False, with what went wrong, when the file could not be replaced.
bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace engine
