#pragma once

#include "engine/core/class_info.h"

namespace game {

// The minimap camera: straight above its target, looking down, turning with the target's
// heading. It moves after every frame's updates, once the vehicles have moved.
class RadarCameraFollow : public engine::Component {
public:
    static void Describe(engine::ClassInfo<RadarCameraFollow>& c);

    void OnAfterFrame() override;

    engine::ObjectRef target;
    float distance = 1.0f;
    float height = 1.0f;
    float rotationDamping = 0.0f;
    float heightDamping = 0.0f;
};

}  // namespace game
