#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Trace;

// A settings file of the assets' config/ folder: a JSON object, comments allowed. A missing file
// answers nothing quietly (test fixture folders often have none); a malformed one is traced with
// its path and answers nothing.
std::optional<nlohmann::json> ReadConfigFile(const std::filesystem::path& path, Trace& trace);

// Reads `key` of `object` into `value` when present. A value of the wrong type is traced with
// the file and key, and `value` keeps its default.
template <class T>
void ReadSetting(const nlohmann::json& object, const char* key, T& value,
                 const std::filesystem::path& file, Trace& trace);

}  // namespace engine
