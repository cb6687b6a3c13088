/*
 * Moves a pursuer straight toward its target by setting its position each frame; the NavAgent is
 * only ever told to stop. SetTarget runs by name half a second after the first frame, and OnFrame
 * does nothing while the target is empty. Catching the player is separate from the chase and rests
 * on the trigger alone.
 */
#include "game/world/pursuit/police_car_nav_mesh.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "game/world/world_messages.h"

namespace game {

namespace {

constexpr float kCloseIn = 4.0f;  // farther than this, the pursuer moves
constexpr float kHoldOff = 3.5f;  // nearer than this, its agent stops

}  // namespace

void PoliceCarNavMesh::Describe(engine::ClassInfo<PoliceCarNavMesh>& c) {
    c.Field("jeep", &PoliceCarNavMesh::jeep)
        .Field("Agent", &PoliceCarNavMesh::Agent)
        .Field("target", &PoliceCarNavMesh::target)
        .Field("speed", &PoliceCarNavMesh::speed)
        .Operation("SetTarget", &PoliceCarNavMesh::SetTarget);
}

void PoliceCarNavMesh::OnFirstFrame() {
    CallLater("SetTarget", 0.5f);
}

void PoliceCarNavMesh::SetTarget() {
    // With no jeep or no child the target is emptied, which leaves the pursuer idle.
    engine::GameObject* chasePoint = jeep ? jeep->Child(0) : nullptr;
    target = chasePoint ? chasePoint->Ref() : engine::ObjectRef();
}

void PoliceCarNavMesh::OnFrame() {
    if (!target) return;
    engine::GameObject& self = Owner();
    const glm::vec3 goal = target->Position();
    const glm::vec3 position = self.Position();
    const float d = glm::distance(goal, position);
    Log().Write("PoliceCarNavMesh " + self.Name() + ": distance " + std::to_string(d));
    if (d > kCloseIn) {
        // The cap at d prevents overshooting in a long frame: speed 20 over 0.5 seconds gives 10,
        // but at distance 6 the step is 6 and ends on the goal. Here d is above 4, so the division
        // below is never by zero.
        const float step = std::min(speed * Time().DeltaTime(), d);
        self.SetPosition(position + (goal - position) / d * step);
    } else if (d < kHoldOff && Agent) {
        Agent->Stop();
    }
    // At distance zero there is no direction to face, so the heading is kept.
    if (d > 0.0f) self.LookAt(goal);
}

void PoliceCarNavMesh::OnTriggerEnter(engine::GameObject& other) {
    if (other.CompareTag("Player")) SendGameOver(GetWorld(), "Caught");
}

}  // namespace game
