#pragma once

#include "engine/core/class_info.h"

namespace game {

// The plainer overlay: it can only hide itself.
class BlackOutControll : public engine::Component {
public:
    static void Describe(engine::ClassInfo<BlackOutControll>& c) { c.Operation("hide", &BlackOutControll::hide); }

    void hide() { Owner().SetActive(false); }
};

}  // namespace game
