#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/mesh_data.h"

namespace engine {

// A solid part of a model that keeps ambient light from what lies close to it: one of the unit
// shapes of MeshBuilder, placed in the model.
struct Occluder {
    enum class Shape { Box, Cylinder, Cone, Sphere, Wedge, Ring };
    Shape shape = Shape::Box;
    glm::mat4 placement{1.0f};  // unit shape to model space
    float innerRadius = 0.0f;   // ring: of the unit ring, whose outer radius is 0.5
};

// Darkens each corner by the share of the open half-space above it that nearby parts (and, for
// a model standing on the ground, the ground plane y 0) close off, so creases, undersides and
// wheel arches read as solid without any light of their own.
void BakeOcclusion(MeshData& mesh, const std::vector<Occluder>& occluders, bool groundBelow);

}  // namespace engine
