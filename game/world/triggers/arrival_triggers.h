#pragma once

#include "engine/core/class_info.h"

namespace game {

// Starts the animator of `Hardle` when the player arrives.
class CollidersTouch : public engine::Component {
public:
    static void Describe(engine::ClassInfo<CollidersTouch>& c) {
        c.Field("Hardle", &CollidersTouch::Hardle);
    }
    void OnTriggerEnter(engine::GameObject& other) override;
    engine::ObjectRef Hardle;
};

// Starts the animator of its own object when the player arrives.
class MyAnimationControl : public engine::Component {
public:
    static void Describe(engine::ClassInfo<MyAnimationControl>&) {}
    void OnTriggerEnter(engine::GameObject& other) override;
};

// Sets `Plan` moving along its path when the player arrives.
class PlanHandler : public engine::Component {
public:
    static void Describe(engine::ClassInfo<PlanHandler>& c) { c.Field("Plan", &PlanHandler::Plan); }
    void OnTriggerEnter(engine::GameObject& other) override;
    engine::ObjectRef Plan;
};

}  // namespace game
