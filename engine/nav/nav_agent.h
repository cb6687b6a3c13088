#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/ref.h"

namespace engine {

// Walks its object to a destination along the shortest path over the scene's navigation mesh,
// keeping to the ground (the static colliders below it) and turning to face where it goes. Given
// a `target` object (or, without one, the first active object tagged `targetTag`) it follows it,
// planning again whenever the target has moved more than
// `repathDistance` from where the path ends. In a scene without a navigation mesh, or where
// either end lies off the mesh, it walks in a straight line. Stopping holds it where it is until
// it is told to resume.
class NavAgent : public Component {
public:
    static void Describe(ClassInfo<NavAgent>& c);

    void SetDestination(const glm::vec3& destination);
    void GoTo(GameObject* target);
    void Follow(GameObject* target);
    const glm::vec3& Destination() const { return destination_; }
    bool HasPath() const { return hasPath_; }
    // Over the ground plane, along what is left of the path; 0 without a path.
    float RemainingDistance() const;
    // The corners still ahead, the destination last (a straight line has just that one).
    const std::vector<glm::vec3>& Corners() const { return corners_; }
    int PlanCount() const { return plans_; }

    void Stop() { isStopped_ = true; }
    void Resume() { isStopped_ = false; }
    bool IsStopped() const { return isStopped_; }
    float Speed() const { return speed_; }

    void OnFrame() override;

private:
    void Plan();
    void KeepToTheGround(glm::vec3& position) const;

    float speed_ = 3.5f;
    float stoppingDistance_ = 0.1f;
    float baseOffset_ = 0.0f;
    float repathDistance_ = 1.0f;
    bool isStopped_ = false;
    ObjectRef target_;
    std::string targetTag_;
    glm::vec3 destination_{0.0f};
    bool hasDestination_ = false;
    bool hasPath_ = false;
    bool needsPlan_ = false;
    bool toldStraight_ = false;
    std::vector<glm::vec3> corners_;
    std::vector<glm::vec3> path_;  // the last plan's, kept for its room
    int plans_ = 0;
};

}  // namespace engine
