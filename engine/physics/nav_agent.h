#pragma once

#include <glm/vec3.hpp>

#include "engine/core/class_info.h"

namespace engine {

// Walks its object to a destination in a straight line over the walkable ground (the static
// colliders below it), turning to face where it goes. Stopping holds it where it is until it is
// told to resume.
class NavAgent : public Component {
public:
    static void Describe(ClassInfo<NavAgent>& c);

    void SetDestination(const glm::vec3& destination);
    void GoTo(GameObject* target);
    const glm::vec3& Destination() const { return destination_; }
    bool HasPath() const { return hasPath_; }
    // On the ground plane; 0 without a path.
    float RemainingDistance() const;

    void Stop() { isStopped_ = true; }
    void Resume() { isStopped_ = false; }
    bool IsStopped() const { return isStopped_; }
    float Speed() const { return speed_; }

    void OnFrame() override;

private:
    float speed_ = 3.5f;
    float stoppingDistance_ = 0.1f;
    float baseOffset_ = 0.0f;
    bool isStopped_ = false;
    glm::vec3 destination_{0.0f};
    bool hasPath_ = false;
};

}  // namespace engine
