/*
 * Each frame the agent takes one level step straight toward the stored destination, then takes its
 * height from the static collider below and faces the way it went. Coming within the stopping
 * distance drops the path, and a new destination sets it again. Stopping only suspends the steps,
 * so the destination is still there on resuming.
 */
#include "engine/physics/nav_agent.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// How far above and below the agent the ground is looked for.
constexpr float kGroundProbeUp = 2.0f;
constexpr float kGroundProbeDown = 6.0f;

}  // namespace

void NavAgent::Describe(ClassInfo<NavAgent>& c) {
    c.Field("speed", &NavAgent::speed_)
        .Field("stoppingDistance", &NavAgent::stoppingDistance_)
        .Field("baseOffset", &NavAgent::baseOffset_)
        .Field("isStopped", &NavAgent::isStopped_)
        .Operation("Stop", &NavAgent::Stop)
        .Operation("Resume", &NavAgent::Resume)
        .Operation("SetDestination", &NavAgent::GoTo);
}

void NavAgent::SetDestination(const glm::vec3& destination) {
    destination_ = destination;
    hasPath_ = true;
}

void NavAgent::GoTo(GameObject* target) {
    if (target) SetDestination(target->Position());
}

float NavAgent::RemainingDistance() const {
    if (!hasPath_) return 0.0f;
    const glm::vec3 d = destination_ - Owner().Position();
    return glm::length(glm::vec2(d.x, d.z));
}

void NavAgent::OnFrame() {
    if (isStopped_ || !hasPath_) return;
    GameObject& self = Owner();
    glm::vec3 position = self.Position();
    glm::vec3 toGo = destination_ - position;
    toGo.y = 0.0f;
    const float remaining = glm::length(toGo);
    if (remaining <= stoppingDistance_) {
        hasPath_ = false;
        return;
    }
    // The step is cut to the distance left, so the agent cannot overshoot: at speed 3.5 a 0.1 s
    // frame allows 0.35, but with 0.2 to go it moves 0.2.
    const float step = std::min(speed_ * Time().DeltaTime(), remaining);
    const glm::vec3 heading = toGo / remaining;
    position += heading * step;
    if (PhysicsWorld* physics = GetWorld().Service<PhysicsWorld>()) {
        RaycastOptions ground;
        ground.hitTriggers = false;
        ground.staticOnly = true;
        ground.ignore = &self;
        // The ray starts above the new position, so rising ground is found too. Without a hit the
        // height stays as it was.
        const glm::vec3 from = position + glm::vec3(0, kGroundProbeUp, 0);
        if (auto hit = physics->RaycastClosest(from, glm::vec3(0, -1, 0),
                                               kGroundProbeUp + kGroundProbeDown, ground))
            position.y = hit->point.y + baseOffset_;
    }
    self.SetPosition(position);
    // The heading has no vertical part, so the agent stays level on slopes.
    self.LookAt(position + heading);
}

}  // namespace engine
