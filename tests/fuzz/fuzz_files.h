#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// What the file-reading fuzzers share: a scratch folder of their own and a way to cut one input
// into several files.
namespace fuzz {

// A folder under the temp dir for this process, made once.
inline const std::filesystem::path& ScratchRoot(const char* name) {
    static const std::filesystem::path root = [&] {
        auto path = std::filesystem::temp_directory_path() / (std::string("rickshaw-fuzz-") + name + "-" +
                                                              std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return root;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// The input split at lines that are exactly "----": the first piece and then the others, in order.
inline std::vector<std::string_view> Pieces(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kCut = "\n----\n";
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t at; (at = all.find(kCut, start)) != std::string_view::npos; start = at + kCut.size())
        pieces.push_back(all.substr(start, at - start));
    pieces.push_back(all.substr(start));
    return pieces;
}

}  // namespace fuzz
