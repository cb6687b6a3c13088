/*
 * Slows the game and shows the objective panel, then undoes both, with free mode read from the
 * settings at each call. The image and the overlay object itself are switched separately and
 * ignore that mode.
 */
#include "game/menus/black_out_handler.h"

#include "engine/core/world.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"

namespace game {

namespace {

constexpr float kBlackOutTimeScale = 0.1f;

}  // namespace

void BlackOutHandler::Describe(engine::ClassInfo<BlackOutHandler>& c) {
    c.Field("Objective", &BlackOutHandler::Objective)
        .Field("Image", &BlackOutHandler::Image)
        .Operation("ShowO", &BlackOutHandler::ShowO)
        .Operation("HideO", &BlackOutHandler::HideO)
        .Operation("ShowBOImge", &BlackOutHandler::ShowBOImge)
        .Operation("HideBO", &BlackOutHandler::HideBO);
}

bool BlackOutHandler::IsFreeMode() const {
    return Prefs(GetWorld()).IsSet(keys::kFreeMode);
}

void BlackOutHandler::ShowO() {
    if (IsFreeMode()) return;
    GetWorld().Time().SetTimeScale(kBlackOutTimeScale);
    if (Objective) Objective->SetActive(true);
}

// Normal speed returns in either mode, while the panel is touched only outside free mode.
void BlackOutHandler::HideO() {
    GetWorld().Time().SetTimeScale(1.0f);
    if (!IsFreeMode() && Objective) Objective->SetActive(false);
}

void BlackOutHandler::ShowBOImge() {
    if (Image) Image->SetActive(true);
}

void BlackOutHandler::HideBO() { Owner().SetActive(false); }

}  // namespace game
