/*
 * Runs a photo stop in two halves around a world-wide slowdown. OnTriggerEnter lowers the time
 * scale, gives the camera its subject and queues Reset. Reset restores normal speed, schedules
 * this object's removal, opens the next spot and reports the count and, when final, completion.
 * Since the time scale belongs to the whole world, the slowdown relies on Reset running.
 */
#include "game/gameplay/photo_controller.h"

#include "engine/core/world.h"
#include "game/core/message_names.h"
#include "game/gameplay/target_helpers.h"

namespace game {

namespace {
constexpr float kPhotoTimeScale = 0.2f;
}  // namespace

void PhotoController::Describe(engine::ClassInfo<PhotoController>& c) {
    c.Field("PCH", &PhotoController::PCH)
        .Field("camera", &PhotoController::camera)
        .Field("MainCamera", &PhotoController::MainCamera)
        .Field("NextPhoto", &PhotoController::NextPhoto)
        .Field("isFinal", &PhotoController::isFinal)
        .Field("PH", &PhotoController::PH)
        .Field("gameplay", &PhotoController::gameplay)
        .Operation("Reset", &PhotoController::Reset);
}

void PhotoController::OnFirstFrame() {
    SetActiveIfSet(camera, false);
}

void PhotoController::OnTriggerEnter(engine::GameObject& other) {
    Log().Write("PhotoController: " + other.Name() + " entered " + Owner().Name());
    if (!other.CompareTag("Player")) return;
    GetWorld().Time().SetTimeScale(kPhotoTimeScale);
    // The subject is set before the camera is switched on, so its first frame already has
    // something to face.
    if (PCH) PCH->playertrans = other.Ref();
    SetActiveIfSet(camera, true);
    SetActiveIfSet(MainCamera, true);
    // The delay runs on game time: 0.8 s at scale 0.2 is about 4 s of real time.
    CallLater("Reset", 0.8f);
}

void PhotoController::Reset() {
    GetWorld().Time().SetTimeScale(1.0f);
    SetActiveIfSet(camera, true);
    SetActiveIfSet(MainCamera, true);
    GetWorld().Destroy(Owner(), 0.2f);
    SetActiveIfSet(NextPhoto, true);
    if (isFinal) {
        if (engine::GameObject* controller = gameplay.Get()) {
            Log().Write("PhotoController: " + Owner().Name() + " is final, JeepGameCompleted to " +
                        controller->Name());
            controller->SendMessage(messages::kJeepGameCompleted);
        } else {
            Log().Write("PhotoController: " + Owner().Name() +
                        " is final, but no gameplay to tell");
        }
    }
    if (PH) PH->UpdateTargetCount();
}

}  // namespace game
