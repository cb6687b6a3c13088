#pragma once

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/load_error.h"

namespace engine {

// Reads one of the game's JSON files (scenes, prefabs, the build list, settings), comments
// allowed, at most 16 MiB; a parse error names the line and column.
std::optional<LoadError> ReadJsonFile(const std::filesystem::path& path, nlohmann::json& out);

}  // namespace engine
