#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <glm/mat4x4.hpp>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/terrain/scenery_item.h"

namespace engine {

class GameObject;
class MeshLibrary;
struct MeshData;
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
// With a batch size the items are not drawn one by one: those in each square of that many
// metres are merged, per material, into one mesh drawn by one object ("SceneryPiece0", ...),
// so that thousands of trees cost the renderer a few dozen objects; an item's collider still
// stands on an object of its own.
class SceneryPlacer {
public:
    SceneryPlacer(GameObject& owner, const std::vector<SceneryItem>& items, Terrain* terrain, float batch = 0.0f);

    // Road centre lines in world space with their half widths, to keep clear of.
    void KeepOffRoads(RoadNetwork& network, float margin);
    // Whether a thing of `radius` around a world point keeps off every road.
    bool ClearOfRoads(const glm::vec3& world, float radius) const;

    // Places a weighted pick of the items at a world point (its height taken from the ground,
    // or kept when there is no terrain), turned `yawDegrees` about Y, unless its footprint would
    // reach a road. Returns the new object, or null when nothing was placed.
    bool Place(SceneryDice& dice, glm::vec3 world, float yawDegrees);

    // Builds the merged pieces; returns the names of the meshes made, which the scatter removes
    // from the mesh library when it goes.
    std::vector<std::string> Finish();
    // "placed N", and "in K pieces" when batched: the scatter's trace line.
    std::string Summary() const;
    // Takes the merged meshes out of the mesh library again.
    static void RemoveMeshes(World& world, std::vector<std::string>& meshes);

private:
    const SceneryItem* Pick(SceneryDice& dice) const;

    struct Instance {
        std::string mesh;
        glm::mat4 toOwner;
    };
    using BatchKey = std::tuple<int, int, std::string>;  // square along X, along Z, material

    // One merged piece: every instance's mesh placed in the owner's space, a cluster per part
    // of the square.
    static MeshData Merge(MeshLibrary& library, const std::vector<Instance>& instances, float batch);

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
    float batch_;
    std::map<BatchKey, std::vector<Instance>> batches_;
    size_t placed_ = 0;
    size_t pieces_ = 0;
};

}  // namespace engine
