#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/class_info.h"
#include "engine/core/ref.h"
#include "engine/physics/static_collider.h"
#include "engine/terrain/ground_shaping.h"
#include "engine/terrain/height_grid.h"

namespace engine {

class RoadNetwork;

// Hills and valleys from a seeded noise, level where the scene asks (flat areas) and under the
// roads of the networks it names. It collides as a height field and is drawn in square pieces
// so that the renderer leaves out what the camera cannot see. Built when created; the same
// fields and seed always give the same ground.
class Terrain : public StaticCollider {
public:
    static void Describe(ClassInfo<Terrain>& c);

    void OnCreate() override;
    void OnDestroy() override;

    ColliderShape Shape() const override;

    // The ground's height in world space under a world point (ignoring the object's rotation).
    float HeightAt(float x, float z) const;
    const HeightGrid& Grid() const { return grid_; }
    // "meadow", "snow" or "sand": recolours the ground at once.
    void SetPalette(std::string palette);

private:
    void BuildGrid();
    void BuildMeshes();

    glm::vec2 size_{400.0f, 400.0f};
    float cellSize_ = 4.0f;
    int32_t seed_ = 1;
    float hillHeight_ = 18.0f;
    float hillSize_ = 90.0f;
    int32_t octaves_ = 4;
    std::vector<glm::vec4> flatAreas_;
    float shoulder_ = 12.0f;
    std::vector<Ref<RoadNetwork>> roads_;
    std::string palette_ = "meadow";
    int32_t chunkCells_ = 16;

    HeightGrid grid_;
    std::vector<float> roadside_;  // per corner, metres beyond the nearest road's edge
    std::vector<std::string> meshes_;
};

}  // namespace engine
