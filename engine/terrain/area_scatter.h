#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/class_info.h"
#include "engine/core/ref.h"
#include "engine/terrain/scenery_item.h"

namespace engine {

class RoadNetwork;
class Terrain;

// Fills rectangles with scenery from a seed: a wood, an orchard, rows of a crop. Each area is
// `[x, z, width, depth]` around a middle in the object's own space; items stand on a grid
// `spacing` apart, each nudged by up to `jitter` of the spacing, on the terrain it names and
// off the roads of the network it names. Built when created; the same fields always give the
// same scenery. With `batch` the items of each square of that many metres are drawn as one mesh.
class AreaScatter : public Component {
public:
    static void Describe(ClassInfo<AreaScatter>& c);

    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Terrain> terrain_;
    Ref<RoadNetwork> network_;
    std::vector<SceneryItem> items_;
    std::vector<glm::vec4> areas_;
    int32_t seed_ = 1;
    float spacing_ = 10.0f;
    float jitter_ = 0.4f;
    float keepClear_ = 2.0f;
    bool randomYaw_ = true;
    float batch_ = 0.0f;
    std::vector<std::string> meshes_;
};

}  // namespace engine
