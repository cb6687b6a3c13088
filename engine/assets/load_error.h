#pragma once

#include <string>

namespace engine {

// Why a scene or prefab was refused: the file, where in it (a JSON pointer or an object path),
// and what is wrong, in words a scene author can act on.
struct LoadError {
    std::string file;
    std::string where;
    std::string what;

    std::string ToString() const { return file + (where.empty() ? "" : ": " + where) + ": " + what; }
};

}  // namespace engine
