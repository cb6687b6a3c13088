#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/class_info.h"
#include "engine/core/ref.h"
#include "engine/terrain/scenery_item.h"

namespace engine {

class RoadNetwork;
class Terrain;

// Lines roads with scenery from a seed: houses facing the street, trees, fences, parked cars.
// Every `spacing` metres along the chosen roads of a network it places one of its items on
// either side, `offset` metres beyond the road's edge, turned to face the road, skipping
// bridges and any spot that would stand on a road; `turn` turns them further (90: parked
// cars along the kerb). Built when created, under its own object,
// standing on the terrain it names; the same fields always give the same scenery. With
// `batch` the items of each square of that many metres are drawn as one mesh.
class RoadsideScatter : public Component {
public:
    static void Describe(ClassInfo<RoadsideScatter>& c);

    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<RoadNetwork> network_;
    std::vector<int32_t> roads_;
    Ref<Terrain> terrain_;
    std::vector<SceneryItem> items_;
    int32_t seed_ = 1;
    float spacing_ = 20.0f;
    float spacingJitter_ = 0.3f;
    float offset_ = 4.0f;
    float offsetJitter_ = 1.0f;
    std::string side_ = "both";
    glm::vec2 stretch_{0.0f, 0.0f};
    float keepClear_ = 1.5f;
    float turn_ = 0.0f;
    float yawJitter_ = 8.0f;
    float batch_ = 0.0f;
    std::vector<std::string> meshes_;
};

}  // namespace engine
