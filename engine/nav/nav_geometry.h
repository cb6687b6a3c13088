#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class PhysicsWorld;
class World;

// Triangles in world space, indexed, as a navigation mesh is baked from them.
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle

    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    void AddBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size);
    size_t TriangleCount() const { return triangles.size() / 3; }
};

// The solid colliders that belong to no body (or to a kinematic one that stays put), the ground
// and the buildings agents walk on and around. Spheres and capsules count as their bounding
// boxes; mesh colliders bring their triangles through the physics world's mesh source.
NavGeometry CollectStaticGeometry(const World& world, const PhysicsWorld* physics);

}  // namespace engine
