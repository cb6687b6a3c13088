/*
 * Turns each rectangle into a grid of spots and hands them one by one to a SceneryPlacer, which is
 * told of the roads before the first spot. One dice stream runs through all the areas in order, so
 * adding or resizing an area changes the draws of those after it. The mesh names that the placer
 * returns are kept until OnDestroy removes them.
 */
#include "engine/terrain/area_scatter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/terrain/road_network.h"
#include "engine/terrain/scenery_placer.h"
#include "engine/terrain/terrain.h"

namespace engine {

namespace {

// A mistyped spacing must not fill a kilometre square with a million trees.
constexpr int kMaxPerArea = 20000;

}  // namespace

void AreaScatter::Describe(ClassInfo<AreaScatter>& c) {
    c.Field("terrain", &AreaScatter::terrain_)
        .Field("network", &AreaScatter::network_)
        .Field("items", &AreaScatter::items_)
        .Field("areas", &AreaScatter::areas_)
        .Field("seed", &AreaScatter::seed_)
        .Field("spacing", &AreaScatter::spacing_)
        .Field("jitter", &AreaScatter::jitter_)
        .Field("keepClear", &AreaScatter::keepClear_)
        .Field("randomYaw", &AreaScatter::randomYaw_)
        .Field("batch", &AreaScatter::batch_);
}

void AreaScatter::OnCreate() {
    if (items_.empty()) return;
    SceneryPlacer placer(Owner(), items_, terrain_.Get(), batch_);
    if (RoadNetwork* network = network_.Get()) placer.KeepOffRoads(*network, keepClear_);
    // The cast to uint32_t stops a negative seed from being sign-extended into the upper 32 bits.
    SceneryDice dice(uint64_t(uint32_t(seed_)) * 0x100000001B3ull + 29);
    // Keeps the divisions below away from zero and negative spacings.
    const float spacing = std::max(spacing_, 0.5f);
    for (const glm::vec4& area : areas_) {
        // Whole cells only, but at least one: a width of 95 at spacing 10 gives 9 columns.
        const int across = std::max(1, int(std::floor(std::abs(area.z) / spacing)));
        const int deep = std::max(1, int(std::floor(std::abs(area.w) / spacing)));
        // Multiplied in 64 bits, since two large counts could overflow an int.
        if (int64_t(across) * deep > kMaxPerArea) {
            GetWorld().Log().Write("AreaScatter " + Owner().Name() + ": an area of " +
                                   std::to_string(int64_t(across) * deep) + " spots is left empty (at most " +
                                   std::to_string(kMaxPerArea) + ")");
            continue;
        }
        for (int j = 0; j < deep; ++j)
            for (int i = 0; i < across; ++i) {
                // Cells are counted from the area's edge and the item starts from the cell's
                // middle: width 100, spacing 10, i = 0 and no jitter give 45 left of the area's
                // middle.
                const float x = area.x - 0.5f * area.z + (i + 0.5f + jitter_ * 0.5f * dice.Signed()) * spacing;
                const float z = area.y - 0.5f * area.w + (j + 0.5f + jitter_ * 0.5f * dice.Signed()) * spacing;
                const glm::vec3 world = Owner().TransformPoint({x, 0.0f, z});
                const float yaw = randomYaw_ ? 360.0f * dice.Unit() : 0.0f;
                // Only x and z come from the transformed point; the height passed on is the
                // object's own.
                placer.Place(dice, {world.x, Owner().Position().y, world.z}, yaw);
            }
    }
    meshes_ = placer.Finish();
    GetWorld().Log().Write("AreaScatter " + Owner().Name() + ": " + placer.Summary());
}

void AreaScatter::OnDestroy() { SceneryPlacer::RemoveMeshes(GetWorld(), meshes_); }

}  // namespace engine
