#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <vector>

namespace engine {

class PhysicsWorld;
class World;

// Triangles in world space, indexed, as a navigation mesh is baked from them.
struct NavGeometry {
    static constexpr float kFar = std::numeric_limits<float>::infinity();

    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle
    // Of every corner offered, kept or not: the bake's grid is laid out over the whole scene.
    glm::vec3 boundsMin{kFar}, boundsMax{-kFar};
    // Triangles and boxes wholly beyond these across (x, z) are not kept: a bake limited to a box
    // inside them never reaches them, and a level's ground reaches far beyond its bake.
    glm::vec2 keepMin{-kFar}, keepMax{kFar};
    size_t offered = 0;  // triangles, kept or not

    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    void AddBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size);
    size_t TriangleCount() const { return triangles.size() / 3; }
};

// The solid colliders that belong to no body (or to a kinematic one that stays put), the ground
// and the buildings agents walk on and around. Spheres and capsules count as their bounding
// boxes; mesh colliders bring their triangles through the physics world's mesh source.
// With a box (min below max on every axis), only what reaches into it across is kept.
NavGeometry CollectStaticGeometry(const World& world, const PhysicsWorld* physics,
                                  const glm::vec3& keepMin = glm::vec3(0.0f),
                                  const glm::vec3& keepMax = glm::vec3(0.0f));

}  // namespace engine
