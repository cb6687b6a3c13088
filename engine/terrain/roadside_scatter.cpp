/*
 * Walks along the chosen roads and sets items beside them at random steps. Every random number
 * comes from one dice, so the order in which roads, sides and steps draw from it is part of the
 * result: one draw more or less shifts the scenery after it. A SceneryPlacer does the picking, the
 * road test and the making of objects. Finish has to follow the last Place, and the mesh names it
 * returns are kept for removal on destruction.
 */
#include "engine/terrain/roadside_scatter.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/world.h"
#include "engine/terrain/road_network.h"
#include "engine/terrain/scenery_placer.h"
#include "engine/terrain/terrain.h"

namespace engine {

void RoadsideScatter::Describe(ClassInfo<RoadsideScatter>& c) {
    c.Field("network", &RoadsideScatter::network_)
        .Field("roads", &RoadsideScatter::roads_)
        .Field("terrain", &RoadsideScatter::terrain_)
        .Field("items", &RoadsideScatter::items_)
        .Field("seed", &RoadsideScatter::seed_)
        .Field("spacing", &RoadsideScatter::spacing_)
        .Field("spacingJitter", &RoadsideScatter::spacingJitter_)
        .Field("offset", &RoadsideScatter::offset_)
        .Field("offsetJitter", &RoadsideScatter::offsetJitter_)
        .Field("side", &RoadsideScatter::side_)
        .Field("stretch", &RoadsideScatter::stretch_)
        .Field("keepClear", &RoadsideScatter::keepClear_)
        .Field("turn", &RoadsideScatter::turn_)
        .Field("yawJitter", &RoadsideScatter::yawJitter_)
        .Field("batch", &RoadsideScatter::batch_);
}

void RoadsideScatter::OnCreate() {
    RoadNetwork* network = network_.Get();
    if (!network || items_.empty()) return;
    const RoadLayout& layout = network->Layout();
    SceneryPlacer placer(Owner(), items_, terrain_.Get(), batch_);
    placer.KeepOffRoads(*network, keepClear_);
    // Going through uint32_t keeps a negative seed from being sign extended: -1 becomes 4294967295
    // before the multiplication.
    SceneryDice dice(uint64_t(uint32_t(seed_)) * 0x100000001B3ull + 17);

    std::vector<float> sides;
    if (side_ != "right") sides.push_back(-1.0f);
    if (side_ != "left") sides.push_back(1.0f);
    const float spacing = std::max(spacing_, 1.0f);
    for (size_t r = 0; r < layout.samples.size(); ++r) {
        if (!roads_.empty() && std::find(roads_.begin(), roads_.end(), int32_t(r)) == roads_.end()) continue;
        const std::vector<RoadSample>& line = layout.samples[r];
        if (line.empty()) continue;
        const float halfWidth = 0.5f * layout.roads[r].width;
        const float from = std::max(stretch_.x, 0.0f);
        // An end of zero or less means the whole road, whose length is the last sample's distance.
        const float to = stretch_.y > 0.0f ? stretch_.y : line.back().distance;
        for (float side : sides) {
            float next = from + dice.Unit() * spacing;
            size_t at = 0;
            while (next <= to) {
                while (at + 1 < line.size() && line[at + 1].distance < next) ++at;
                // Reached when the stretch runs past the road's end, or when the road has a single
                // sample.
                if (at + 1 >= line.size()) break;
                const RoadSample& s = line[at];
                // With the default 20 and 0.3 a step is between 14 and 26 metres. It is taken
                // before the test below, because a skipped bridge or junction would otherwise be
                // tried again without end.
                next += spacing * (1.0f + spacingJitter_ * dice.Signed());
                if (s.bridge || s.junction) continue;
                const float out = halfWidth + offset_ + offsetJitter_ * dice.Signed();
                const glm::vec3 local = s.centre + s.right * (side * out);
                const glm::vec3 world = network->Owner().TransformPoint(local);
                // Turned so that its front (+Z) looks across the road.
                const glm::vec3 facing = network->Owner().Rotation() * (-side * s.right);
                // atan2(x, z) measures from +Z: if s.right is +X in the world, items on the right
                // get -90 degrees and those on the left 90, before turn_ and the jitter.
                const float yaw = glm::degrees(std::atan2(facing.x, facing.z)) + turn_ + yawJitter_ * dice.Signed();
                placer.Place(dice, world, yaw);
            }
        }
    }
    meshes_ = placer.Finish();
    GetWorld().Log().Write("RoadsideScatter " + Owner().Name() + ": " + placer.Summary());
}

void RoadsideScatter::OnDestroy() { SceneryPlacer::RemoveMeshes(GetWorld(), meshes_); }

}  // namespace engine
