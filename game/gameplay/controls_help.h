#pragma once

#include <string>

#include "engine/core/class_info.h"
#include "engine/ui/label.h"

namespace game {

// The first-time help card's lines: the keys and gamepad inputs the bindings file really gives,
// and the on-screen controls as they stand (arrows, wheel, or neither yet). It reads the
// bindings whenever the card is shown and follows the control switch while it is up.
class ControlsHelp : public engine::Component {
public:
    static void Describe(engine::ClassInfo<ControlsHelp>& c);

    void OnEnable() override;
    void OnFrame() override;

    engine::Ref<engine::Label> KeysText, PadText, TouchText;
    engine::ObjectRef ArrowSet, SteeringSet;
    std::string ArrowsWords = "Screen: arrows steer";
    std::string SteeringWords = "Screen: drag the wheel to steer";
    std::string NoSetWords = "Screen: the top-right switch shows steering";
    std::string PedalWords = "GO drives, BRAKE brakes";

private:
    void ShowBindings();
    // One line per device, short enough for the card.
    void ShowTouchControls();
};

}  // namespace game
