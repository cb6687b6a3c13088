/*
 * Turns the pickup each frame and, when the player enters its trigger, unlocks the button, hides
 * nosfpx and sets the gauge, finding button and gauge by tag.
 */
#include "game/vehicle/pickupnos.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace game {

void pickupnos::Describe(engine::ClassInfo<pickupnos>& c) {
    c.Field("nosfpx", &pickupnos::nosfpx)
        .Field("nosbutton", &pickupnos::nosbutton)
        .Field("rotationDirection", &pickupnos::rotationDirection);
}

void pickupnos::OnFrame() {
    // Scaling by frame time makes rotationDirection a rate per second.
    Owner().Rotate(rotationDirection * Time().DeltaTime());
}

void pickupnos::OnTriggerEnter(engine::GameObject& other) {
    if (!other.CompareTag("Player")) return;
    engine::World& world = GetWorld();
    if (engine::GameObject* button = world.FindWithTag("nosbutton"))
        if (auto* press = button->GetComponent<engine::Button>()) press->SetInteractable(true);
    if (nosfpx) nosfpx->SetActive(false);
    // The fill is set, not added, so a gauge at 0.8 drops to 0.5.
    if (engine::GameObject* gauge = world.FindWithTag("nosred"))
        if (auto* image = gauge->GetComponent<engine::Image>()) image->SetFillAmount(0.5f);
}

}  // namespace game
