/*
 * Looks the dialogue up by name only when the scene left the field unset, then hides it; if none
 * is found, opening and closing do nothing.
 */
#include "game/menus/main_menu_buttons.h"

#include "engine/core/world.h"

namespace game {

void MainMenuButtons::OnFirstFrame() {
    if (!RateusDialogue) {
        if (auto* found = GetWorld().Find("RateUsDialogue")) RateusDialogue = found->Ref();
    }
    CloseRateUs();
}

void MainMenuButtons::CloseRateUs() {
    if (RateusDialogue) RateusDialogue->SetActive(false);
}

void MainMenuButtons::OpenRateUs() {
    if (RateusDialogue) RateusDialogue->SetActive(true);
}

}  // namespace game
