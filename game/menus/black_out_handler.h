#pragma once

#include "engine/core/class_info.h"

namespace game {

// A black-out overlay over a panel switch: slow motion and the objective panel while it shows.
// In free mode it leaves both alone.
class BlackOutHandler : public engine::Component {
public:
    static void Describe(engine::ClassInfo<BlackOutHandler>& c);

    void ShowO();
    void HideO();
    void ShowBOImge();
    void HideBO();

    engine::ObjectRef Objective;
    engine::ObjectRef Image;

private:
    bool IsFreeMode() const;
};

}  // namespace game
