/*
 * Turns and moves its object once per frame from two input axes, scaled by the frame time. A ray
 * at chest height checks the way first and a blocked step is dropped whole; otherwise the new
 * position takes the height of the static ground below it. Without a physics world both checks are
 * skipped.
 */
#include "engine/physics/character_walker.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

constexpr float kChestHeight = 1.0f;
constexpr float kGroundProbeUp = 1.0f;
constexpr float kGroundProbeDown = 4.0f;

}  // namespace

void CharacterWalker::Describe(ClassInfo<CharacterWalker>& c) {
    c.Field("speed", &CharacterWalker::speed_)
        .Field("turnSpeed", &CharacterWalker::turnSpeed_)
        .Field("radius", &CharacterWalker::radius_);
}

void CharacterWalker::OnFrame() {
    const Input* input = GetWorld().Service<Input>();
    if (!input) return;
    GameObject& self = Owner();
    const float dt = Time().DeltaTime();
    self.Rotate({0.0f, input->Axis("Horizontal") * turnSpeed_ * dt, 0.0f}, Space::World);
    const float step = input->Axis("Vertical") * speed_ * dt;
    if (step == 0.0f) return;
    glm::vec3 heading = self.Forward();
    heading.y = 0.0f;
    // An object facing straight up or down has no level heading, and normalizing a near-zero
    // vector would give garbage.
    if (glm::length(heading) < 1e-4f) return;
    // The sign goes into the heading, so that walking backward also casts the ray backward.
    heading = glm::normalize(heading) * (step > 0.0f ? 1.0f : -1.0f);
    glm::vec3 position = self.Position();
    PhysicsWorld* physics = GetWorld().Service<PhysicsWorld>();
    RaycastOptions solid;
    solid.hitTriggers = false;
    solid.ignore = &self;
    if (physics && physics->RaycastClosest(position + glm::vec3(0, kChestHeight, 0), heading,
                                           std::abs(step) + radius_, solid))
        return;
    position += heading * std::abs(step);
    if (physics) {
        // The probe spans 1 above to 4 below the new position; with no ground there the height
        // stays as it was.
        RaycastOptions ground = solid;
        ground.staticOnly = true;
        if (auto hit = physics->RaycastClosest(position + glm::vec3(0, kGroundProbeUp, 0),
                                               glm::vec3(0, -1, 0),
                                               kGroundProbeUp + kGroundProbeDown, ground))
            position.y = hit->point.y;
    }
    self.SetPosition(position);
}

}  // namespace engine
