#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct NavBuildSettings;
struct NavGeometry;

// A navigation mesh baked ahead of time: Detour's tile and the stamp of what it was baked from.
struct NavBake {
    uint64_t stamp = 0;
    std::vector<unsigned char> tile;
};

// A hash of everything `NavMesh::Build` reads: the gathered triangles, their bounds and every
// setting. A scene that would bake from the same gets the same stamp; a moved wall, another cell
// size or a box around another spot give another.
uint64_t NavBakeStamp(const NavGeometry& geometry, const NavBuildSettings& settings);

// Writes the file whole or not at all (a temporary file renamed over it); false with the reason.
bool WriteNavBake(const std::filesystem::path& file, const NavBake& bake, std::string& error);
// The bake in `file`; none, with the reason, when the file is missing, unreadable, of another
// format or damaged. The tile's own checksum is verified here, so a flipped byte never reaches
// Detour.
std::optional<NavBake> ReadNavBake(const std::filesystem::path& file, std::string& why);

}  // namespace engine
