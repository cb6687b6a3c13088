/*
 * Stages a timed opening for one task and switches its own object off for the others. OnCreate
 * swaps the usual objects for the fight and its camera and queues two calls by their registered
 * names. Move starts the mover, and OriginalObjectsEnable later reverses the swap and retires this
 * object.
 */
#include "game/world/props/initial_object_of_lev3.h"

#include "engine/core/world.h"
#include "game/core/prefs.h"
#include "game/core/settings_keys.h"
#include "game/gameplay/target_helpers.h"

namespace game {

namespace {

constexpr int32_t kOpeningLevel = 3;

}  // namespace

void InitialObjectOfLev3::Describe(engine::ClassInfo<InitialObjectOfLev3>& c) {
    using I = InitialObjectOfLev3;
    c.Field("InitialCam", &I::InitialCam)
        .Field("ObjectsToHideFirst", &I::ObjectsToHideFirst)
        .Field("FightingObjects", &I::FightingObjects)
        .Field("MoveScript", &I::MoveScript)
        .Operation("Move", &I::Move)
        .Operation("OriginalObjectsEnable", &I::OriginalObjectsEnable);
}

void InitialObjectOfLev3::OnCreate() {
    // Returns before anything is hidden or queued, so other tasks keep their usual objects.
    if (Prefs(GetWorld()).Get(keys::kSelectedTask) != kOpeningLevel) {
        Owner().SetActive(false);
        return;
    }
    CallLater("Move", 6.0f);
    Owner().SetActive(true);
    for (const engine::ObjectRef& hidden : ObjectsToHideFirst) SetActiveIfSet(hidden, false);
    SetActiveIfSet(FightingObjects, true);
    SetActiveIfSet(InitialCam, true);
    CallLater("OriginalObjectsEnable", 10.0f);
}

void InitialObjectOfLev3::Move() {
    if (MoveScript) MoveScript->Move();
}

void InitialObjectOfLev3::OriginalObjectsEnable() {
    // Normal play resumes at full speed, whatever the time scale was during the opening.
    GetWorld().Time().SetTimeScale(1.0f);
    for (const engine::ObjectRef& hidden : ObjectsToHideFirst) SetActiveIfSet(hidden, true);
    SetActiveIfSet(FightingObjects, false);
    SetActiveIfSet(InitialCam, false);
    Owner().SetActive(false);
}

}  // namespace game
