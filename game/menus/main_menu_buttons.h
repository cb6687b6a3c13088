#pragma once

#include "engine/core/class_info.h"

namespace game {

// The rate-us dialogue of the main menu, hidden until something shows it.
class MainMenuButtons : public engine::Component {
public:
    static void Describe(engine::ClassInfo<MainMenuButtons>& c) {
        c.Field("RateusDialogue", &MainMenuButtons::RateusDialogue)
            .Operation("CloseRateUs", &MainMenuButtons::CloseRateUs)
            .Operation("OpenRateUs", &MainMenuButtons::OpenRateUs);
    }

    void OnFirstFrame() override;
    void CloseRateUs();
    // The menu's rate button asks first, so that the store opens only for a player who wants it.
    void OpenRateUs();

    engine::ObjectRef RateusDialogue;
};

}  // namespace game
