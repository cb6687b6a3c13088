#pragma once

#include <vector>

#include "engine/core/class_info.h"

namespace game {

// A three-item picker that wraps around at both ends and hands the pick on to the levels scene.
class SelectionManager : public engine::Component {
public:
    static void Describe(engine::ClassInfo<SelectionManager>& c);

    void OnCreate() override;

    void moveLeft();
    void moveRight();
    void changeDiscription(int32_t number);
    void jetSelection(int32_t num);
    void backToMain();

    std::vector<engine::ObjectRef> jets, descriptions;
    int32_t index = 0;

private:
    void ShowIndex();
};

}  // namespace game
