#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/tap_ray.h"
#include "engine/render/camera.h"
#include "physics_scene.h"

namespace {

using engine::GameObject;
using Lines = std::vector<std::string>;
using test::ContactLog;
using test::PhysicsScene;

TEST(Bodies, FallOntoTheGroundAndRestThere) {
    PhysicsScene s;
    s.Ground();
    GameObject& crate = s.Box("Crate", {0, 5, 0}, {1, 1, 1});
    s.Body(crate);
    GameObject& ball = s.world.CreateObject("Ball");
    ball.SetPosition({3, 5, 0});
    ball.AddComponent<engine::SphereCollider>();
    s.Body(ball);
    s.Seconds(3);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(crate.GetComponent<engine::Rigidbody>()->Velocity().y, 0.0f, 0.05f);
}

TEST(Bodies, StandStillAtTimeScaleZeroAndCrawlAtAMillionth) {
    for (float scale : {0.0f, 0.000001f}) {
        PhysicsScene s;
        GameObject& crate = s.Box("Crate", {0, 5, 0}, {1, 1, 1});
        s.Body(crate);
        s.world.Time().SetTimeScale(scale);
        s.Seconds(10);
        EXPECT_NEAR(crate.Position().y, 5.0f, 1e-4f) << scale;
    }
}

TEST(Bodies, KinematicBodyIsNotMovedByContactsButFollowsItsTransform) {
    PhysicsScene s;
    s.physics.SetGravity({0, 0, 0});
    GameObject& wall = s.Box("Wall", {0, 0, 5}, {4, 4, 1});
    s.Body(wall, 1000.0f).SetKinematic(true);
    GameObject& ball = s.world.CreateObject("Ball");
    ball.AddComponent<engine::SphereCollider>();
    s.Body(ball, 50.0f).SetVelocity({0, 0, 10});
    s.Seconds(1);
    EXPECT_EQ(wall.Position(), glm::vec3(0, 0, 5));
    EXPECT_LT(ball.Position().z, 4.5f) << "the ball stopped at the wall";
    EXPECT_LE(ball.GetComponent<engine::Rigidbody>()->Velocity().z, 0.01f);

    // Moved by its transform, it pushes the ball back along.
    for (int i = 0; i < 60; ++i) {
        wall.SetPosition(wall.Position() - glm::vec3(0, 0, 0.05f));
        s.Frames(1);
    }
    EXPECT_NEAR(wall.Position().z, 2.0f, 1e-4f);
    EXPECT_LT(ball.Position().z, 1.5f);
}

TEST(Bodies, BecomingKinematicFreezesAtOnceAndLettingGoFallsFromRest) {
    PhysicsScene s;
    GameObject& crate = s.Box("Crate", {0, 50, 0}, {1, 1, 1});
    auto& body = s.Body(crate);
    s.Seconds(1);
    const float y = crate.Position().y;
    body.SetKinematic(true);
    s.Seconds(1);
    EXPECT_FLOAT_EQ(crate.Position().y, y);
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
    body.SetKinematic(false);
    s.Seconds(0.5);
    EXPECT_NEAR(crate.Position().y, y - 0.5f * 9.81f * 0.25f, 0.1f)
        << "from rest, not from the old speed";
}

// A body sleeps once it has lain still for its own delay (Bullet's two seconds unless it says
// otherwise), and a push from an awake body wakes it.
TEST(Bodies, FallAsleepOnceStillForTheirDelayAndWakeWhenHit) {
    const struct {
        float delay;
        bool asleepAfterASecond;
    } cases[] = {{2.0f, false}, {0.3f, true}, {0.0f, true}};
    for (const auto& c : cases) {
        PhysicsScene s;
        s.Ground();
        GameObject& crate = s.Box("Crate", {0, 0.55f, 0}, {1, 1, 1});
        s.Body(crate).SetSleepDelay(c.delay);
        s.Seconds(1);
        EXPECT_EQ(s.physics.AwakeBodyCount() == 0, c.asleepAfterASecond) << c.delay;
        s.Seconds(2.5);
        EXPECT_EQ(s.physics.AwakeBodyCount(), 0u) << c.delay;
        EXPECT_NEAR(crate.Position().y, 0.5f, 0.02f) << c.delay;

        GameObject& ball = s.world.CreateObject("Ball");
        ball.SetPosition({-3, 0.5f, 0});
        ball.AddComponent<engine::SphereCollider>();
        s.Body(ball, 20.0f).SetVelocity({8, 0, 0});
        s.Seconds(1);
        EXPECT_GT(crate.Position().x, 0.2f) << "the ball knocked it on, delay " << c.delay;
    }
}

// A prop put down at rest sleeps from its first step, wherever it stands, until touched.
TEST(Bodies, ABodyThatStartsAsleepStaysPutUntilSomethingHitsIt) {
    PhysicsScene s;
    s.Ground();
    GameObject& crate = s.Box("Crate", {0, 3, 0}, {1, 1, 1});
    auto& body = s.Body(crate, 25.0f);
    *static_cast<bool*>(body.Class().FindField("startAsleep")->In(&body)) = true;
    s.Seconds(2);
    EXPECT_EQ(crate.Position(), glm::vec3(0, 3, 0));
    EXPECT_EQ(s.physics.AwakeBodyCount(), 0u);

    GameObject& ball = s.world.CreateObject("Ball");
    ball.SetPosition({-3, 3, 0});
    ball.AddComponent<engine::SphereCollider>();
    s.Body(ball, 20.0f).SetVelocity({8, 0, 0});
    s.Seconds(3);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f) << "woken, it fell";
}

// A crate asleep on top of another must not hang in the air when the one below breaks (its
// collider goes) or is removed.
TEST(Bodies, ABodyAsleepOnAnotherFallsWhenThatOneGoes) {
    for (bool removeObject : {false, true}) {
        PhysicsScene s;
        s.Ground();
        GameObject& below = s.Box("Below", {0, 0.5f, 0}, {1, 1, 1});
        s.Body(below, 25.0f);
        GameObject& above = s.Box("Above", {0, 1.5f, 0}, {1, 1, 1});
        s.Body(above, 25.0f);
        s.Seconds(3);
        ASSERT_EQ(s.physics.AwakeBodyCount(), 0u);
        if (removeObject)
            s.world.Destroy(below);
        else
            below.GetComponent<engine::BoxCollider>()->SetEnabled(false);
        s.Seconds(1);
        EXPECT_NEAR(above.Position().y, 0.5f, 0.05f) << "removed " << removeObject;
    }
}

// A collider goes to the nearest body above it, whenever that body comes, and back to the one
// further up when it goes.
TEST(Bodies, ABodyAddedAboveStandingCollidersTakesThemAndGivesThemBack) {
    PhysicsScene s;
    s.Ground();
    GameObject& cart = s.world.CreateObject("Cart");
    cart.SetPosition({0, 4, 0});
    s.Box("Bed", {0, 4, 0}, {2, 0.5f, 2}, false, &cart);
    GameObject& load = s.Box("Load", {0, 4.75f, 0}, {1, 1, 1}, false, &cart);
    s.Seconds(0.5);
    EXPECT_EQ(cart.Position().y, 4.0f) << "scenery until a body comes";

    auto& cartBody = s.Body(cart, 100.0f);
    auto& loadBody = s.Body(load, 10.0f);
    s.Seconds(3);
    EXPECT_NEAR(cart.Position().y, 0.25f, 0.05f) << "the cart fell with its bed";
    EXPECT_NEAR(load.Position().y, 1.0f, 0.05f) << "and the load on it, a body of its own";

    s.world.Destroy(loadBody);
    s.Frames(1);
    const glm::vec3 onBed = load.Position() - cart.Position();
    cartBody.SetVelocity({0, 0, 4});
    s.Seconds(0.5);
    EXPECT_GT(cart.Position().z, 1.0f);
    EXPECT_LT(glm::length(load.Position() - cart.Position() - onBed), 1e-3f)
        << "the load is part of the cart again";
}

// Cargo on a bed: a body below another body's object answers to its own physics while the
// carrier drives off, and goes along only when a script moves the carrier.
TEST(Bodies, ABodyInsideAnotherIsNotDraggedByItsCarrier) {
    for (bool interpolate : {false, true}) {
        PhysicsScene s;
        s.physics.SetGravity({0, 0, 0});
        GameObject& carrier = s.Box("Carrier", {0, 0, 0}, {1, 1, 1});
        auto& carrierBody = s.Body(carrier, 400.0f);
        *static_cast<bool*>(carrierBody.Class().FindField("interpolate")->In(&carrierBody)) = interpolate;
        GameObject& load = s.Box("Load", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, false, &carrier);
        s.Body(load, 20.0f);
        s.Frames(1);
        carrierBody.SetVelocity({0, 0, 5});
        s.Seconds(1);
        EXPECT_NEAR(carrier.Position().z, 5.0f, 0.15f) << interpolate;
        EXPECT_NEAR(load.Position().z, 0.0f, 1e-3f) << interpolate;

        carrier.SetPosition(carrier.Position() + glm::vec3(10, 0, 0));
        s.Frames(1);
        EXPECT_NEAR(load.Position().x, 10.0f, 1e-3f) << interpolate;
    }
}

TEST(Bodies, RelativeForcesAndTorquesActInTheBodysOwnAxesForOneStep) {
    PhysicsScene s;
    s.physics.SetGravity({0, 0, 0});
    GameObject& piece = s.Box("Piece", {0, 0, 0}, {1, 1, 1});
    piece.SetEulerAngles({0, 90, 0});  // forward is +X
    auto& body = s.Body(piece, 2.0f);
    body.AddRelativeForce({0, 0, -100});  // backward: -X
    body.AddRelativeTorque({0, 0, 5});
    s.Frames(2);  // the first physics step falls in the second frame
    // One 0.02 s step of 100 N on 2 kg.
    EXPECT_NEAR(body.Velocity().x, -1.0f, 1e-3f);
    EXPECT_NEAR(body.Velocity().z, 0.0f, 1e-3f);
    EXPECT_GT(std::abs(body.AngularVelocity().x), 0.01f);
    EXPECT_EQ(body.PendingRelativeForce(), glm::vec3(0.0f));
    const glm::vec3 v = body.Velocity();
    s.Seconds(1);
    EXPECT_NEAR(body.Velocity().x, v.x, 1e-3f) << "the force does not stay on";
}

// A prop that breaks above a threshold speed, as a breakable prop does.
TEST(Collisions, ReportTheRelativeSpeedOnBothObjectsOncePerContact) {
    const struct {
        float speed;
        bool breaks;
    } cases[] = {{5.0f, false}, {5.01f, true}};
    for (const auto& c : cases) {
        PhysicsScene s;
        s.physics.SetGravity({0, 0, 0});
        GameObject& prop = s.Box("Prop", {0, 0, 3}, {1, 1, 1});
        auto* propLog = prop.AddComponent<ContactLog>();
        GameObject& car = s.world.CreateObject("TrafficCar");
        car.AddComponent<engine::SphereCollider>();
        auto* carLog = car.AddComponent<ContactLog>();
        s.Body(car).SetVelocity({0, 0, c.speed});
        s.Seconds(2);
        ASSERT_EQ(propLog->speeds.size(), 1u) << c.speed;
        EXPECT_NEAR(propLog->speeds[0], c.speed, 1e-4f);
        EXPECT_EQ(propLog->speeds[0] > 5.0f, c.breaks) << c.speed;
        ASSERT_EQ(carLog->speeds.size(), 1u);
        EXPECT_EQ(s.Contacts(), (Lines{"TrafficCar<-Prop", "Prop<-TrafficCar"}));
    }
}

TEST(Collisions, ResumeAfterTheColliderIsSwitchedBackOn) {
    PhysicsScene s;
    s.Ground();
    GameObject& crate = s.Box("Crate", {0, 1, 0}, {1, 1, 1});
    crate.AddComponent<ContactLog>();
    s.Body(crate);
    s.Seconds(1);
    EXPECT_EQ(s.Contacts(), Lines{"Crate<-Ground"}) << "resting contact counts once";
    auto* box = crate.GetComponent<engine::BoxCollider>();
    box->SetEnabled(false);
    s.Seconds(0.6);
    EXPECT_LT(crate.Position().y, 0.0f) << "without its collider it falls through";
    crate.SetPosition({0, 1, 0});
    box->SetEnabled(true);
    s.Seconds(1);
    EXPECT_EQ(s.Contacts(), (Lines{"Crate<-Ground", "Crate<-Ground"}));
}

struct TriggerScene : PhysicsScene {
    GameObject& gate = Box("Gate", {0, 1, 10}, {6, 4, 1}, true);
    GameObject& car = world.CreateObject("Car");
    GameObject& shell = Box("Shell", {0, 1, 0}, {1, 1, 2}, false, &car);
    TriggerScene() {
        physics.SetGravity({0, 0, 0});
        gate.AddComponent<ContactLog>();
        shell.AddComponent<ContactLog>();
        shell.SetTag("Player");
        Body(car);
    }
};

TEST(Triggers, EntryReachesTheTriggerAndTheColliderOncePerEntry) {
    TriggerScene s;
    s.car.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 10});
    s.Seconds(3);  // through the gate and out the other side
    EXPECT_EQ(s.Contacts(), (Lines{"Gate<-Shell(Player)", "Shell<-Gate(Untagged)"}));
    s.car.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, -10});
    s.Seconds(3);
    EXPECT_EQ(s.Contacts().size(), 4u) << "a second entry is a second call";
}

TEST(Triggers, SwitchingTheTriggerOffAndOnInsideIsANewEntry) {
    TriggerScene s;
    s.car.SetPosition({0, 0, 9});
    s.Seconds(0.5);
    ASSERT_EQ(s.Contacts().size(), 2u);
    s.gate.SetActive(false);
    s.Seconds(0.5);
    s.gate.SetActive(true);
    s.Seconds(0.5);
    EXPECT_EQ(s.Contacts().size(), 4u);
}

// A finish line that stops the car it has just caught, then lets it roll on: the car must not
// enter again, though its drawn place lags a step behind its body's.
TEST(Triggers, StoppingABodyAsItEntersAndLettingItGoIsNoSecondEntry) {
    for (bool interpolate : {false, true}) {
        TriggerScene s;
        auto& body = *s.car.GetComponent<engine::Rigidbody>();
        *static_cast<bool*>(body.Class().FindField("interpolate")->In(&body)) = interpolate;
        body.SetVelocity({0, 0, 10});
        for (int frame = 0; frame < 120 && s.Contacts().empty(); ++frame) s.Frames(1);
        ASSERT_EQ(s.Contacts().size(), 2u) << interpolate;
        body.SetKinematic(true);
        s.Seconds(0.1);
        body.SetKinematic(false);
        body.SetVelocity({0, 0, 2});
        s.Seconds(0.5);
        EXPECT_EQ(s.Contacts().size(), 2u) << interpolate;
    }
}

TEST(Triggers, ObjectsWithoutABodyNeverEnter) {
    PhysicsScene s;
    s.Box("Gate", {0, 0, 0}, {6, 4, 1}, true).AddComponent<ContactLog>();
    s.Box("Sign", {0, 0, 0}, {1, 1, 1}).AddComponent<ContactLog>();
    s.Box("OtherGate", {0, 0, 0}, {1, 1, 1}, true).AddComponent<ContactLog>();
    s.Seconds(1);
    EXPECT_TRUE(s.Contacts().empty());
}

// A trigger that rides on a body meets a triangle mesh where it touches one of its triangles,
// not where it is only inside the triangles' box.
TEST(Triggers, ACarriedTriggerEntersAMeshWhereItTouchesATriangle) {
    PhysicsScene s;
    GameObject& ramp = s.world.CreateObject("Ramp");  // a steep face: y = x, |z| up to 10 - x
    ramp.AddComponent<engine::MeshCollider>()->SetTriangles({{0, 0, -10}, {0, 0, 10}, {10, 10, 0}});
    GameObject& cart = s.world.CreateObject("Cart");
    cart.SetPosition({6, 1, 0});
    s.Body(cart).SetKinematic(true);
    s.Box("Reach", {6, 1, 0}, {1, 1, 1}, true, &cart).AddComponent<ContactLog>();
    s.Seconds(0.2);
    EXPECT_TRUE(s.Contacts().empty()) << "under the face, within its box";
    for (int pass = 1; pass <= 2; ++pass) {
        cart.SetPosition({6, 6, 0});
        s.Seconds(0.2);
        EXPECT_EQ(s.Contacts().size(), size_t(pass)) << "on the face, pass " << pass;
        cart.SetPosition({6, 1, 0});
        s.Seconds(0.2);
    }
    EXPECT_EQ(s.Contacts().front(), "Reach<-Ramp(Untagged)");
}

// A trigger resting on a mesh touches it step after step. When the mesh is given other triangles
// that do not touch it (a steep face above it, within its box), the touch ends, so the first
// triangles coming back are a new entry.
TEST(Triggers, ATriggerOnAMeshGivenOtherTrianglesTouchesOnlyThose) {
    PhysicsScene s;
    const std::vector<glm::vec3> floor = {{0, 0.5f, -10}, {0, 0.5f, 10}, {10, 0.5f, 0}};
    const std::vector<glm::vec3> face = {{0, 0, -10}, {0, 0, 10}, {10, 10, 0}};  // y = x
    auto* mesh = s.world.CreateObject("Mesh").AddComponent<engine::MeshCollider>();
    mesh->SetTriangles(floor);
    GameObject& cart = s.world.CreateObject("Cart");
    cart.SetPosition({6, 1, 0});
    s.Body(cart).SetKinematic(true);
    s.Box("Reach", {6, 1, 0}, {1, 1, 1}, true, &cart).AddComponent<ContactLog>();
    s.Seconds(0.2);
    ASSERT_EQ(s.Contacts().size(), 1u) << "on the floor";
    for (int round = 0; round < 3; ++round) {
        mesh->SetTriangles(face);
        s.Seconds(0.2);
        mesh->SetTriangles(floor);
        s.Seconds(0.2);
    }
    EXPECT_EQ(s.Contacts().size(), 4u) << "each return of the floor";
}

// A reach carried by a kinematic cart, lying on a road mesh, against a wall and in a checkpoint
// volume, then reached by a car: with `detectsScenery` off only the car enters, from either side.
TEST(Triggers, AReachThatDetectsNoSceneryMeetsOnlyBodies) {
    for (bool scenery : {true, false}) {
        PhysicsScene s;
        s.physics.SetGravity({0, 0, 0});
        s.world.CreateObject("Road").AddComponent<engine::MeshCollider>()->SetTriangles(
            {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 0}});
        s.Box("Wall", {1.4f, 1, 0}, {1, 2, 1});
        s.Box("Checkpoint", {0, 1, 0}, {1, 1, 1}, true).AddComponent<ContactLog>();
        GameObject& cart = s.world.CreateObject("Cart");
        s.Body(cart).SetKinematic(true);
        GameObject& reach = s.Box("Reach", {0, 1, 0}, {2, 2, 2}, true, &cart);
        reach.GetComponent<engine::BoxCollider>()->SetDetectsScenery(scenery);
        reach.AddComponent<ContactLog>();
        s.Seconds(0.2);
        const Lines sceneryEntries = {"Reach<-Road(Untagged)", "Reach<-Wall(Untagged)", "Reach<-Checkpoint(Untagged)",
                                      "Checkpoint<-Reach(Untagged)"};
        Lines sorted = s.Contacts();
        std::sort(sorted.begin(), sorted.end());
        Lines expected = scenery ? sceneryEntries : Lines{};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << "scenery " << scenery;
        s.Contacts().clear();
        GameObject& car = s.Box("Car", {0, 1, 8}, {1, 1, 2});
        car.SetTag("Player");
        s.Body(car).SetVelocity({0, 0, -10});
        s.Seconds(1);
        EXPECT_NE(std::find(s.Contacts().begin(), s.Contacts().end(), "Reach<-Car(Player)"), s.Contacts().end())
            << "scenery " << scenery;
    }
}

// A car's reach, on the car's own object and on a child, holds the car's solid box, and each
// holds the other, from the start: none is entered by a part of the car, only by another body.
TEST(Triggers, ATriggerIsNeverEnteredByTheBodyItMovesWith) {
    PhysicsScene s;
    s.physics.SetGravity({0, 0, 0});
    GameObject& police = s.Box("Police", {0, 1, 0}, {2, 1, 4});
    s.Body(police).SetKinematic(true);
    auto* ownReach = police.AddComponent<engine::BoxCollider>();
    ownReach->SetSize({3, 2, 9});
    ownReach->SetTrigger(true);
    police.AddComponent<ContactLog>();
    s.Box("Reach", {0, 1, 0}, {3, 2, 9}, true, &police).AddComponent<ContactLog>();
    s.Seconds(0.5);
    EXPECT_TRUE(s.Contacts().empty());
    GameObject& car = s.Box("Car", {0, 1, 12}, {1, 1, 2});
    car.SetTag("Player");
    s.Body(car).SetVelocity({0, 0, -10});
    s.Seconds(0.75);  // into both reaches, short of the police car's box
    Lines sorted = s.Contacts();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (Lines{"Police<-Car(Player)", "Reach<-Car(Player)"}));
}

TEST(Triggers, DestroyingAnObjectFromItsEntryCallIsSafe) {
    class Vanish : public engine::Component {
    public:
        static void Describe(engine::ClassInfo<Vanish>&) {}
        void OnTriggerEnter(GameObject& other) override { GetWorld().DestroyImmediately(other); }
    };
    engine::Registry registry;
    engine::RegisterEngineComponents(registry);
    registry.Register<Vanish>("Vanish");
    engine::Input input;
    engine::World world(registry);
    engine::PhysicsWorld physics(world);
    world.Provide(physics);
    world.Provide(input);
    GameObject& pickup = world.CreateObject("Pickup");
    pickup.AddComponent<engine::SphereCollider>()->SetTrigger(true);
    pickup.AddComponent<Vanish>();
    for (int i = 0; i < 3; ++i) {
        GameObject& crate = world.CreateObject("Crate");
        crate.SetPosition({0, 1.0f + i, 0});
        crate.AddComponent<engine::BoxCollider>();
        crate.AddComponent<engine::Rigidbody>();
    }
    for (int i = 0; i < 120; ++i) world.Step();
    EXPECT_EQ(world.Find("Crate"), nullptr);
    EXPECT_EQ(physics.BodyCount(), 0u);
}

TEST(Colliders, CapsulesAndMeshesStandOnTheirShapes) {
    PhysicsScene s;
    GameObject& road = s.world.CreateObject("Road");
    road.SetLocalScale({2, 1, 2});
    road.AddComponent<engine::MeshCollider>()->SetTriangles(
        {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {-10, 0, -10}, {10, 0, 10}, {10, 0, -10}});
    GameObject& walker = s.world.CreateObject("Walker");
    walker.SetPosition({15, 3, 0});  // beyond the unscaled mesh, within the scaled one
    walker.AddComponent<engine::CapsuleCollider>();
    s.Body(walker);
    s.Seconds(2);
    EXPECT_NEAR(walker.Position().y, 1.0f, 0.05f);
    GameObject* hit = s.physics.Raycast({15, 10, 0}, {0, -1, 0}, 20);
    EXPECT_EQ(hit, &walker);
}

TEST(Colliders, AMeshWithoutTrianglesSaysSoAndCollidesWithNothing) {
    PhysicsScene s;
    s.world.CreateObject("Terrain").AddComponent<engine::MeshCollider>();
    s.Frames(2);
    EXPECT_TRUE(s.world.Log().Contains("MeshCollider Terrain: no triangles for mesh ''"));
    EXPECT_EQ(s.physics.Raycast({0, 10, 0}, {0, -1, 0}, 20), nullptr);
}

// Scenery is placed again only when it moved; here it moves with an ancestor and no body.
TEST(Colliders, SceneryMovedByItsParentIsMetWhereItNowStands) {
    PhysicsScene s;
    GameObject& lift = s.world.CreateObject("Lift");
    s.Box("Platform", {0, 0, 0}, {2, 0.2f, 2}, false, &lift);
    s.Frames(2);
    EXPECT_EQ(s.physics.Raycast({0, 5, 0}, {0, -1, 0}, 10), lift.Child(0));
    lift.SetPosition({10, 0, 0});
    lift.SetEulerAngles({0, 45, 0});
    GameObject& ball = s.world.CreateObject("Ball");
    ball.SetPosition({10, 3, 0});
    ball.AddComponent<engine::SphereCollider>();
    s.Body(ball);
    s.Seconds(2);
    EXPECT_EQ(s.physics.Raycast({0, 5, 0}, {0, -1, 0}, 10), nullptr) << "gone from where it was";
    EXPECT_EQ(s.physics.Raycast({10, 5, 0.9f}, {0, -1, 0}, 10), lift.Child(0)) << "turned with its parent";
    EXPECT_NEAR(ball.Position().y, 0.6f, 0.05f) << "landed on it";

    // Moved again after drawing read its place, seen by a ray in the same frame; then moved after
    // its collider was switched off and on.
    GameObject& platform = *lift.Child(0);
    platform.Position();
    lift.SetPosition({-10, 0, 0});
    EXPECT_EQ(s.physics.Raycast({-10, 5, 0}, {0, -1, 0}, 10), &platform);
    auto* box = platform.GetComponent<engine::BoxCollider>();
    box->SetEnabled(false);
    s.Frames(1);
    box->SetEnabled(true);
    s.Frames(1);
    lift.SetPosition({0, 0, 20});
    EXPECT_EQ(s.physics.Raycast({-10, 5, 0}, {0, -1, 0}, 10), nullptr);
    EXPECT_EQ(s.physics.Raycast({0, 5, 20}, {0, -1, 0}, 10), &platform);
}

TEST(Raycasts, FindTheNearestColliderAndHonourTheirOptions) {
    PhysicsScene s;
    GameObject& near = s.Box("Near", {0, 0, 5}, {1, 1, 1}, true);
    GameObject& far = s.Box("Far", {0, 0, 10}, {1, 1, 1});
    GameObject& car = s.world.CreateObject("Car");
    car.SetPosition({0, 0, 15});
    s.Body(car).SetKinematic(true);
    GameObject& door = s.Box("Door", {0, 0, 15}, {1, 1, 1}, false, &car);
    s.Frames(1);
    EXPECT_EQ(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100), &near);
    engine::RaycastOptions solid;
    solid.hitTriggers = false;
    auto hit = s.physics.RaycastClosest({0, 0, 0}, {0, 0, 2}, 100, solid);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &far);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    solid.ignore = &far;
    EXPECT_EQ(s.physics.RaycastClosest({0, 0, 0}, {0, 0, 1}, 100, solid)->object, &door)
        << "a body's part";
    solid.staticOnly = true;
    EXPECT_FALSE(s.physics.RaycastClosest({0, 0, 0}, {0, 0, 1}, 100, solid));
    EXPECT_EQ(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, 4), nullptr) << "beyond reach";
}

TEST(Taps, ReachTheColliderUnderThePointerThroughTheMainCamera) {
    PhysicsScene s;
    GameObject& eye = s.world.CreateObject("Eye");
    eye.SetTag("MainCamera");
    auto* camera = eye.AddComponent<engine::Camera>();
    GameObject& drum = s.Box("Drum", {0, 0, 10}, {2, 2, 2});
    drum.AddComponent<ContactLog>();
    s.Frames(1);
    const glm::vec2 screen(800, 600);
    EXPECT_EQ(engine::TapAt(s.world, {400, 300}, screen), &drum);
    EXPECT_EQ(engine::TapAt(s.world, {10, 10}, screen), nullptr);
    // At 60 degrees the edge of the picture is tan(30°) across per unit ahead.
    const auto edge = engine::ScreenRay(*camera, {400, 0}, screen);
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->direction.y / edge->direction.z, std::tan(glm::radians(30.0f)), 1e-4f);
    // Upright, the picture is a 4:3 band across the middle: its centre still looks ahead, and
    // the bars above and below it show nothing to tap.
    const glm::vec2 portrait(600, 1000);
    EXPECT_EQ(engine::TapAt(s.world, {300, 500}, portrait), &drum);
    EXPECT_FALSE(engine::ScreenRay(*camera, {300, 100}, portrait)) << "on the bar";
    const auto top = engine::ScreenRay(*camera, {300, 275}, portrait);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->direction.y / top->direction.z, std::tan(glm::radians(30.0f)), 1e-4f);
    camera->SetViewport({0.5f, 0, 0.5f, 1});
    EXPECT_FALSE(engine::ScreenRay(*camera, {100, 300}, screen)) << "outside its viewport";
}

TEST(Interpolation, MovesTheObjectEveryFrameThoughStepsAreFewer) {
    for (bool interpolate : {false, true}) {
        PhysicsScene s;
        s.physics.SetGravity({0, 0, 0});
        GameObject& puck = s.world.CreateObject("Puck");
        puck.AddComponent<engine::SphereCollider>();
        auto& body = s.Body(puck);
        *static_cast<bool*>(body.Class().FindField("interpolate")->In(&body)) = interpolate;
        body.SetVelocity({0, 0, 6});
        s.Frames(2);
        int still = 0;
        for (int i = 0; i < 60; ++i) {
            const float z = puck.Position().z;
            s.Frames(1);
            if (puck.Position().z - z < 1e-4f) ++still;
        }
        // 50 steps of 0.02 s fall in 60 frames of 1/60 s.
        EXPECT_EQ(still, interpolate ? 0 : 10) << interpolate;
        EXPECT_NEAR(body.Velocity().z, 6.0f, 1e-4f);
    }
}

}  // namespace
