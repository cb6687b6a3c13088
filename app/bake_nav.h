#pragma once

#include <filesystem>
#include <iosfwd>

namespace engine {
class Registry;
}

namespace app {

struct BakeNavOptions {
    const engine::Registry* components = nullptr;
    std::filesystem::path assets = "assets";
    // Compare each fresh bake with its file instead of writing it.
    bool check = false;
};

// Starts every scene of the build list (the gameplay scene once per level) headless on a fresh
// store, lets it run its first seconds, in which navigation surfaces bake, and writes the bake of
// each surface that names a `bakedFile` (or, with `check`, says whether its file is current).
// A line per file; non-zero when a file could not be written, or is missing or stale, or when a
// file of the folder is baked by no scene.
int BakeNav(const BakeNavOptions& options, std::ostream& out);

}  // namespace app
