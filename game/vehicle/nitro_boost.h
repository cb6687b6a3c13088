#pragma once

#include "engine/core/class_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace game {

// What the boost button does for the vehicle: while the gauge holds fuel, a press pushes the
// player's vehicle forward and burns the gauge down; once it is empty the button goes dark
// again until the next pickup, and the main camera gets back the view it had before the boost
// widened it.
class NitroBoost : public engine::Component {
public:
    static void Describe(engine::ClassInfo<NitroBoost>& c);

    void OnFirstFrame() override;
    void OnFrame() override;

    void StartBoost();
    bool IsBoosting() const { return boosting_; }

    engine::Ref<engine::Image> gauge;
    engine::Ref<engine::Button> button;
    float force = 4000.0f;          // newtons along the vehicle's forward axis
    float secondsOfFullGauge = 3.0f;

private:
    void Finish();

    bool boosting_ = false;
    float restoreFieldOfView_ = 0.0f;
};

}  // namespace game
