#pragma once

#include "engine/core/class_info.h"

namespace game {

// A scene or animation event that brings `HumanBody` on.
class EventScript : public engine::Component {
public:
    static void Describe(engine::ClassInfo<EventScript>& c) {
        c.Field("HumanBody", &EventScript::HumanBody)
            .Operation("EventOccure", &EventScript::EventOccure)
            .Operation("check", &EventScript::check);
    }

    void EventOccure();
    void check() {}

    engine::ObjectRef HumanBody;
};

}  // namespace game
