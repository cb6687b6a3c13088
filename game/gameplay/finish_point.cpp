/*
 * OnFrame keeps the references to the player and the gameplay controller current. The player's
 * entry starts Finish, which runs across many frames and reads those references again after its
 * waits. A reference that is empty by then just skips its step.
 */
#include "game/gameplay/finish_point.h"

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/gameplay/truck_game_play.h"

namespace game {

void FinishPoint::Describe(engine::ClassInfo<FinishPoint>& c) {
    c.Field("finishcamera", &FinishPoint::finishcamera)
        .Field("PlayerCar", &FinishPoint::PlayerCar)
        .Field("GamePlay", &FinishPoint::GamePlay)
        .Operation("Finish", &FinishPoint::Finish);
}

void FinishPoint::OnFrame() {
    engine::GameObject* player = GetWorld().FindWithTag("Player");
    PlayerCar = player ? player->Ref() : engine::ObjectRef();
    // Finding the controller walks the scene, and this runs every frame of a level; what it finds
    // changes only with the hierarchy or with a controller made or destroyed.
    const uint64_t hierarchy = GetWorld().HierarchyVersion();
    const uint64_t controllers = TruckGamePlay::Generation();
    // searched_ forces the first search, when both counters could still equal their zero defaults.
    // An empty result is kept too, until either counter moves.
    if (!searched_ || hierarchy != searchedHierarchy_ || controllers != searchedControllers_) {
        found_ = engine::MakeRef(GetWorld().FindComponent<TruckGamePlay>());
        searchedHierarchy_ = hierarchy;
        searchedControllers_ = controllers;
        searched_ = true;
    }
    GamePlay = found_;
}

void FinishPoint::OnTriggerEnter(engine::GameObject& other) {
    if (other.CompareTag("Player")) StartSequence(Finish());
}

void FinishPoint::SetPlayerKinematic(bool kinematic) {
    if (!PlayerCar) return;
    if (auto* body = PlayerCar->GetComponent<engine::Rigidbody>()) body->SetKinematic(kinematic);
}

engine::Sequence FinishPoint::Finish() {
    SetPlayerKinematic(true);
    if (finishcamera) finishcamera->SetActive(true);
    // Counted from the entry: held at 0 s, released at 0.1 s, held again at 2.1 s, level completed
    // at 15.1 s.
    co_await engine::Wait(0.1f);
    SetPlayerKinematic(false);
    co_await engine::Wait(2.0f);
    SetPlayerKinematic(true);
    co_await engine::Wait(13.0f);
    if (GamePlay) GamePlay->JeepGameCompleted();
}

}  // namespace game
