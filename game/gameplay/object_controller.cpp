/*
 * Handles a pickup entirely within one trigger call, with no delayed operation. OnTriggerEnter
 * filters for the player, then either reports completion or activates the next object, and in both
 * cases counts the pickup and schedules the removal. Missing references are logged or skipped, so
 * a broken chain does not stop the count.
 */
#include "game/gameplay/object_controller.h"

#include "engine/core/world.h"
#include "game/core/message_names.h"
#include "game/gameplay/target_helpers.h"

namespace game {

void ObjectController::Describe(engine::ClassInfo<ObjectController>& c) {
    c.Field("NextObject", &ObjectController::NextObject)
        .Field("TruckGamePlayHandler", &ObjectController::TruckGamePlayHandler)
        .Field("isFinalObj", &ObjectController::isFinalObj)
        .Field("objHandler", &ObjectController::objHandler)
        .Field("Tick", &ObjectController::Tick);
}

void ObjectController::OnFirstFrame() {
    // The collect sound plays by being switched on, so it waits switched off.
    if (Tick) Tick->Owner().SetActive(false);
}

void ObjectController::OnTriggerEnter(engine::GameObject& other) {
    if (!other.CompareTag("Player")) return;
    if (Tick) Tick->Owner().SetActive(true);
    // The final flag is tested first, so a NextObject set on the last collectable is ignored.
    if (isFinalObj) {
        if (engine::GameObject* controller = TruckGamePlayHandler.Get()) {
            Log().Write("ObjectController: " + Owner().Name() + " is final, JeepGameCompleted to " +
                        controller->Name());
            controller->SendMessage(messages::kJeepGameCompleted);
        } else {
            Log().Write("ObjectController: " + Owner().Name() +
                        " is final, but no TruckGamePlayHandler to tell");
        }
    } else if (engine::GameObject* next = NextObject.Get()) {
        next->SetActive(true);
        Log().Write("ObjectController: next object " + next->Name());
    } else {
        Log().Write("ObjectController: " + Owner().Name() + " is not final but has no NextObject");
    }
    if (objHandler) objHandler->UpdateTargetCount();
    // Removal is only scheduled: the object lasts about 0.3 s more, so this handler finishes on a
    // live owner.
    GetWorld().Destroy(Owner(), 0.3f);
}

}  // namespace game
