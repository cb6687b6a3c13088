#include "engine/terrain/scenery_placer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/terrain/road_network.h"
#include "engine/terrain/terrain.h"

namespace engine {

float SceneryDice::Unit() {
    // SplitMix64: tiny, well mixed, and defined bit for bit.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return float(z >> 40) / float(1ull << 24);
}

SceneryPlacer::SceneryPlacer(GameObject& owner, const std::vector<SceneryItem>& items, Terrain* terrain)
    : owner_(owner), world_(owner.GetWorld()), items_(items), terrain_(terrain) {
    for (const SceneryItem& item : items_) totalWeight_ += std::max(item.weight, 0.0f);
}

void SceneryPlacer::KeepOffRoads(RoadNetwork& network, float margin) {
    const RoadLayout& layout = network.Layout();
    for (size_t r = 0; r < layout.samples.size(); ++r) {
        const float clearance = 0.5f * layout.roads[r].width + margin;
        for (const RoadSample& s : layout.samples[r]) {
            const glm::vec3 world = network.Owner().TransformPoint(s.centre);
            roadPoints_.push_back({{world.x, world.z}, clearance});
        }
    }
    for (const Junction& j : layout.junctions) {
        const glm::vec3 world = network.Owner().TransformPoint(j.centre);
        roadPoints_.push_back({{world.x, world.z}, j.radius + margin});
    }
}

bool SceneryPlacer::ClearOfRoads(const glm::vec3& world, float radius) const {
    const glm::vec2 at{world.x, world.z};
    return std::none_of(roadPoints_.begin(), roadPoints_.end(), [&](const RoadPoint& p) {
        const glm::vec2 d = p.xz - at;
        const float reach = p.clearance + radius;
        return glm::dot(d, d) < reach * reach;
    });
}

const SceneryItem* SceneryPlacer::Pick(SceneryDice& dice) const {
    if (items_.empty() || totalWeight_ <= 0.0f) return nullptr;
    float roll = dice.Unit() * totalWeight_;
    for (const SceneryItem& item : items_) {
        const float weight = std::max(item.weight, 0.0f);
        if (roll < weight) return &item;
        roll -= weight;
    }
    return &items_.back();
}

GameObject* SceneryPlacer::Place(SceneryDice& dice, glm::vec3 world, float yawDegrees) {
    const SceneryItem* item = Pick(dice);
    const float size = item ? item->scale.x + dice.Unit() * (item->scale.y - item->scale.x) : 1.0f;
    if (!item) return nullptr;
    // Turned any way, a box keeps within the circle round its footprint's corners.
    const float footprint = 0.5f * size * glm::length(glm::vec2(item->collider.x, item->collider.z));
    if (!ClearOfRoads(world, footprint)) return nullptr;
    if (terrain_) world.y = terrain_->HeightAt(world.x, world.z);
    GameObject& object = world_.CreateObject(item->mesh.Name() + std::to_string(placed_++), &owner_);
    object.SetPosition(world);
    object.SetEulerAngles({0.0f, yawDegrees, 0.0f});
    object.SetLocalScale(glm::vec3(size));
    if (auto* renderer = object.AddComponent<MeshRenderer>()) {
        renderer->SetMesh(item->mesh.Name());
        renderer->SetMaterial(item->material.Name());
    }
    if (item->collider.x > 0.0f && item->collider.y > 0.0f && item->collider.z > 0.0f)
        if (auto* box = object.AddComponent<BoxCollider>()) {
            box->SetSize(item->collider);
            box->SetCenter({0.0f, 0.5f * item->collider.y, 0.0f});
        }
    return &object;
}

}  // namespace engine
