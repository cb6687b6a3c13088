#pragma once

#include <vector>

#include "engine/core/class_info.h"

namespace game {

// Switches on `ObjectsToEnable` 0.3 seconds after it is created.
class ObjectsForcFullyEnable : public engine::Component {
public:
    static void Describe(engine::ClassInfo<ObjectsForcFullyEnable>& c) {
        c.Field("ObjectsToEnable", &ObjectsForcFullyEnable::ObjectsToEnable)
            .Operation("Enables", &ObjectsForcFullyEnable::Enables);
    }
    void OnCreate() override { CallLater("Enables", 0.3f); }
    void Enables();
    std::vector<engine::ObjectRef> ObjectsToEnable;
};

// Switches on a showcase object when the scene starts.
class AutoSelection : public engine::Component {
public:
    static void Describe(engine::ClassInfo<AutoSelection>& c) {
        c.Field("RotationObj", &AutoSelection::RotationObj);
    }
    void OnFirstFrame() override;
    engine::ObjectRef RotationObj;
};

// Asks for 600 frames a second when the scene starts; `skybox` takes the scene's sky away.
class FrameSetting : public engine::Component {
public:
    static void Describe(engine::ClassInfo<FrameSetting>& c) {
        c.Operation("skybox", &FrameSetting::skybox);
    }
    void OnFirstFrame() override;
    void skybox();
};

}  // namespace game
