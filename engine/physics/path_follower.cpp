#include "engine/physics/path_follower.h"

#include "engine/core/world.h"

namespace engine {

void PathFollower::Describe(ClassInfo<PathFollower>& c) {
    c.Field("Points", &PathFollower::points_)
        .Field("Speed", &PathFollower::speed_)
        .Field("Loop", &PathFollower::loop_)
        .Field("FaceDirection", &PathFollower::faceDirection_);
}

void PathFollower::OnFrame() {
    if (finished_ || points_.empty()) return;
    GameObject& self = Owner();
    float budget = speed_ * Time().DeltaTime();
    // A fast mover or a long frame may pass several points in one frame; a missing point is
    // skipped. The pass is bounded so that a path of coincident points cannot hold the frame.
    for (size_t visited = 0; budget > 0.0f && visited <= points_.size(); ++visited) {
        const GameObject* point = points_[next_].Get();
        const glm::vec3 here = self.Position();
        const glm::vec3 toGo = point ? point->Position() - here : glm::vec3(0.0f);
        const float distance = glm::length(toGo);
        if (point && distance > budget) {
            const glm::vec3 heading = toGo / distance;
            self.SetPosition(here + heading * budget);
            if (faceDirection_) self.LookAt(here + heading * (budget + 1.0f));
            return;
        }
        if (point) {
            self.SetPosition(point->Position());
            if (faceDirection_ && distance > 0.0f)
                self.LookAt(here + toGo / distance * (distance + 1.0f));
            budget -= distance;
        }
        if (++next_ == points_.size()) {
            if (!loop_) {
                finished_ = true;
                return;
            }
            next_ = 0;
        }
    }
}

}  // namespace engine
