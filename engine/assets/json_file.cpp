#include "engine/assets/json_file.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

}  // namespace

std::optional<LoadError> ReadJsonFile(const std::filesystem::path& path, nlohmann::json& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return LoadError{path.string(), "", "no such file"};
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes)
        return LoadError{path.string(), "", "larger than 16 MiB"};
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    try {
        out = nlohmann::json::parse(content, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < e.byte && i < content.size(); ++i) {
            if (content[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return LoadError{path.string(), "line " + std::to_string(line) + ", column " + std::to_string(column),
                         "not valid JSON"};
    }
    return std::nullopt;
}

}  // namespace engine
