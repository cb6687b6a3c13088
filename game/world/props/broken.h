#pragma once

#include "engine/core/class_info.h"

namespace game {

// A prop that breaks when tapped: its broken version takes its place.
class Broken : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Broken>& c) {
        c.Field("Destruction_Thing", &Broken::Destruction_Thing);
    }

    void OnTap() override;

    engine::ObjectRef Destruction_Thing;
};

}  // namespace game
