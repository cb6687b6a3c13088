#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class PhysicsWorld;

// What a collider asks the physics to build, in its object's local space before scaling.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh, HeightField };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};  // box: full extents
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule: end to end, along `axis` (0 X, 1 Y, 2 Z)
    int axis = 1;
    // mesh: three corners per triangle; when empty, the physics asks its mesh source for `meshName`
    const std::vector<glm::vec3>* triangles = nullptr;
    std::string meshName;
    // height field: `columns` by `rows` heights along X then Z, `cellSize` apart, centred on
    // `Center()` across and between `minHeight` and `maxHeight` up; the quad between corners
    // (i, j) and (i + 1, j + 1) is split along its (i + 1, j) to (i, j + 1) diagonal.
    const std::vector<float>* heights = nullptr;
    int columns = 0, rows = 0;
    float cellSize = 1.0f;
    float minHeight = 0.0f, maxHeight = 0.0f;
};

// Base of every collision volume. A collider takes part in the physics while it is enabled on an
// object active in the hierarchy; it moves with the nearest Rigidbody on its object or above it,
// or stays where its object puts it when there is none. A trigger reports entries instead of
// pushing back.
class Collider : public Component {
public:
    virtual ColliderShape Shape() const = 0;
    virtual const glm::vec3& Center() const = 0;
    virtual bool IsTrigger() const = 0;
    // Whether a trigger notices static colliders (scenery, and triggers without a body) as well
    // as bodies: a reach that only ever waits for a vehicle need not be tested against the road
    // and the ground it lies on, step after step.
    virtual bool DetectsScenery() const { return true; }
    // Static colliders (meshes) never join a body.
    virtual bool CanJoinBody() const { return true; }

    void OnEnable() override;
    void OnDisable() override;

    // The physics world this collider is registered with, if any.
    PhysicsWorld* Physics() const { return physics_; }
    void ForgetPhysics() { physics_ = nullptr; }

protected:
    // A shape field changed: a registered collider is rebuilt before the next physics step.
    void ShapeChanged();

private:
    PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine
