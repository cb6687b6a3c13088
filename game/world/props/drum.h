#pragma once

#include "engine/core/class_info.h"

namespace game {

// A prop that the player's touch sets off: its first child (the effect) shows, its own look goes,
// and `DestroyThings` is removed two seconds later.
class Drum : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Drum>& c) {
        c.Field("DestroyThings", &Drum::DestroyThings);
    }

    void OnTriggerEnter(engine::GameObject& other) override;

    engine::ObjectRef DestroyThings;
};

}  // namespace game
