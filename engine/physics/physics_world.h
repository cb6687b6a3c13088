#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class VehicleController;
class World;

struct RaycastHit {
    GameObject* object = nullptr;  // the object of the collider hit
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

struct RaycastOptions {
    bool hitTriggers = true;
    bool staticOnly = false;  // only colliders that belong to no body
    const GameObject* ignore =
        nullptr;  // colliders of this object and its children are passed through
};

// The scene's one physics simulation (Bullet), an engine service. It steps in the world's fixed
// steps of scaled time, so time scale 0 stops it. Colliders, bodies and vehicles register while
// they are enabled; before each step kinematic bodies and static colliders take their objects'
// transforms, after it dynamic bodies write theirs back, and contacts that began in the step
// reach both objects once (World::NotifyTriggerEnter, World::NotifyCollision).
class PhysicsWorld {
public:
    // Installs itself as the world's fixed-step hook and blends interpolating bodies at the end
    // of each frame. The world must outlive it; provide it with world.Provide(physics).
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(float seconds);

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // The closest collider along the ray, or null.
    GameObject* Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance);
    std::optional<RaycastHit> RaycastClosest(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance, const RaycastOptions& options = {});

    // Where mesh colliders find the triangles of a named mesh (three corners per triangle).
    using MeshSource = std::function<std::vector<glm::vec3>(std::string_view mesh)>;
    void SetMeshSource(MeshSource source);
    // The triangles the mesh source gives for a mesh (empty without a source), for tools that
    // need the scene's static geometry, such as navigation.
    std::vector<glm::vec3> MeshTriangles(std::string_view mesh) const;

    // Registration, by the components themselves.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Rebuild(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(VehicleController& vehicle);
    void Remove(VehicleController& vehicle);

    // Writes the pose blended `fraction` of the way from the last step to the next into the
    // objects of interpolating bodies.
    void Interpolate(float fraction);

    size_t ColliderCount() const;
    size_t BodyCount() const;
    // Dynamic bodies the simulation moves in its next step: those not asleep.
    size_t AwakeBodyCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
