/*
 * Aims its object at the player each frame and, once, 0.2 s after its first frame, shows the flash
 * and sends the photo message to the gameplay object.
 */
#include "game/gameplay/photo_camera_handle.h"

#include "engine/core/world.h"
#include "game/core/message_names.h"
#include "game/gameplay/target_helpers.h"

namespace game {

void photoCameraHandle::Describe(engine::ClassInfo<photoCameraHandle>& c) {
    c.Field("flash", &photoCameraHandle::flash)
        .Field("gameplay", &photoCameraHandle::gameplay)
        .Operation("Captured", &photoCameraHandle::Captured);
}

void photoCameraHandle::OnFirstFrame() {
    CallLater("Captured", 0.2f);
}

void photoCameraHandle::OnFrame() {
    // PhotoController::OnTriggerEnter supplies playertrans; until it does, nothing here turns the
    // camera.
    if (const engine::GameObject* player = playertrans.Get()) Owner().LookAt(player->Position());
}

void photoCameraHandle::Captured() {
    SetActiveIfSet(flash, true);
    if (engine::GameObject* controller = gameplay.Get())
        controller->SendMessage(messages::kTuKhichMeriPhoto);
    Log().Write("photoCameraHandle: photo taken by " + Owner().Name());
}

}  // namespace game
