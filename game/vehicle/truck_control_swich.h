#pragma once

#include "engine/core/class_info.h"
#include "engine/core/type_desc.h"
#include "engine/ui/image.h"

namespace game {

// The steering-mode button's icon: each press flips the mode and swaps the picture.
class TruckControlSwich : public engine::Component {
public:
    static void Describe(engine::ClassInfo<TruckControlSwich>& c);

    void changeController();

    engine::Ref<engine::Image> switchBTN;
    engine::Asset<engine::AssetKind::Sprite> steeringWheel;
    engine::Asset<engine::AssetKind::Sprite> arrowBTN;
    bool isSteering = true;
};

}  // namespace game
