#pragma once

#include <cstdint>

#include "engine/core/class_info.h"

namespace game {

// An orbit camera the player turns by dragging and zooms with the scroll axis; while the player
// steers or accelerates it swings back behind its target. It moves after every frame's updates,
// once the vehicles have moved.
class CameraOrbit : public engine::Component {
public:
    static void Describe(engine::ClassInfo<CameraOrbit>& c);

    void OnFirstFrame() override;
    void OnAfterFrame() override;

    engine::ObjectRef target;
    float targetHeight = 1.7f;
    float distance = 10.0f;
    float maxDistance = 20.0f;
    float minDistance = 0.6f;
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    int32_t yMinLimit = -80;
    int32_t yMaxLimit = 80;
    int32_t zoomRate = 40;
    float rotationDampening = 3.0f;
    float zoomDampening = 5.0f;
    float xDeg = 0.0f;
    float yDeg = 0.0f;
    float currentDistance = 0.0f;
    float desiredDistance = 0.0f;
    float correctedDistance = 0.0f;
};

}  // namespace game
