#pragma once

#include "engine/core/class_info.h"

namespace engine {

// A busy sign made of the object's child images (a ring of dots, say): a bright spot runs round
// them once per `period`, each child fading to `dim` of its own colour's alpha behind it. It
// runs in real frame time, so it keeps turning under the slowed clock of a loading cover.
class UiSpinner : public Component {
public:
    static void Describe(ClassInfo<UiSpinner>& c);

    void OnFrame() override;

    float period = 1.0f;
    float dim = 0.2f;

private:
    float phase_ = 0.0f;  // turns, 0 to 1
};

}  // namespace engine
