#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/terrain/scenery_item.h"

namespace engine {

class GameObject;
class RoadNetwork;
class Terrain;
class World;

// A small seeded source whose numbers are the same with every compiler and library, so a
// scatter's seed always lays out the same scenery.
class SceneryDice {
public:
    explicit SceneryDice(uint64_t seed) : state_(seed) {}
    // Uniform in [0, 1).
    float Unit();
    // Uniform in [-1, 1).
    float Signed() { return Unit() * 2.0f - 1.0f; }

private:
    uint64_t state_;
};

// What the roadside and area scatters share: picking an item by weight, keeping off the
// roads, standing on the ground, and making the placed objects under the scatter's own object.
class SceneryPlacer {
public:
    SceneryPlacer(GameObject& owner, const std::vector<SceneryItem>& items, Terrain* terrain);

    // Road centre lines in world space with their half widths, to keep clear of.
    void KeepOffRoads(RoadNetwork& network, float margin);
    // Whether a thing of `radius` around a world point keeps off every road.
    bool ClearOfRoads(const glm::vec3& world, float radius) const;

    // Places a weighted pick of the items at a world point (its height taken from the ground,
    // or kept when there is no terrain), turned `yawDegrees` about Y, unless its footprint would
    // reach a road. Returns the new object, or null when nothing was placed.
    GameObject* Place(SceneryDice& dice, glm::vec3 world, float yawDegrees);
    size_t Placed() const { return placed_; }

private:
    const SceneryItem* Pick(SceneryDice& dice) const;

    struct RoadPoint {
        glm::vec2 xz;
        float clearance;
    };

    GameObject& owner_;
    World& world_;
    const std::vector<SceneryItem>& items_;
    Terrain* terrain_;
    float totalWeight_ = 0.0f;
    std::vector<RoadPoint> roadPoints_;
    size_t placed_ = 0;
};

}  // namespace engine
