#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/mesh_data.h"

namespace engine {

// Every mesh a scene may name, made in code so that no model files ship.
const std::vector<std::string_view>& MeshNames();
// None for a name that is not in MeshNames.
std::optional<MeshData> BuildMesh(std::string_view name);

}  // namespace engine
