#pragma once

#include "engine/core/class_info.h"

namespace game {

// The rate-us dialogue of the main menu, hidden until something shows it.
class MainMenuButtons : public engine::Component {
public:
    static void Describe(engine::ClassInfo<MainMenuButtons>& c) {
        c.Field("RateusDialogue", &MainMenuButtons::RateusDialogue)
            .Operation("CloseRateUs", &MainMenuButtons::CloseRateUs);
    }

    void OnFirstFrame() override;
    void CloseRateUs();

    engine::ObjectRef RateusDialogue;
};

}  // namespace game
