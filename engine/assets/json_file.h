#pragma once

#include <filesystem>
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/load_error.h"

namespace engine {

// Nesting of objects and lists, and the length of one text, that any of the game's JSON files
// may have: far beyond what a scene needs, far below what would exhaust the stack.
inline constexpr size_t kMaxJsonDepth = 64;
inline constexpr size_t kMaxJsonText = 64 * 1024;

// Reads one of the game's JSON files (scenes, prefabs, the build list, settings), comments
// allowed, at most 16 MiB; a parse error names the line and column. So does deeper nesting, a
// longer text or a number beyond a double.
std::optional<LoadError> ReadJsonFile(const std::filesystem::path& path, nlohmann::json& out);
// The same for text already in memory; `file` names it in errors.
std::optional<LoadError> ParseJsonText(const std::string& content, const std::string& file, nlohmann::json& out);

}  // namespace engine
