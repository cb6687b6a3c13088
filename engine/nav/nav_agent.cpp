/*
 * Walks an object along a path of corners in the horizontal plane and takes its height from the
 * ground below. Setting a destination only marks a plan as due; OnFrame makes it. Each frame first
 * refreshes the destination from a followed target, then checks for arrival, plans if needed,
 * spends the frame's distance along `corners_` and finally sets height, position and facing.
 * `corners_` holds the points still ahead, nearest first.
 */
#include "engine/nav/nav_agent.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// How far above and below the agent the ground is looked for.
constexpr float kGroundProbeUp = 2.0f;
constexpr float kGroundProbeDown = 6.0f;
// A corner counts as reached this close, so that rounding never holds an agent at a corner.
constexpr float kCornerReached = 0.05f;

// Ignores height: from (0, 0, 0) to (3, 10, 4) is 5.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(b.x - a.x, b.z - a.z));
}

}  // namespace

void NavAgent::Describe(ClassInfo<NavAgent>& c) {
    c.Field("speed", &NavAgent::speed_)
        .Field("stoppingDistance", &NavAgent::stoppingDistance_)
        .Field("baseOffset", &NavAgent::baseOffset_)
        .Field("repathDistance", &NavAgent::repathDistance_)
        .Field("isStopped", &NavAgent::isStopped_)
        .Field("target", &NavAgent::target_)
        .Field("targetTag", &NavAgent::targetTag_)
        .Operation("Stop", &NavAgent::Stop)
        .Operation("Resume", &NavAgent::Resume)
        .Operation("SetDestination", &NavAgent::GoTo)
        .Operation("Follow", &NavAgent::Follow);
}

// `hasPath_` means the agent has somewhere to go, even before a plan exists. Several calls before
// the next OnFrame cost one plan.
void NavAgent::SetDestination(const glm::vec3& destination) {
    destination_ = destination;
    hasDestination_ = true;
    hasPath_ = true;
    needsPlan_ = true;
}

void NavAgent::GoTo(GameObject* target) {
    if (target) SetDestination(target->Position());
}

// Null drops the target but not the destination, so the agent still walks to where it was last
// sent.
void NavAgent::Follow(GameObject* target) {
    target_ = target ? target->Ref() : ObjectRef();
    if (target) SetDestination(target->Position());
}

float NavAgent::RemainingDistance() const {
    if (!hasPath_) return 0.0f;
    float remaining = 0.0f;
    glm::vec3 from = Owner().Position();
    for (const glm::vec3& corner : corners_) {
        remaining += FlatDistance(from, corner);
        from = corner;
    }
    // Before the first plan there are no corners, and the straight distance stands in. With
    // corners, the legs add up: from (0, 0) by (3, 4) to (3, 10) is 5 + 6 = 11.
    return corners_.empty() ? FlatDistance(from, destination_) : remaining;
}

void NavAgent::Plan() {
    needsPlan_ = false;
    ++plans_;
    corners_.clear();
    const glm::vec3 position = Owner().Position();
    if (const NavMesh* mesh = NavMeshSurface::Of(GetWorld())) {
        if (mesh->FindPath(position, destination_, path_)) {
            // The path starts where the agent stands; its first corner is that point. The corners
            // get the plan's room at once, so a longer path later does not grow them.
            corners_.reserve(path_.capacity());
            // A path of a single point keeps it, so that `corners_` is not left empty.
            corners_.assign(path_.begin() + (path_.size() > 1 ? 1 : 0), path_.end());
            return;
        }
        if (!toldStraight_)
            Log().Write("NavAgent " + Owner().Name() +
                        ": no path on the navigation mesh; walking straight");
    } else if (!toldStraight_) {
        Log().Write("NavAgent " + Owner().Name() +
                    ": no navigation mesh in the scene; walking straight");
    }
    // One flag serves both messages, so an agent logs a straight walk once and not at every plan.
    toldStraight_ = true;
    corners_.push_back(destination_);
}

void NavAgent::KeepToTheGround(glm::vec3& position) const {
    PhysicsWorld* physics = GetWorld().Service<PhysicsWorld>();
    if (!physics) return;
    RaycastOptions ground;
    ground.hitTriggers = false;
    ground.staticOnly = true;
    // Without this the ray could hit the agent's own collider and lift it onto itself. Static
    // bodies alone count as ground, and with no hit the height stays as it was.
    ground.ignore = &Owner();
    const glm::vec3 from = position + glm::vec3(0, kGroundProbeUp, 0);
    // The ray starts 2 above the position and is 8 long, so it reaches 6 below.
    if (auto hit = physics->RaycastClosest(from, glm::vec3(0, -1, 0),
                                           kGroundProbeUp + kGroundProbeDown, ground))
        position.y = hit->point.y + baseOffset_;
}

void NavAgent::OnFrame() {
    GameObject* target = target_.Get();
    // The tag is looked up every frame, but only while the direct reference gives no object.
    if (!target && !targetTag_.empty()) target = GetWorld().FindWithTag(targetTag_);
    if (target) {
        // Small movements of the target are ignored, so that following does not plan anew every
        // frame. This runs before the stop check, so a stopped agent still knows the latest place
        // when it resumes.
        if (!hasDestination_ || FlatDistance(target->Position(), destination_) > repathDistance_)
            SetDestination(target->Position());
    }
    if (isStopped_ || !hasPath_) return;
    GameObject& self = Owner();
    glm::vec3 position = self.Position();
    // Measured straight to the destination, not along the path. `hasDestination_` stays set, so a
    // target that has been reached restarts the walk only by moving beyond `repathDistance_`.
    if (FlatDistance(position, destination_) <= stoppingDistance_) {
        hasPath_ = false;
        corners_.clear();
        return;
    }
    if (needsPlan_ || corners_.empty()) Plan();

    float budget = speed_ * Time().DeltaTime();
    glm::vec3 heading(0.0f);
    // One frame can pass several corners: with a budget of 2 and a corner 1.5 away, the remaining
    // 0.5 goes into the next leg. Dividing by `leg` is possible because it exceeds
    // `kCornerReached` there.
    while (budget > 0.0f && !corners_.empty()) {
        glm::vec3 toGo = corners_.front() - position;
        toGo.y = 0.0f;
        const float leg = glm::length(toGo);
        const bool last = corners_.size() == 1;
        if (leg > kCornerReached) {
            heading = toGo / leg;
            const float step = std::min(budget, leg);
            position += heading * step;
            budget -= step;
            if (step < leg) break;
        }
        // The last corner is kept even when reached, because an empty `corners_` would cause a new
        // plan next frame.
        if (last) break;
        corners_.erase(corners_.begin());
    }
    KeepToTheGround(position);
    self.SetPosition(position);
    // An agent that did not move has no heading and keeps its facing. The heading is flat, so the
    // point looked at is level with the agent.
    if (heading != glm::vec3(0.0f)) self.LookAt(position + heading);
}

}  // namespace engine
