#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/gameplay/finish_point.h"
#include "game/gameplay/truck_game_play.h"
#include "tests/unit/support/game_registry.h"

namespace {

using engine::GameObject;
using game::TruckGamePlay;

// Controllers switched off: the finish point's search finds them all the same, and they stay
// out of the way of a world without the session's services.
TruckGamePlay* Controller(GameObject& object) {
    auto* controller = object.AddComponent<TruckGamePlay>();
    controller->SetEnabled(false);
    return controller;
}

// The finish point keeps the controller it found from one frame to the next; whatever changes
// which controller comes first in the scene must make it look again.
TEST(FinishPoint, FindsTheSceneControllerAgainWheneverAnotherComesFirst) {
    engine::World world(testsupport::GameRegistry());
    GameObject& early = world.CreateObject("Early");
    GameObject& later = world.CreateObject("Later");
    auto* finish = world.CreateObject("Finish").AddComponent<game::FinishPoint>();
    TruckGamePlay* second = Controller(later);
    world.Step();
    EXPECT_EQ(finish->GamePlay.Get(), second);

    TruckGamePlay* first = Controller(early);  // joins an object already there
    world.Step();
    EXPECT_EQ(finish->GamePlay.Get(), first) << "a controller added ahead of the one kept";

    finish->GamePlay = {};
    world.Step();
    EXPECT_EQ(finish->GamePlay.Get(), first) << "set from outside, it is found again";

    early.SetActive(false);
    world.Step();
    EXPECT_EQ(finish->GamePlay.Get(), second) << "the kept one's object switched off";

    early.SetActive(true);
    world.Destroy(*first);
    world.Step();
    world.Step();
    EXPECT_EQ(finish->GamePlay.Get(), second) << "the kept one destroyed";

    world.Destroy(later);
    world.Step();
    world.Step();
    EXPECT_EQ(finish->GamePlay.Get(), nullptr);
    TruckGamePlay* replacement = Controller(world.CreateObject("Replacement"));
    world.Step();
    EXPECT_EQ(finish->GamePlay.Get(), replacement) << "destroyed and replaced";
}

}  // namespace
