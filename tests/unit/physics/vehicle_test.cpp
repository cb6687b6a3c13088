/*
 * Builds small scenes in a simulated world, advances them by seconds or single frames, and checks
 * where vehicles, a follow camera, an AI driver, a walking agent and a path follower end up. Input
 * reaches the cars through the scene's axes or directly through SetControls, and takes effect as
 * time is advanced. Vehicle tests that compare heights or positions first let the car settle,
 * because it is still coming to rest on its wheels when placed. Tolerances are in metres and km/h,
 * and allow for the simulation's small variations; exact comparisons are kept for things that must
 * not be touched at all.
 */
#include <gtest/gtest.h>

#include "engine/physics/car_ai_driver.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/vehicle_follow_camera.h"
#include "physics_scene.h"

namespace {

using engine::GameObject;
using engine::VehicleController;
using Lines = std::vector<std::string>;
using test::PhysicsScene;

TEST(Vehicle, ThreeWheelerReachesASpeedAndStopsUnderBrakes) {
    PhysicsScene s;
    s.Ground();
    GameObject& car = s.Rickshaw();
    auto* vehicle = car.GetComponent<VehicleController>();
    // The drop onto the wheels has to be over before the height is read, since the later check
    // that the car neither lifts nor sinks is measured against it.
    s.Seconds(2);
    const float restingHeight = car.Position().y;
    EXPECT_GT(restingHeight, 0.3f) << "standing on its wheels";
    EXPECT_LT(vehicle->SpeedKmh(), 0.5f);

    s.input.SetAxis("Vertical", 1);
    s.Seconds(6);
    EXPECT_GT(vehicle->SpeedKmh(), 30.0f);
    EXPECT_GT(vehicle->ForwardSpeedKmh(), 30.0f);
    EXPECT_NEAR(car.Position().x, 0.0f, 0.5f) << "it runs straight";
    EXPECT_NEAR(car.Position().y, restingHeight, 0.1f);

    // The Vertical axis is still held at 1 here, so the car can stop only if controls set directly
    // win over the axis and stay in force through the seconds that follow.
    vehicle->SetControls(0, 1, 0);
    s.Seconds(4);
    EXPECT_LT(vehicle->SpeedKmh(), 0.5f);
    const glm::vec3 stopped = car.Position();
    // Position catches a creep that the speed limit lets through: 0.5 km/h is about 0.14 m/s,
    // which would carry the car 14 cm in this second, well past the 5 cm allowed.
    s.Seconds(1);
    EXPECT_LT(glm::length(car.Position() - stopped), 0.05f) << "it stays stopped";
}

TEST(Vehicle, BrakeAxisBrakesWhileMovingAndReversesFromStanding) {
    PhysicsScene s;
    s.Ground();
    GameObject& car = s.Rickshaw();
    auto* vehicle = car.GetComponent<VehicleController>();
    s.input.SetAxis("Vertical", 1);
    s.Seconds(3);
    s.input.SetAxis("Vertical", -1);
    float slowest = vehicle->ForwardSpeedKmh();
    // Stepping one frame at a time catches the moment of near standstill, which a longer wait
    // would miss because the same held axis goes on to reverse the car. The limit of 600 frames
    // turns a car that never slows into a failed expectation instead of an endless loop.
    for (int i = 0; i < 600 && vehicle->ForwardSpeedKmh() > 0.5f; ++i) {
        s.Frames(1);
        slowest = std::min(slowest, vehicle->ForwardSpeedKmh());
    }
    EXPECT_LT(slowest, 1.5f);
    // The axis stays at -1 throughout, so backing up must follow from the same input that braked,
    // without a release in between. Forward speed is signed, hence the negative bound.
    s.Seconds(3);
    EXPECT_LT(vehicle->ForwardSpeedKmh(), -5.0f) << "then backs up";
}

TEST(Vehicle, SteersWithTheHorizontalAxisAndTurnsItsWheelModels) {
    PhysicsScene s;
    s.Ground();
    GameObject& car = s.Rickshaw();
    GameObject* front = car.FindChild("Front");
    s.input.SetAxis("Vertical", 0.6f);
    s.input.SetAxis("Horizontal", 1);
    s.Seconds(3);
    EXPECT_GT(car.Position().x, 1.0f) << "positive steering turns right";
    EXPECT_GT(car.EulerAngles().y, 10.0f);
    // The front wheel's axle is turned further right than the chassis (its spin leaves the axle
    // be).
    EXPECT_GT(glm::cross(car.Right(), front->Right()).y, 0.05f);
}

// A vehicle left standing may fall asleep; a turn of the wheel, the throttle or a push must find
// it as it was, standing on its wheels.
TEST(Vehicle, LeftStandingItAnswersTheWheelTheThrottleAndAPush) {
    PhysicsScene s;
    s.Ground();
    GameObject& car = s.Rickshaw();
    GameObject* front = car.FindChild("Front");
    s.Seconds(5);
    const float restingHeight = car.Position().y;
    s.input.SetAxis("Horizontal", 1);
    s.Seconds(0.5);
    // For two level unit axles the y of the cross product is the sine of the angle between them,
    // positive when the wheel points further right. 0.05 is about 3 degrees.
    EXPECT_GT(glm::cross(car.Right(), front->Right()).y, 0.05f) << "the front wheel turns";
    s.input.SetAxis("Horizontal", 0);
    // Another long stand, so that the throttle too meets a car that has had time to fall asleep,
    // not one just roused by the steering.
    s.Seconds(5);
    const glm::vec3 parked = car.Position();
    s.input.SetAxis("Vertical", 1);
    s.Seconds(2);
    EXPECT_GT(car.Position().z - parked.z, 1.0f) << "it drives off";
    s.input.SetAxis("Vertical", 0);
    car.GetComponent<VehicleController>()->SetControls(0, 1, 0);
    s.Seconds(6);

    const glm::vec3 stopped = car.Position();
    // The crate starts 4 m to the left of the car and flies across its path at 12 m/s, while the
    // brake set above is still on. The push must therefore shift a braked car.
    GameObject& crate = s.Box("Crate", stopped + glm::vec3(-4, 0.3f, 0), {1, 1, 1});
    s.Body(crate, 150.0f).SetVelocity({12, 0, 0});
    s.Seconds(4);
    // Height is left out of the distance, so bouncing on the springs cannot pass for being pushed
    // along.
    EXPECT_GT(glm::length(glm::vec2(car.Position().x, car.Position().z) - glm::vec2(stopped.x, stopped.z)), 0.1f)
        << "the crate pushed it";
    EXPECT_NEAR(car.Position().y, restingHeight, 0.1f) << "and it stands on its wheels again";
}

// The wheels keep what their last rays hit for the next step: a plank (or a broken crate's
// piece) taken away from under them must not be read after it is gone, asleep or awake.
TEST(Vehicle, StandingOnABodyThatGoesItDropsOntoTheGround) {
    for (bool wakeFirst : {false, true}) {
        PhysicsScene s;
        s.Ground();
        // The plank's top lies at 0.25 + 0.25 = 0.5 m, so losing it means a fall of about half a
        // metre; the check below asks for 0.3 m. Being kinematic, it does not give way under the
        // car.
        GameObject& plank = s.Box("Plank", {0, 0.25f, 0}, {4, 0.5f, 6});
        s.Body(plank, 1000.0f).SetKinematic(true);
        GameObject& car = s.Rickshaw({0, 1.1f, 0});
        s.Seconds(5);
        const float onPlank = car.Position().y;
        s.world.Destroy(plank);
        // Controls are set after the plank is destroyed and before the next step, so the woken
        // car's first step is one in which its support has gone. The other pass leaves the car
        // alone, and it must notice the loss by itself.
        if (wakeFirst) car.GetComponent<VehicleController>()->SetControls(0, 1, 0);
        s.Seconds(3);
        EXPECT_LT(car.Position().y, onPlank - 0.3f) << "it fell to the ground, woken " << wakeFirst;
    }
}

TEST(Vehicle, ReplacedWheelModelsFollowTheWheelsAndTheOldOnesStay) {
    PhysicsScene s;
    s.Ground();
    GameObject& car = s.Rickshaw();
    auto* vehicle = car.GetComponent<VehicleController>();
    // The new models hang one level deeper than the car itself, so placing them right means
    // accounting for a parent in between.
    GameObject& body2 = s.world.CreateObject("Body2", &car);
    GameObject* fresh[3];
    const char* names[] = {"FL2", "RL2", "RR2"};
    for (int i = 0; i < 3; ++i) fresh[i] = &s.world.CreateObject(names[i], &body2);
    GameObject* oldFront = car.FindChild("Front");
    s.input.SetAxis("Vertical", 1);
    s.Seconds(1);
    // The slots run front left, front right, rear left, rear right. A three-wheeler leaves one
    // front slot null, and the slots after it keep their places, as the last two checks confirm.
    vehicle->SetWheelModels(fresh[0], nullptr, fresh[1], fresh[2]);
    // Local pose is recorded because the car drives on and carries its children along. Exact
    // equality then shows that nothing writes to the old model any more.
    const glm::vec3 oldFrontAt = oldFront->LocalPosition();
    const glm::quat oldFrontTurn = oldFront->LocalRotation();
    s.Seconds(1);
    EXPECT_EQ(oldFront->LocalPosition(), oldFrontAt);
    EXPECT_EQ(oldFront->LocalRotation(), oldFrontTurn);
    // The car has moved since the start, so positions are brought into its own frame, where the
    // front wheel is 1.1 m ahead and the right rear one 0.6 m to the side.
    const glm::vec3 local = car.InverseTransformPoint(fresh[0]->Position());
    EXPECT_NEAR(local.z, 1.1f, 0.05f) << "the new front model sits on the front wheel";
    EXPECT_NEAR(car.InverseTransformPoint(fresh[2]->Position()).x, 0.6f, 0.05f);
    EXPECT_EQ(vehicle->WheelModels()[0], fresh[0]);
    EXPECT_EQ(vehicle->WheelModels()[1], nullptr);
}

TEST(Vehicle, WithoutEnoughWheelModelsItSaysSoAndDoesNotDrive) {
    PhysicsScene s;
    s.Ground();
    GameObject& cart = s.Box("Cart", {0, 0.6f, 0}, {1, 1, 2});
    s.Body(cart, 100);
    // The cart has no child objects that could serve as wheels, so the component has to report
    // this and leave the body undriven even with full throttle held.
    cart.AddComponent<VehicleController>();
    s.input.SetAxis("Vertical", 1);
    s.Seconds(1);
    EXPECT_TRUE(s.world.Log().Contains(
        "VehicleController Cart: needs wheel models for three or four wheels"));
    EXPECT_LT(std::abs(cart.Position().z), 0.01f);
}

TEST(Vehicle, SmallFrontWheelsRollOnTheirOwnRadiusAndStayOnTheGround) {
    PhysicsScene s;
    s.Ground();
    // A tractor: rear wheels of radius 0.8, front ones of 0.45, each drawn touching the ground.
    GameObject& tractor = s.Box("Tractor", {0, 1.0f, 0}, {1.4f, 0.8f, 3.0f});
    s.Body(tractor, 900.0f);
    GameObject* wheels[4];
    // With the body at height 1, the front centres lie at 1 - 0.55 = 0.45 and the rear ones at 1 -
    // 0.2 = 0.8, each equal to its wheel's radius.
    const glm::vec3 at[4] = {{-0.8f, -0.55f, 1.3f}, {0.8f, -0.55f, 1.3f}, {-0.9f, -0.2f, -0.8f}, {0.9f, -0.2f, -0.8f}};
    for (int i = 0; i < 4; ++i) {
        wheels[i] = &s.world.CreateObject("Wheel" + std::to_string(i), &tractor);
        wheels[i]->SetLocalPosition(at[i]);
    }
    // The tractor is switched off while its models and radii are filled in, so that all of them
    // are in place when it becomes active.
    tractor.SetActive(false);
    auto* vehicle = tractor.AddComponent<VehicleController>();
    vehicle->SetWheelModels(wheels[0], wheels[1], wheels[2], wheels[3]);
    *static_cast<float*>(vehicle->Class().FindField("wheelRadius")->In(vehicle)) = 0.8f;
    *static_cast<float*>(vehicle->Class().FindField("frontWheelRadius")->In(vehicle)) = 0.45f;
    tractor.SetActive(true);
    s.Seconds(2);
    // A wheel touching the ground has its centre one radius above it. Using a single radius for
    // both axles would put one pair at the wrong height or tilt the body.
    EXPECT_NEAR(wheels[0]->Position().y, 0.45f, 0.03f);
    EXPECT_NEAR(wheels[3]->Position().y, 0.8f, 0.03f);
    EXPECT_GT((tractor.Rotation() * glm::vec3(0, 0, 1)).z, 0.999f) << "it stands level";

    s.input.SetAxis("Vertical", 1);
    s.Seconds(3);
    // Taking out the tractor's rotation leaves the wheel's own turn. Over 3.6 m a 0.45 wheel rolls
    // 8 radians and a 0.8 wheel 4.5, so equal angles would point to a shared spin.
    const float frontTurn = glm::angle(wheels[0]->Rotation() * glm::inverse(tractor.Rotation()));
    const float rearTurn = glm::angle(wheels[3]->Rotation() * glm::inverse(tractor.Rotation()));
    EXPECT_GT(tractor.Position().z, 3.0f);
    EXPECT_NE(frontTurn, rearTurn) << "each axle's wheels turn at their own pace";
}

TEST(Vehicle, DrivesThroughACheckpointThatHearsThePlayerOnce) {
    PhysicsScene s;
    s.Ground();
    // A thin pad on the road before the gate: the wheels must roll over it, not sink into it.
    s.Box("Pad", {0, 0.05f, 12}, {6, 0.1f, 4}, true);
    GameObject& gate = s.Box("Checkpoint", {0, 1.5f, 25}, {6, 3, 1}, true);
    gate.AddComponent<test::ContactLog>();
    GameObject& car = s.Rickshaw();
    s.Seconds(1);
    const float restingHeight = car.Position().y;
    s.input.SetAxis("Vertical", 1);
    float lowest = restingHeight;
    // The lowest height is kept frame by frame because a dip over the pad, which spans z 10 to 14,
    // would have recovered by the end. The loop ends past the gate or after 480 frames.
    for (int i = 0; i < 60 * 8 && car.Position().z < 40; ++i) {
        s.Frames(1);
        lowest = std::min(lowest, car.Position().y);
    }
    EXPECT_GT(car.Position().z, 30.0f);
    EXPECT_GT(lowest, restingHeight - 0.1f) << "the pad does not swallow the wheel rays";
    // The whole list is compared, so a second report while the car crosses the gate fails the test
    // as surely as none.
    EXPECT_EQ(s.Contacts(), Lines{"Checkpoint<-Rickshaw(Player)"});
}

TEST(Vehicle, FollowCameraKeepsBehindTheActivePlayer) {
    PhysicsScene s;
    s.Ground();
    GameObject& car = s.Rickshaw();
    GameObject& parked = s.Rickshaw({10, 0.6f, 0});
    // This second car would also qualify as the player, and must be passed over because it is
    // inactive.
    parked.SetActive(false);
    GameObject& camera = s.world.CreateObject("VdynMainCamera");
    auto* follow = camera.AddComponent<engine::VehicleFollowCamera>();
    s.input.SetAxis("Vertical", 1);
    s.Seconds(3);
    EXPECT_EQ(follow->Followed(), &car);
    // World axes serve as behind and above here because the car has been driving straight along z.
    const glm::vec3 offset = camera.Position() - car.Position();
    EXPECT_LT(offset.z, -3.0f) << "behind";
    EXPECT_GT(offset.y, 1.0f) << "above";
    EXPECT_GT(glm::dot(camera.Forward(), car.Forward()), 0.8f);
}

// The first active "Player" in hierarchy order, whatever moved the tag: a vehicle switch, the
// driver getting out, an earlier player coming back, the followed one going away.
TEST(Vehicle, FollowCameraFindsThePlayerAgainWhenItChanges) {
    PhysicsScene s;
    GameObject& bus = s.world.CreateObject("Bus");
    GameObject& jeep = s.world.CreateObject("Jeep");
    GameObject& driver = s.world.CreateObject("Driver");
    bus.SetTag("Player");
    jeep.SetTag("Player");
    jeep.SetActive(false);
    auto* follow = s.world.CreateObject("VdynMainCamera").AddComponent<engine::VehicleFollowCamera>();
    // One frame lets the camera start. From here on no frame runs between a change and the
    // question, so Followed() must give an up-to-date answer when asked.
    s.Frames(1);
    EXPECT_EQ(follow->Followed(), &bus);
    bus.SetActive(false);
    jeep.SetActive(true);
    EXPECT_EQ(follow->Followed(), &jeep);
    jeep.SetTag("Untagged");
    driver.SetTag("Player");
    EXPECT_EQ(follow->Followed(), &driver);
    // The bus was created before the driver and so comes first in the hierarchy; coming back, it
    // takes over although the driver is still a valid player.
    bus.SetActive(true);
    EXPECT_EQ(follow->Followed(), &bus);
    s.world.DestroyImmediately(bus);
    EXPECT_EQ(follow->Followed(), &driver);
    // The driver stays active itself, but under an inactive parent it no longer counts, which
    // leaves nobody to follow.
    driver.SetParent(&jeep);
    jeep.SetActive(false);
    EXPECT_EQ(follow->Followed(), nullptr);
}

TEST(CarAIDriver, ReachesATarget50MetresAwayAndStopsThere) {
    PhysicsScene s;
    s.Ground();
    GameObject& car = s.Rickshaw();
    car.SetTag("Enemy");
    GameObject& target = s.world.CreateObject("ChasePoint");
    // 30 across and 40 ahead make the 50 m, and force the driver to steer as well as accelerate.
    target.SetPosition({30, 0, 40});
    car.AddComponent<engine::CarAIDriver>()->SetTarget(&target);
    s.Seconds(25);
    const glm::vec3 d = target.Position() - car.Position();
    EXPECT_LT(glm::length(glm::vec2(d.x, d.z)), 4.0f);
    EXPECT_LT(car.GetComponent<VehicleController>()->SpeedKmh(), 2.0f);
    EXPECT_TRUE(car.GetComponent<engine::CarAIDriver>()->HasArrived());
}

TEST(NavAgent, WalksOverTheGroundStopsWhenToldAndResumes) {
    PhysicsScene s;
    // The hill's top is at height 1 and it spans z 5 to 15, so the walker starts on the flat and
    // meets a step on its straight way.
    s.Box("Hill", {0, 0.5f, 10}, {10, 1, 10});
    s.Ground();
    GameObject& walker = s.world.CreateObject("Police");
    auto* agent = walker.AddComponent<engine::NavAgent>();
    agent->SetDestination({0, 0, 20});
    s.Seconds(0.5);
    EXPECT_NEAR(walker.Position().z, 1.75f, 0.06f);  // 3.5 m/s
    EXPECT_NEAR(walker.Position().y, 0.0f, 1e-3f);
    // After 2 s at 3.5 m/s the walker is at about z 7, 2 m onto the hill.
    s.Seconds(1.5);
    EXPECT_NEAR(walker.Position().y, 1.0f, 1e-3f) << "up on the hill";
    EXPECT_GT(glm::dot(walker.Forward(), glm::vec3(0, 0, 1)), 0.99f);

    agent->Stop();
    const glm::vec3 stoppedAt = walker.Position();
    s.Seconds(2);
    EXPECT_EQ(walker.Position(), stoppedAt);
    EXPECT_TRUE(agent->IsStopped());
    // The destination lies at height 0 while the walker stands at 1, so this also pins the
    // distance as horizontal: with about 13 m to go, counting the height would add some 4 cm, far
    // beyond the tolerance.
    EXPECT_NEAR(agent->RemainingDistance(), 20.0f - stoppedAt.z, 1e-4f);
    agent->SetDestination({0, 0, 25});
    s.Seconds(1);
    EXPECT_EQ(walker.Position(), stoppedAt) << "a new destination does not undo the stop";

    agent->Resume();
    // About 18 m remain, a little over 5 s of walking, so the agent has time to arrive and drop
    // its path.
    s.Seconds(10);
    EXPECT_NEAR(walker.Position().z, 25.0f, 0.11f);
    EXPECT_FALSE(agent->HasPath());
}

TEST(PathFollower, MovesOnceSwitchedOnAndStopsAtTheEndOrLoops) {
    for (bool loop : {false, true}) {
        PhysicsScene s;
        GameObject& plane = s.world.CreateObject("Plan");
        GameObject& a = s.world.CreateObject("A");
        a.SetPosition({0, 0, 10});
        GameObject& b = s.world.CreateObject("B");
        b.SetPosition({10, 0, 10});
        auto* mover = plane.AddComponent<engine::PathFollower>();
        // The fields are reached by name and cast from an untyped pointer, so the type written
        // here must match the field's declared one exactly.
        auto& points = *static_cast<std::vector<engine::ObjectRef>*>(
            mover->Class().FindField("Points")->In(mover));
        points = {a.Ref(), b.Ref()};
        *static_cast<bool*>(mover->Class().FindField("Loop")->In(mover)) = loop;
        mover->SetEnabled(false);
        s.Seconds(1);
        EXPECT_EQ(plane.Position(), glm::vec3(0.0f)) << "still until switched on";
        mover->SetEnabled(true);
        s.Seconds(3);  // 15 m at 5 m/s: past A, half way to B
        EXPECT_NEAR(plane.Position().x, 5.0f, 0.1f);
        EXPECT_NEAR(plane.Position().z, 10.0f, 1e-3f);
        EXPECT_GT(plane.Forward().x, 0.99f) << "facing the way it goes";
        // Five seconds make 25 m, while the way through A to B is 20 m. Without looping the mover
        // has stopped exactly on B; with it, it is about 5 m along the way back.
        s.Seconds(2);
        if (loop) {
            EXPECT_FALSE(mover->HasFinished());
            EXPECT_LT(plane.Position().x, 10.0f) << "on its way back to A";
        } else {
            EXPECT_TRUE(mover->HasFinished());
            EXPECT_EQ(plane.Position(), b.Position());
        }
    }
}

}  // namespace
