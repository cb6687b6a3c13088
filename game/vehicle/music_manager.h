#pragma once

#include "engine/core/class_info.h"

namespace game {

// The menu music: one object carries on through the scenes at build positions 0 and 1 and ends
// as soon as any other scene is loaded; a later copy removes itself.
class MusicManager : public engine::Component {
public:
    struct Statics {
        engine::ObjectRef instance;
    };

    static void Describe(engine::ClassInfo<MusicManager>&) {}

    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace game
