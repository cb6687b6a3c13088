/*
 * Writes through a sibling temporary in a fixed order: write, flush, close, rename. A folder that
 * cannot be made surfaces as a failed open.
 */
#include "engine/assets/replace_file.h"

#include <fstream>

namespace engine {

bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    std::filesystem::path temporary = file;
    temporary += ".part";
    std::error_code ec;
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    // The inner scope has closed the stream by now; Windows would refuse to rename an open file.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
