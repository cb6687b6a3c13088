/*
 * Runs the driving-view, HUD, marker, wheel and sound components in a headless world and compares
 * their results with worked numbers. A test builds its objects in a fresh Scene, sets the
 * component's references and fields, feeds input or a speed, and then steps the world a chosen
 * number of frames. The Wheel, Orbit and FarObjective fixtures wrap a Scene for tests that share a
 * layout. Set-up has to come before the first frame, or before the object is activated, since
 * components pick up their references and starting state then. Expected values are tied to the
 * frame length, so changing a step means recomputing them.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/settings_keys.h"
#include "game/vehicle/audio_handler.h"
#include "game/vehicle/boots.h"
#include "game/vehicle/camera_orbit.h"
#include "game/vehicle/map_point.h"
#include "game/vehicle/mid_point.h"
#include "game/vehicle/nitro_boost.h"
#include "game/vehicle/pickupnos.h"
#include "game/vehicle/radar_camera_follow.h"
#include "game/vehicle/set_map_camera.h"
#include "game/vehicle/steering_wheel_rotation.h"
#include "game/vehicle/towed_wheel.h"
#include "game/vehicle/truck_control_swich.h"
#include "game/vehicle/wheel_rotation.h"
#include "tests/unit/support/game_registry.h"

namespace {

using engine::GameObject;

using testsupport::GameRegistry;

// Members are built in the order they are declared. The store is opened with the world's log, so
// it has to stay below the world.
struct Scene {
    engine::Input input;
    engine::World world{GameRegistry()};
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::OpenInMemory(world.Log());

    Scene() {
        world.Provide(input);
        world.Provide(*store);
    }
    GameObject& Object(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
        GameObject& o = world.CreateObject(name);
        o.SetPosition(position);
        return o;
    }
    // The default step is 1/60 s, which the worked numbers below rely on. Tests that reckon in
    // fiftieths of a second pass 0.02 explicitly.
    void Frames(int n, double seconds = engine::GameTime::kHeadlessStep) {
        for (int i = 0; i < n; ++i) world.Step(seconds);
    }
};

// The angle of a rotation about +Y, in degrees, signed.
float YawOf(const glm::quat& q) {
    // Turns +Z by the rotation and reads its heading in the XZ plane. A quarter turn about +Y
    // takes +Z to +X, and atan2(1, 0) gives 90. Results lie between -180 and 180, so larger turns
    // wrap.
    const glm::vec3 forward = q * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// A car already moving along +Z at the given speed, with a steering wheel model as a separate
// object. The Scene is declared first because the model's initialiser creates its object in it.
struct Wheel {
    Scene s;
    GameObject& model = s.Object("SteeringWheel");
    game::SteeringWheelRotation* wheel = nullptr;

    explicit Wheel(float kmh) {
        GameObject& car = s.Object("Car");
        auto* body = car.AddComponent<engine::Rigidbody>();
        // The body takes metres per second, hence the division: 81 km/h becomes 22.5 m/s.
        body->SetVelocity({0, 0, kmh / 3.6f});
        // The model starts 30 degrees off zero, so a component that overwrote the rotation instead
        // of turning from the rest pose would fail the check on Shown().
        model.SetLocalRotation(engine::QuatFromEuler({0, 30, 0}));
        wheel = car.AddComponent<game::SteeringWheelRotation>();
        wheel->steerWheel = model.Ref();
        wheel->RB = engine::MakeRef(body);
    }
    // The turn away from the 30 degree rest pose. It holds only while rest plus turn stays within
    // YawOf's half circle, so compare small angles with it.
    float Shown() const { return YawOf(model.LocalRotation()) - 30.0f; }
};

TEST(SteeringWheelRotation, TurningRangeNarrowsWithSpeed) {
    // The expected ranges lie on a straight line from 32 at standstill to 1 at 162 km/h: at 81
    // km/h, 32 - 31 * 81 / 162 = 16.5. The 300 km/h row checks that the range stops at 1 instead
    // of going negative.
    const struct { float kmh, range; } cases[] = {{0, 32}, {81, 16.5f}, {162, 1}, {300, 1}};
    for (const auto& c : cases) {
        Wheel w(c.kmh);
        w.s.input.SetAxis("Horizontal", 1);
        w.s.Frames(1, 0.02);
        EXPECT_NEAR(w.wheel->speed, c.kmh, 1e-3f);
        EXPECT_NEAR(w.wheel->currentSteerAngle, c.range, 1e-4f) << c.kmh << " km/h";
        // The first frame picks no wander, so it covers 2% of the way to ten times the range.
        EXPECT_NEAR(w.wheel->newAngle, 0.02f * c.range * 10.0f, 1e-3f);
        // Compares the model with the computed angle, so a correct number that never reaches the
        // object is caught. At standstill that is 6.4 degrees.
        EXPECT_NEAR(w.Shown(), w.wheel->newAngle, 1e-2f) << "turned about its own Y from rest";
    }
}

TEST(SteeringWheelRotation, ApproachesTwoPercentPerFrameAndSettlesAtRestWhenStanding) {
    Wheel w(0);
    w.s.input.SetAxis("Horizontal", -1);
    float shown = 0;
    for (int frame = 0; frame < 5; ++frame) {
        w.s.Frames(1, 0.02);
        // Repeats the easing by hand: the aim is ten times the 32 degree range to the left, and
        // each frame closes 2% of what is left. That gives -6.4 after the first frame and -12.672
        // after the second.
        shown += 0.02f * (-320.0f - shown);
        EXPECT_NEAR(w.wheel->steerWheelAngle, shown, 1e-3f);
        EXPECT_EQ(w.wheel->timer, 0.0f);
    }
    w.s.input.SetAxis("Horizontal", 0);
    // After five frames the wheel is about 30.7 degrees off. A thousand frames at 0.98 each shrink
    // that to almost nothing, so a remainder would mean that wander is being added at standstill.
    w.s.Frames(1000, 0.02);
    EXPECT_NEAR(w.wheel->steerWheelAngle, 0.0f, 1e-3f);
    EXPECT_NEAR(w.Shown(), 0.0f, 1e-2f);
}

TEST(SteeringWheelRotation, WandersWithinTheSpeedsShareAndStopsWhileNotControlled) {
    Wheel w(50);
    w.s.input.SetAxis("Horizontal", 0);
    // Two frames are needed because the first picks no wander. The 0.04 s taken off the timer's
    // bound below is the length of these two frames.
    w.s.Frames(2, 0.02);
    EXPECT_LE(std::abs(w.wheel->steerwheelOffset), 20.0f);
    EXPECT_GT(w.wheel->angleChangeTimer, 0.2f - 0.04f);
    w.wheel->controlled = false;
    // Compared exactly after ten more frames: once control is taken away the angle must not be
    // touched at all, not even eased.
    const float held = w.wheel->oldAngle;
    w.s.Frames(10, 0.02);
    EXPECT_EQ(w.wheel->oldAngle, held);
}

TEST(TruckControlSwich, TwoPressesReturnTheFlagAndTheIcon) {
    Scene s;
    GameObject& button = s.Object("SteerMode");
    auto* image = button.AddComponent<engine::Image>();
    // The icon starts out matching the flag, which is true before the first press. Two presses
    // must therefore bring back both the flag and this sprite.
    image->SetSprite("arrow");
    auto* swich = button.AddComponent<game::TruckControlSwich>();
    swich->switchBTN = engine::MakeRef(image);
    swich->steeringWheel.Set("circle");
    swich->arrowBTN.Set("arrow");
    swich->changeController();
    EXPECT_FALSE(swich->isSteering);
    EXPECT_EQ(image->Sprite().Name(), "circle");
    swich->changeController();
    EXPECT_TRUE(swich->isSteering);
    EXPECT_EQ(image->Sprite().Name(), "arrow");
}

// A camera behind and above a target at the origin. The member initialiser adds the component
// before the constructor sets the camera's angles and the target, so the closing frame is what
// lets it start from those values; xDeg is then 20, the yaw set here.
struct Orbit {
    Scene s;
    GameObject& target = s.Object("Target", {0, 0, 0});
    GameObject& camera = s.Object("Camera", {0, 3, -10});
    game::CameraOrbit* orbit = camera.AddComponent<game::CameraOrbit>();

    Orbit() {
        camera.SetEulerAngles({10, 20, 0});
        orbit->target = target.Ref();
        s.Frames(1);
    }
};

TEST(CameraOrbit, PitchAndDistanceStayWithinTheirLimits) {
    // The drag is far larger than the pitch range, so a few frames reach the limit. The signs are
    // opposed: a positive Mouse Y drives the pitch down to -80, a negative one up to 80.
    for (float drag : {-1000.0f, 1000.0f}) {
        Orbit o;
        o.s.input.SetPointer({10, 10}, true);
        o.s.input.SetAxis("Mouse Y", drag);
        o.s.Frames(3);
        EXPECT_EQ(o.orbit->yDeg, drag > 0 ? -80.0f : 80.0f);
    }
    for (float scroll : {-50.0f, 50.0f}) {
        Orbit o;
        o.s.input.SetAxis("Mouse ScrollWheel", scroll);
        // The wanted distance is clamped at once and can be compared exactly, while the actual
        // distance eases towards it. The 120 frames give the easing time to finish.
        o.s.Frames(120);
        EXPECT_EQ(o.orbit->desiredDistance, scroll > 0 ? 0.6f : 20.0f);
        EXPECT_NEAR(o.orbit->currentDistance, o.orbit->desiredDistance, 1e-3f);
        // The camera circles a point 1.7 above the target's origin, so distances are measured from
        // there and not from the target itself.
        const glm::vec3 aim = o.target.Position() + glm::vec3(0, 1.7f, 0);
        EXPECT_NEAR(glm::distance(o.camera.Position(), aim), o.orbit->currentDistance, 1e-3f);
    }
}

TEST(CameraOrbit, ZoomStepIsProportionalToDistance) {
    Orbit o;
    o.s.input.SetAxis("Mouse ScrollWheel", 0.1f);
    o.s.Frames(1);
    const float nearStep = 10.0f - o.orbit->desiredDistance;
    // Moves the wanted distance from about 10 to 19 with the same scroll and frame length. A step
    // in proportion to the distance must then be 19 / 10 = 1.9 times the first one.
    o.orbit->desiredDistance = 19.0f;
    o.s.Frames(1);
    EXPECT_NEAR(19.0f - o.orbit->desiredDistance, nearStep * 1.9f, 1e-4f);
}

TEST(CameraOrbit, DragOverAWidgetLeavesTheCameraAndInputSwingsItBehind) {
    Orbit o;
    EXPECT_NEAR(o.orbit->xDeg, 20.0f, 1e-3f);
    o.s.input.SetPointer({10, 10}, true);
    o.s.input.SetPointerOverUi(true);
    o.s.input.SetAxis("Mouse X", 5);
    // Taken before the drag so that the position can be compared exactly: a press over a widget
    // must not move the camera, even by a small easing step.
    const glm::vec3 at = o.camera.Position();
    o.s.Frames(10);
    EXPECT_NEAR(o.orbit->xDeg, 20.0f, 1e-3f);
    EXPECT_EQ(o.camera.Position(), at);

    o.s.input.SetPointer({10, 10}, false);
    o.s.input.SetPointerOverUi(false);
    o.s.Frames(10);
    EXPECT_NEAR(o.orbit->xDeg, 20.0f, 1e-3f) << "no input: the yaw holds";

    o.target.SetEulerAngles({0, 350, 0});  // the short way is back through 0
    o.s.input.SetAxis("Vertical", 1);
    o.s.Frames(1);
    // From 20 to 350 the short way is -30 degrees. One frame covers 3/60 of it, 1.5 degrees,
    // leaving 18.5; going the long way round would raise the yaw instead.
    EXPECT_NEAR(o.orbit->xDeg, 20.0f - 30.0f * 3.0f / 60.0f, 1e-3f);
    o.s.Frames(600);
    // The yaw may settle as -10 rather than 350, as it is not wrapped on the way. Adding 360
    // before the modulo makes both forms read 350.
    EXPECT_NEAR(std::fmod(o.orbit->xDeg + 360.0f, 360.0f), 350.0f, 0.1f);
}

TEST(RadarCameraFollow, SitsStraightAboveItsTargetLookingDown) {
    Scene s;
    GameObject& car = s.Object("Car", {30, 2, -40});
    car.SetEulerAngles({0, 90, 0});
    GameObject& camera = s.Object("MinimapCamera", {0, 50, 0});
    auto* radar = camera.AddComponent<game::RadarCameraFollow>();
    radar->height = 60;
    // A distance is set, yet x and z are expected to equal the car's: it must not push the camera
    // off to one side.
    radar->distance = 5;
    radar->rotationDamping = 2;
    radar->heightDamping = 60;  // reaches its height in one 1/60 s frame
    // The car is off while the component is added, so vdynCameraFollow is already set when
    // activation runs it. The target is then checked before a frame has passed, which shows that
    // activation alone hands it over.
    car.SetActive(false);
    auto* hand = car.AddComponent<game::setMapCamera>();
    hand->vdynCameraFollow = engine::MakeRef(radar);
    car.SetActive(true);
    EXPECT_EQ(radar->target.Get(), &car);
    s.Frames(1);
    EXPECT_NEAR(camera.Position().x, 30.0f, 1e-3f);
    EXPECT_NEAR(camera.Position().z, -40.0f, 1e-3f);
    // The height is counted from the target, not from the ground: 2 + 60 = 62.
    EXPECT_NEAR(camera.Position().y, 62.0f, 1e-3f);
    EXPECT_GT(glm::dot(camera.Forward(), glm::vec3(0, -1, 0)), 0.9999f);
    s.Frames(600);
    EXPECT_NEAR(camera.EulerAngles().y, 90.0f, 0.1f) << "turned with the heading";
    EXPECT_NEAR(camera.Position().x, 30.0f, 1e-3f);
    car.SetPosition({30, 12, -40});
    // A damping of 60 over 0.2 s gives a factor of 12. Used without a limit of 1 it would carry
    // the camera from 62 to 62 + 10 * 12 = 182 instead of 72.
    s.Frames(1, 0.2);  // a long frame: the follow reaches its height and does not overshoot
    EXPECT_NEAR(camera.Position().y, 72.0f, 1e-3f);
}

struct FarObjective {
    Scene s;
    GameObject& player = s.Object("Player");
    GameObject& objective = s.Object("Objective");
    GameObject& proxyTemplate = s.Object("MidPointTemplate");
    game::MapPoint* point = nullptr;

    explicit FarObjective(float distance) {
        player.SetTag("Player");
        player.SetPosition({10, 0, 10});
        objective.SetPosition({10, 0, 10 + distance});
        objective.AddComponent<engine::MeshRenderer>();
        proxyTemplate.AddComponent<engine::MeshRenderer>();
        proxyTemplate.AddComponent<game::MidPoint>();
        proxyTemplate.SetActive(false);
        point = objective.AddComponent<game::MapPoint>();
        point->MapPointMidPoint = proxyTemplate.Ref();
        s.Frames(3);
    }
    // Dereferences the instance, so it may be called only after MapPoint has created one.
    GameObject& Proxy() const { return *point->MapPointMidPointInstance; }
    bool ProxyShows() const { return Proxy().GetComponent<engine::MeshRenderer>()->IsEnabled(); }
    bool ObjectiveShows() const { return objective.GetComponent<engine::MeshRenderer>()->IsEnabled(); }
};

TEST(FarObjectiveMarker, ProxyStandsInBeyondItsDistance) {
    // The switch happens at 250 itself, not just beyond it. In each row exactly one of the two
    // renderers is on.
    const struct { float distance; bool proxy; } cases[] = {{249, false}, {250, true}, {300, true}};
    for (const auto& c : cases) {
        FarObjective f(c.distance);
        ASSERT_TRUE(f.point->MapPointMidPointInstance);
        EXPECT_EQ(f.ProxyShows(), c.proxy) << c.distance;
        EXPECT_EQ(f.ObjectiveShows(), !c.proxy) << c.distance;
        const glm::vec3 at = f.Proxy().Position();
        EXPECT_NEAR(at.x, 10.0f, 1e-3f);
        EXPECT_NEAR(at.y, 15.0f, 1e-3f);
        // The same spot is expected for all three distances: 250 from the player towards the
        // objective, so z is 10 + 250 = 260, raised to y = 15. It is kept up to date even in the
        // row where the marker is hidden.
        EXPECT_NEAR(at.z, 260.0f, 1e-2f);
    }
}

TEST(FarObjectiveMarker, ProxyFollowsItsMapPointsEnabledState) {
    FarObjective f(300);
    // No frame runs between the change and the check, so the marker's object has to follow the
    // enabled state immediately.
    f.point->SetEnabled(false);
    EXPECT_FALSE(f.Proxy().ActiveSelf());
    f.point->SetEnabled(true);
    EXPECT_TRUE(f.Proxy().ActiveSelf());
}

TEST(Boots, WidensTheMainCameraAndLeavesOthers) {
    Scene s;
    GameObject& main = s.Object("Main");
    main.SetTag("MainCamera");
    auto* lens = main.AddComponent<engine::Camera>();
    auto* other = s.Object("Minimap").AddComponent<engine::Camera>();
    // The other camera is compared with its own earlier value, so the test does not depend on the
    // engine's default field of view.
    const float before = other->FieldOfView();
    s.Object("Boost").AddComponent<game::Boots>()->onpointer();
    EXPECT_EQ(lens->FieldOfView(), 130.0f);
    EXPECT_EQ(other->FieldOfView(), before);
}

TEST(WheelRotation, TurnsAtFullRateFromOneKmh) {
    const struct { float kmh, degrees; } cases[] = {{0.9f, 0.0f}, {1.0f, 12.0f}, {80.0f, 12.0f}};
    for (const auto& c : cases) {
        Scene s;
        GameObject& car = s.Object("Car");
        auto* vehicle = car.AddComponent<engine::VehicleController>();
        GameObject& wheel = s.Object("Wheel");
        wheel.AddComponent<game::WheelRotation>();
        // Lets the components start while the vehicle still stands. The turn is measured from the
        // wheel's initial rotation, so this frame must add nothing to it.
        s.Frames(1);
        // Reports the speed to the controller directly instead of driving the car, which makes the
        // 1 km/h threshold exact.
        vehicle->AfterStep(0.02f, c.kmh, c.kmh, {}, 0.0f);
        s.Frames(1);
        // This angle has no sign, so the check covers how far the wheel turns but not which way.
        const float turned = glm::degrees(glm::angle(wheel.LocalRotation()));
        EXPECT_NEAR(turned, c.degrees, 1e-2f) << c.kmh << " km/h";  // 720 degrees/s for 1/60 s
    }
}

TEST(TowedWheel, RollsOnItsOwnRadiusAtTheCarriersForwardSpeed) {
    // 16.2 km/h is 4.5 m/s: 0.075 m in a frame of 1/60 s, 9.55 degrees on a radius of 0.45 m.
    const struct { float kmh, degrees; } cases[] = {{16.2f, 9.549f}, {-16.2f, -9.549f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        Scene s;
        GameObject& car = s.Object("Car");
        auto* vehicle = car.AddComponent<engine::VehicleController>();
        // The wheel sits two levels below the car and is given no reference to it, so the
        // component has to find the vehicle by itself.
        GameObject& trolley = s.world.CreateObject("Trolley", &car);
        GameObject& wheel = s.world.CreateObject("Wheel", &trolley);
        // Placed mirrored, as the far side's wheel is: it must still roll forward.
        const glm::quat rest = engine::QuatFromEuler({0, 180, 0});
        wheel.SetLocalRotation(rest);
        auto* towed = wheel.AddComponent<game::TowedWheel>();
        towed->radius = 0.45f;
        s.Frames(1);
        vehicle->AfterStep(0.02f, c.kmh, std::abs(c.kmh), {}, 0.0f);
        s.Frames(1);
        // Removes the rest pose from the right, leaving the spin in the trolley's axes. Both
        // sides' wheels then share one sign for forward; in the mirrored wheel's own axes it would
        // come out reversed.
        const glm::quat spin = wheel.LocalRotation() * glm::inverse(rest);
        const glm::vec3 top = spin * glm::vec3(0, 1, 0);  // forward is +Z: the top rolls ahead
        EXPECT_NEAR(glm::degrees(std::atan2(top.z, top.y)), c.degrees, 1e-2f) << c.kmh << " km/h";
        EXPECT_NEAR(std::abs(top.x), 0.0f, 1e-5f) << "about the vehicle's cross axis only";
    }
}

TEST(pickupnos, EveryPassArmsTheButtonAndHalvesTheGauge) {
    Scene s;
    GameObject& button = s.Object("NosButton");
    button.SetTag("nosbutton");
    auto* press = button.AddComponent<engine::Button>();
    GameObject& gauge = s.Object("NosRed");
    gauge.SetTag("nosred");
    auto* fill = gauge.AddComponent<engine::Image>();
    GameObject& pickup = s.Object("Pickup");
    GameObject& effect = s.Object("Sparkle");
    auto* nos = pickup.AddComponent<game::pickupnos>();
    nos->nosfpx = effect.Ref();
    nos->rotationDirection = {0, 90, 0};
    GameObject& player = s.Object("Rickshaw");
    player.SetTag("Player");
    GameObject& stranger = s.Object("Traffic");
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass restores the state before the pickup, so the second pass proves that it works
        // again and does not just see what the first left behind.
        press->SetInteractable(false);
        fill->SetFillAmount(1.0f);
        effect.SetActive(true);
        // An object without the Player tag goes first and must change nothing; only then does the
        // player's entry count.
        s.world.NotifyTriggerEnter(pickup, stranger);
        EXPECT_FALSE(press->IsInteractable());
        s.world.NotifyTriggerEnter(pickup, player);
        EXPECT_TRUE(press->IsInteractable());
        // The pickup sets the gauge to half rather than halving it: the nitro test below starts
        // from an empty gauge and also arrives at 0.5.
        EXPECT_EQ(fill->FillAmount(), 0.5f);
        EXPECT_FALSE(effect.ActiveSelf());
    }
    // Sixty frames make one second, so rotationDirection reads as degrees per second. The pickup
    // must also still exist, ready for another pass.
    s.Frames(60);
    EXPECT_NEAR(pickup.EulerAngles().y, 90.0f, 0.01f);
    EXPECT_FALSE(pickup.IsBeingDestroyed());
}

TEST(NitroBoost, APickupsHalfGaugePushesTheVehicleThenTheViewComesBack) {
    Scene s;
    GameObject& lens = s.Object("VdynMainCamera");
    lens.SetTag("MainCamera");
    auto* camera = lens.AddComponent<engine::Camera>();
    camera->SetFieldOfView(60);
    GameObject& car = s.Object("Rickshaw");
    car.SetTag("Player");
    auto* body = car.AddComponent<engine::Rigidbody>();
    GameObject& hud = s.Object("Boost");
    hud.SetTag("nosbutton");
    auto* button = hud.AddComponent<engine::Button>();
    button->SetInteractable(false);
    GameObject& red = s.Object("Gauge");
    red.SetTag("nosred");
    auto* gauge = red.AddComponent<engine::Image>();
    gauge->SetFillAmount(0);
    auto* boots = hud.AddComponent<game::Boots>();
    auto* boost = hud.AddComponent<game::NitroBoost>();
    boost->gauge = engine::MakeRef(gauge);
    boost->button = engine::MakeRef(button);
    // One press of the HUD button drives both components on it, the push first and the wider view
    // second.
    const auto press = [&] {
        boost->StartBoost();
        boots->onpointer();
    };
    s.Frames(1);

    press();
    EXPECT_FALSE(boost->IsBoosting()) << "an empty gauge gives nothing";
    GameObject& pickup = s.Object("NosPickup");
    pickup.AddComponent<game::pickupnos>();
    s.world.NotifyTriggerEnter(pickup, car);
    ASSERT_TRUE(button->IsInteractable());
    press();
    EXPECT_TRUE(boost->IsBoosting());
    EXPECT_EQ(camera->FieldOfView(), 130.0f);
    s.Frames(1);
    // The Scene has no PhysicsWorld, so the push is read as a pending force on the body and not as
    // motion.
    EXPECT_GT(body->PendingRelativeForce().z, 0.0f) << "pushed forward";
    s.Frames(60);
    // Counts 61 frames since the press, the single one above included. A full gauge lasts
    // secondsOfFullGauge, so that time is divided by it and taken from the half that the pickup
    // gave.
    EXPECT_NEAR(gauge->FillAmount(), 0.5f - 61.0f / 60.0f / boost->secondsOfFullGauge, 1e-3f);
    // The boost must run out within these frames, 121 after the press. With the half gauge lasting
    // past 61 frames as well, secondsOfFullGauge has to lie between about 2 and 4 for this test to
    // hold.
    s.Frames(60);
    EXPECT_FALSE(boost->IsBoosting());
    EXPECT_EQ(gauge->FillAmount(), 0.0f);
    EXPECT_FALSE(button->IsInteractable());
    // 60 is what the camera was given before either press, so the boost must not return to the
    // widened 130.
    EXPECT_EQ(camera->FieldOfView(), 60.0f);
}

TEST(AudioHandler, PicksTheLevelsAmbientClip) {
    // Tasks outside 0 to 10 keep the source's own clip. The play count tells the cases apart: one
    // play comes from the source waking up, and a second from the handler after it has changed the
    // clip.
    const struct { int task; const char* clip; int plays; } cases[] = {
        {0, "a", 2}, {2, "a", 2}, {4, "a", 2}, {1, "b", 2}, {3, "b", 2}, {5, "b", 2},
        {8, "b", 2}, {6, "c", 2}, {7, "c", 2}, {9, "c", 2}, {10, "c", 2}, {11, "hum", 1},
        {-1, "hum", 1}};
    for (const auto& c : cases) {
        Scene s;
        s.store->Set(game::keys::kSelectedTask, c.task);
        GameObject& ambient = s.Object("Ambient");
        // Kept off until the clip, the wake-up flag and the handler's list are all filled in.
        // Waking earlier would play before they are set and upset the count.
        ambient.SetActive(false);
        auto* source = ambient.AddComponent<engine::AudioSource>();
        source->SetClip("hum");
        *static_cast<bool*>(source->Class().FindField("playOnAwake")->In(source)) = true;
        auto* handler = ambient.AddComponent<game::AudioHandler>();
        handler->audiosource = engine::MakeRef(source);
        for (const char* clip : {"a", "b", "c"}) handler->clips.emplace_back(clip);
        ambient.SetActive(true);
        s.Frames(1);
        EXPECT_EQ(source->Clip().Name(), c.clip) << "task " << c.task;
        EXPECT_EQ(source->PlayCount(), c.plays) << "task " << c.task;
        EXPECT_TRUE(ambient.ActiveInHierarchy());
    }
}

TEST(AudioHandler, TooFewClipsIsReportedNotACrash) {
    Scene s;
    s.store->Set(game::keys::kSelectedTask, 9);
    GameObject& ambient = s.Object("Ambient");
    auto* source = ambient.AddComponent<engine::AudioSource>();
    auto* handler = ambient.AddComponent<game::AudioHandler>();
    handler->audiosource = engine::MakeRef(source);
    handler->clips.emplace_back("a");
    s.Frames(1);
    EXPECT_FALSE(source->Clip().IsSet());
    // Level 9 needs the third clip, index 2, and only one is given. The source must stay without a
    // clip, and the log has to name the object, the index and the level.
    EXPECT_TRUE(s.world.Log().Contains("AudioHandler Ambient: no ambient clip 2 for level 9"));
}

}  // namespace
