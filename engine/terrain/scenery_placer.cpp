/*
 * Picks items by weight, rejects spots too near a road and turns the rest into objects or entries
 * of a batch. Roads have to be added before the first Place, since each spot is tested only
 * against the circles gathered so far. Without a batch size Place makes finished objects; with one
 * it files the mesh and its transform under a square and a material, and Finish later makes one
 * library mesh and one object for each such group. The merging itself waits until the library runs
 * the maker, which may be long after the placer is gone.
 */
#include "engine/terrain/scenery_placer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/terrain/road_network.h"
#include "engine/terrain/terrain.h"

namespace engine {

namespace {

constexpr int kClustersPerSide = 4;

}  // namespace

float SceneryDice::Unit() {
    // SplitMix64: tiny, well mixed, and defined bit for bit.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 /
    // 16777216 and 1 is never reached.
    return float(z >> 40) / float(1ull << 24);
}

// Items are held by reference, so the caller's list has to outlive the placer.
SceneryPlacer::SceneryPlacer(GameObject& owner, const std::vector<SceneryItem>& items, Terrain* terrain,
                             float batch)
    : owner_(owner), world_(owner.GetWorld()), items_(items), terrain_(terrain), batch_(batch) {
    // Negative weights count as zero here and in Pick; the two have to agree, or the roll would
    // not match the weights walked.
    for (const SceneryItem& item : items_) totalWeight_ += std::max(item.weight, 0.0f);
}

// Lays a circle on the XZ plane at each sample and junction, adding to those of earlier calls. A
// road 6 metres wide with a margin of 1.5 gives circles of 4.5 metres. Height is ignored, so the
// ground below a bridge is kept clear too.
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
        // Squared lengths are compared to spare a root for each point; a footprint that just
        // touches a circle still counts as clear.
        const glm::vec2 d = p.xz - at;
        const float reach = p.clearance + radius;
        return glm::dot(d, d) < reach * reach;
    });
}

const SceneryItem* SceneryPlacer::Pick(SceneryDice& dice) const {
    if (items_.empty() || totalWeight_ <= 0.0f) return nullptr;
    // Weights 1 and 3 with a roll of 2.5: the first is passed, 1.5 is left, and the second is
    // picked. An item of weight zero is not matched in the loop, as the roll never drops below
    // zero.
    float roll = dice.Unit() * totalWeight_;
    for (const SceneryItem& item : items_) {
        const float weight = std::max(item.weight, 0.0f);
        if (roll < weight) return &item;
        roll -= weight;
    }
    // Only rounding in the subtractions can bring the roll here.
    return &items_.back();
}

bool SceneryPlacer::Place(SceneryDice& dice, glm::vec3 world, float yawDegrees) {
    const SceneryItem* item = Pick(dice);
    // The size is drawn before the road test, so a refused spot uses up as many numbers as an
    // accepted one and the later picks stay the same.
    const float size = item ? item->scale.x + dice.Unit() * (item->scale.y - item->scale.x) : 1.0f;
    if (!item) return false;
    // Turned any way, a box keeps within the circle round its footprint's corners.
    const float footprint = 0.5f * size * glm::length(glm::vec2(item->collider.x, item->collider.z));
    if (!ClearOfRoads(world, footprint)) return false;
    if (terrain_) world.y = terrain_->HeightAt(world.x, world.z);
    const std::string name = item->mesh.Name() + std::to_string(placed_++);
    const bool collides = item->collider.x > 0.0f && item->collider.y > 0.0f && item->collider.z > 0.0f;
    if (batch_ > 0.0f) {
        const glm::vec3 local = owner_.InverseTransformPoint(world);
        // Rounding down, not towards zero, keeps the squares on either side of the origin apart:
        // with a batch of 50, x = -10 falls in square -1 and x = 10 in square 0.
        const BatchKey key{int(std::floor(local.x / batch_)), int(std::floor(local.z / batch_)), item->material.Name()};
        // Read from the right: size, then turn, then move. The owner's inverse then brings the
        // result into the space the merged piece is drawn in.
        const glm::mat4 toWorld = glm::translate(glm::mat4(1.0f), world) *
                                  glm::mat4_cast(QuatFromEuler({0.0f, yawDegrees, 0.0f})) *
                                  glm::scale(glm::mat4(1.0f), glm::vec3(size));
        batches_[key].push_back({item->mesh.Name(), owner_.WorldToLocal() * toWorld});
        if (!collides) return true;
    }
    // In a batch this object carries only the collider, as the mesh is drawn by the merged piece.
    GameObject& object = world_.CreateObject(name, &owner_);
    object.SetPosition(world);
    object.SetEulerAngles({0.0f, yawDegrees, 0.0f});
    object.SetLocalScale(glm::vec3(size));
    if (batch_ <= 0.0f)
        if (auto* renderer = object.AddComponent<MeshRenderer>()) {
            renderer->SetMesh(item->mesh.Name());
            renderer->SetMaterial(item->material.Name());
        }
    if (collides)
        if (auto* box = object.AddComponent<BoxCollider>()) {
            box->SetSize(item->collider);
            // Raised by half its height, so that the box's base is at the object's origin.
            box->SetCenter({0.0f, 0.5f * item->collider.y, 0.0f});
        }
    return true;
}

// Static and given all it reads, because it runs from a maker that does not hold the placer.
MeshData SceneryPlacer::Merge(MeshLibrary& library, const std::vector<Instance>& instances, float batch) {
    // Each piece is laid out a quarter square at a time, so that the renderer can leave out or
    // simplify the parts of a large piece that are out of sight or far away.
    const float clusterSize = batch / float(kClustersPerSide);
    // Grouping first puts each cluster's vertices in one unbroken run, which is what a first index
    // and a count can describe. A batch of 40 gives clusters of 10 metres; an instance belongs to
    // the one holding its origin, even if its mesh reaches over the edge.
    std::map<std::pair<int, int>, std::vector<const Instance*>> clusters;
    for (const Instance& instance : instances) {
        const glm::vec3 at(instance.toOwner[3]);
        clusters[{int(std::floor(at.x / clusterSize)), int(std::floor(at.z / clusterSize))}].push_back(&instance);
    }
    MeshData merged;
    // Starts inside out, so the first box merged in replaces both ends.
    merged.boundsMin = glm::vec3(1e30f);
    merged.boundsMax = glm::vec3(-1e30f);
    // A mesh lacking a plainer form lends its next finer one, so it does not vanish from the
    // merged far or coarse form.
    auto farOf = [](const MeshData& mesh) -> const std::vector<MeshVertex>& {
        return mesh.farVertices.empty() ? mesh.vertices : mesh.farVertices;
    };
    auto coarseOf = [&farOf](const MeshData& mesh) -> const std::vector<MeshVertex>& {
        return mesh.coarseVertices.empty() ? farOf(mesh) : mesh.coarseVertices;
    };
    // Counted ahead so that the three large vectors are allocated once instead of growing.
    size_t nearCount = 0, farCount = 0, coarseCount = 0;
    for (const Instance& instance : instances)
        if (const MeshData* source = library.Find(instance.mesh)) {
            nearCount += source->vertices.size();
            farCount += farOf(*source).size();
            coarseCount += coarseOf(*source).size();
        }
    merged.vertices.reserve(nearCount);
    merged.farVertices.reserve(farCount);
    merged.coarseVertices.reserve(coarseCount);
    for (const auto& [square, members] : clusters) {
        MeshCluster cluster;
        cluster.first = uint32_t(merged.vertices.size());
        cluster.farFirst = uint32_t(merged.farVertices.size());
        cluster.coarseFirst = uint32_t(merged.coarseVertices.size());
        cluster.boundsMin = glm::vec3(1e30f);
        cluster.boundsMax = glm::vec3(-1e30f);
        for (const Instance* instance : members) {
            const MeshData* source = library.Find(instance->mesh);
            if (!source) continue;
            const glm::mat3 turn = glm::mat3(instance->toOwner);
            auto append = [&](const std::vector<MeshVertex>& from, std::vector<MeshVertex>& to) {
                for (MeshVertex vertex : from) {
                    vertex.position = glm::vec3(instance->toOwner * glm::vec4(vertex.position, 1.0f));
                    // The 3x3 part leaves out the move, which must not affect a direction, and
                    // normalising takes the size back out.
                    vertex.normal = glm::normalize(turn * vertex.normal);
                    // All three forms widen the same box, so it holds whichever one is drawn.
                    cluster.boundsMin = glm::min(cluster.boundsMin, vertex.position);
                    cluster.boundsMax = glm::max(cluster.boundsMax, vertex.position);
                    to.push_back(vertex);
                }
            };
            append(source->vertices, merged.vertices);
            append(farOf(*source), merged.farVertices);
            append(coarseOf(*source), merged.coarseVertices);
        }
        cluster.count = uint32_t(merged.vertices.size()) - cluster.first;
        cluster.farCount = uint32_t(merged.farVertices.size()) - cluster.farFirst;
        cluster.coarseCount = uint32_t(merged.coarseVertices.size()) - cluster.coarseFirst;
        if (cluster.count == 0) continue;
        merged.boundsMin = glm::min(merged.boundsMin, cluster.boundsMin);
        merged.boundsMax = glm::max(merged.boundsMax, cluster.boundsMax);
        merged.clusters.push_back(cluster);
    }
    // A plainer form is kept only when it saves a good share of the finer one's triangles.
    if (merged.farVertices.size() * 4 >= merged.vertices.size() * 3) {
        // Of 1200 near vertices, 900 far ones are dropped and 897 kept. Once dropped, the
        // clusters' far ranges have to point at the near vertices instead.
        merged.farVertices.clear();
        for (MeshCluster& cluster : merged.clusters) {
            cluster.farFirst = cluster.first;
            cluster.farCount = cluster.count;
        }
    }
    // Has to follow the decision on the far form, since farOf gives the near vertices once the far
    // ones are cleared. Against 900 far vertices, 675 coarse ones are dropped and 672 kept.
    if (merged.coarseVertices.size() * 4 >= farOf(merged).size() * 3) merged.coarseVertices.clear();
    return merged;
}

std::vector<std::string> SceneryPlacer::Finish() {
    std::vector<std::string> made;
    MeshLibrary* library = world_.Service<MeshLibrary>();
    if (!library) return made;  // nothing is drawn without a renderer
    for (auto& [key, instances] : batches_) {
        // The box around every placed model, so that a renderer merges the piece only once
        // it comes into sight.
        std::optional<MeshBounds> bounds;
        for (const Instance& instance : instances) {
            const MeshData* source = library->Find(instance.mesh);
            if (!source || source->vertices.empty()) continue;
            // Each bit of the number chooses one axis: 5 is binary 101, so it takes the largest x,
            // the smallest y and the largest z. All eight are needed because a turn can make any
            // of them the outermost.
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 local((corner & 1) ? source->boundsMax.x : source->boundsMin.x,
                                      (corner & 2) ? source->boundsMax.y : source->boundsMin.y,
                                      (corner & 4) ? source->boundsMax.z : source->boundsMin.z);
                const glm::vec3 placed(instance.toOwner * glm::vec4(local, 1.0f));
                if (!bounds) bounds = MeshBounds{placed, placed};
                bounds->min = glm::min(bounds->min, placed);
                bounds->max = glm::max(bounds->max, placed);
            }
        }
        // No mesh in this group was found with vertices, so neither a library entry nor an object
        // is made.
        if (!bounds) continue;
        // Only renderers read a piece, once each, so it is merged when one uploads it.
        auto placed = std::make_shared<const std::vector<Instance>>(std::move(instances));
        // The maker owns the list and a copy of the batch size, so it can run after the placer is
        // gone.
        made.push_back(library->AddMade("scenery", [placed, batch = batch_](MeshLibrary& meshes) {
            return Merge(meshes, *placed, batch);
        }, bounds));
        GameObject& piece = world_.CreateObject("SceneryPiece" + std::to_string(pieces_++), &owner_);
        if (auto* renderer = piece.AddComponent<MeshRenderer>()) {
            renderer->SetMesh(made.back());
            renderer->SetMaterial(std::get<2>(key));
        }
    }
    // The lists were moved into the makers above; with the map empty, a second call makes nothing
    // new.
    batches_.clear();
    return made;
}

// Pieces are counted in Finish, so a call before it reports only the number placed.
std::string SceneryPlacer::Summary() const {
    std::string summary = "placed " + std::to_string(placed_);
    if (pieces_ > 0) summary += " in " + std::to_string(pieces_) + " pieces";
    return summary;
}

// Needs no placer, so a scatter can call it on destruction with just the names it kept.
void SceneryPlacer::RemoveMeshes(World& world, std::vector<std::string>& meshes) {
    if (MeshLibrary* library = world.Service<MeshLibrary>())
        for (const std::string& mesh : meshes) library->Remove(mesh);
    meshes.clear();
}

}  // namespace engine
