#pragma once

#include "engine/core/class_info.h"

namespace game {

// The environment panel: forest, snow or mountain, stored for the gameplay scene, then on to the
// level panel, which opens above this one.
class JeepEnvSelection : public engine::Component {
public:
    static void Describe(engine::ClassInfo<JeepEnvSelection>& c);

    void OnFirstFrame() override;

    void GreenEnvSelectButtonOnClick();
    void SnowEnvSelectButtonOnClick();
    void MountainSelection();
    void CloseDialogue();

    engine::ObjectRef LevelSelection, AutoSelection, SelectionScene, RotationObj,
        VehicleSelection3D;

private:
    void Pick(int32_t environment);
};

}  // namespace game
