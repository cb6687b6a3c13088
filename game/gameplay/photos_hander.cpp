/*
 * Puts the photo total on the label and opens the first spot on the first frame, then adds one
 * each time PhotoController::Reset reports a finished spot.
 */
#include "game/gameplay/photos_hander.h"

#include "engine/core/world.h"
#include "game/gameplay/target_helpers.h"

namespace game {

void PhotosHander::Describe(engine::ClassInfo<PhotosHander>& c) {
    c.Field("Photos", &PhotosHander::Photos)
        .Field("PhotoTarget", &PhotosHander::PhotoTarget)
        .Field("currentTargetCount", &PhotosHander::currentTargetCount)
        .Field("maxTargetCount", &PhotosHander::maxTargetCount)
        .Field("TargetText", &PhotosHander::TargetText)
        .Operation("InitTargets", &PhotosHander::InitTargets)
        .Operation("InitPhotos", &PhotosHander::InitPhotos)
        .Operation("UpdateTargetCount", &PhotosHander::UpdateTargetCount);
}

void PhotosHander::OnFirstFrame() {
    InitTargets();
    InitPhotos();
}

void PhotosHander::InitTargets() {
    SetActiveIfSet(PhotoTarget, true);
    // The total comes from the child objects at this moment, so it must be taken before finished
    // spots are destroyed; three spots give 3, whatever Photos holds.
    maxTargetCount = static_cast<int32_t>(Owner().ChildCount());
    ShowCount(TargetText, currentTargetCount, maxTargetCount);
}

void PhotosHander::InitPhotos() {
    ActivateFirstOnly(Photos, Owner(), "Photos", Log());
}

void PhotosHander::UpdateTargetCount() {
    ++currentTargetCount;
    // With three spots the first call shows 1 against 3.
    ShowCount(TargetText, currentTargetCount, maxTargetCount);
}

}  // namespace game
