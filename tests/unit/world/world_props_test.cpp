/*
 * Runs breakable crates, a timed spawner and a timed remover through real world steps and checks
 * what is left in the world. PropScene supplies physics without gravity, and tests that need a
 * fall switch it on themselves. Crate builds the shared prop, whose pieces can be looked up once a
 * frame has run; it is then broken by a collision or by calling Crushing directly. Times are
 * counted in frames of 1/60 s, so 60 frames stand for one second throughout.
 */
#include <gtest/gtest.h>

#include "../physics/physics_scene.h"
#include "engine/physics/piece_generator.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/props/destroy_after.h"
#include "game/world/props/destruction.h"
#include "game/world/props/instantiate_box.h"
#include "tests/unit/support/game_registry.h"

namespace {

using engine::GameObject;

using testsupport::GameRegistry;

// A weightless world with the physics, as the props' tests need no ground.
struct PropScene {
    engine::Input input;
    engine::World world{GameRegistry()};
    // Built from the world, so it has to be declared after it.
    engine::PhysicsWorld physics{world};
    engine::MeshLibrary meshes;
    PropScene() {
        world.Provide(physics);
        world.Provide(meshes);
        world.Provide(input);
        physics.SetGravity({0, 0, 0});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }
    int CountNamed(const std::string& name) {
        int count = 0;
        // Matches the whole name, so a copy counts only because it keeps the name of its source.
        // The spawner test relies on that.
        world.ForEachObject([&](GameObject& o) { count += o.Name() == name; });
        return count;
    }
};

// A crate cut into eight pieces, and a traffic car thrown at it.
GameObject& Crate(PropScene& s) {
    GameObject& crate = s.world.CreateObject("Crate");
    crate.SetPosition({0, 0, 5});
    crate.AddComponent<engine::MeshRenderer>()->SetMesh("box");
    crate.AddComponent<engine::BoxCollider>();
    crate.AddComponent<engine::Rigidbody>()->SetMass(30);
    crate.AddComponent<engine::PieceGenerator>();
    crate.AddComponent<game::destruction>();
    return crate;
}

TEST(BreakableProp, TrafficBreaksItOnlyAboveFiveMetresASecond) {
    // The two speeds bracket the limit: exactly 5 m/s must leave the crate whole, and slightly
    // more must break it.
    for (float speed : {5.0f, 5.01f}) {
        PropScene s;
        GameObject& crate = Crate(s);
        GameObject& car = s.world.CreateObject("Traffic");
        car.SetTag("TrafficCar");
        car.AddComponent<engine::BoxCollider>();
        car.AddComponent<engine::Rigidbody>()->SetMass(400);
        s.Frames(1);
        // Set after the first frame, when the crate's pieces are ready. Without gravity the car
        // keeps this speed, and 60 frames take it the 5 m to the crate's centre, so the boxes meet
        // before then.
        car.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, speed});
        s.Frames(60);
        // A broken crate stays in the world with its renderer off, so the renderer and not the
        // object's existence tells whether it broke.
        const bool broken = !crate.GetComponent<engine::MeshRenderer>()->IsEnabled();
        EXPECT_EQ(broken, speed > 5.0f) << speed;
        GameObject* piece = crate.FindChild("Piece 1");
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->ActiveSelf(), broken) << speed;
        if (!broken) continue;
        EXPECT_FALSE(crate.GetComponent<engine::BoxCollider>()->IsEnabled())
            << "it cannot break twice";
        EXPECT_TRUE(crate.GetComponent<engine::Rigidbody>()->IsKinematic());
        EXPECT_GT(piece->GetComponent<engine::Rigidbody>()->Velocity().z, 0.5f)
            << "flung along the hit";
        // The break came somewhere within the previous second, so after 14 more the crate is
        // between 14 and 15 s past it and must still exist. Two further seconds put it beyond 15 s
        // wherever in that second it broke.
        s.Frames(60 * 14);
        EXPECT_EQ(s.CountNamed("Crate"), 1);
        s.Frames(60 * 2);
        EXPECT_EQ(s.CountNamed("Crate"), 0) << "gone 15 s after breaking, pieces and all";
        EXPECT_EQ(s.CountNamed("Piece 1"), 0);
    }
}

TEST(BreakableProp, PiecesShareThePushButSpinEachTheirOwnWay) {
    PropScene s;
    GameObject& crate = Crate(s);
    s.Frames(1);
    // No frame follows this call, so the forces are still pending on the pieces and can be read
    // before a physics step uses them.
    crate.GetComponent<game::destruction>()->Crushing();
    std::vector<glm::vec3> torques;
    for (GameObject* piece : crate.Children()) {
        auto* body = piece->GetComponent<engine::Rigidbody>();
        EXPECT_EQ(body->PendingRelativeForce(), glm::vec3(0, 0, -200));
        const glm::vec3 t = body->PendingRelativeTorque();
        EXPECT_LE(std::abs(t.x), 100.0f);
        EXPECT_LE(std::abs(t.z), 100.0f);
        // Compares the torque with those of all earlier pieces, so a single value shared by two of
        // them fails.
        for (const glm::vec3& other : torques) EXPECT_NE(t, other);
        torques.push_back(t);
    }
    // Also guards the loop above, which would pass without checking anything if the crate had no
    // pieces.
    EXPECT_EQ(torques.size(), 8u);
}

// Debris must not stay awake: each awake piece is tested against the ground every step.
TEST(BreakableProp, PiecesOfACrateSmashedOnTheGroundComeToRestAsleepSoon) {
    PropScene s;
    s.physics.SetGravity({0, -9.81f, 0});
    GameObject& ground = s.world.CreateObject("Ground");
    // The slab is 1 thick and centred at -0.5, so its top lies at y = 0, the level the pieces are
    // compared with at the end.
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
    GameObject& crate = Crate(s);
    crate.SetPosition({0, 6, 0});
    int framesToBreak = 0;
    // A fall of 6 m takes about 1.1 s, or 66 frames. The limit of 120 leaves room for that and
    // ends the loop if the crate never breaks.
    while (crate.GetComponent<engine::MeshRenderer>()->IsEnabled() && framesToBreak < 120) {
        s.Frames(1);
        ++framesToBreak;
    }
    ASSERT_LT(framesToBreak, 120) << "the fall breaks it";
    s.Frames(60 * 3);
    EXPECT_EQ(s.physics.AwakeBodyCount(), 0u) << "asleep three seconds after the smash";
    for (GameObject* piece : crate.Children()) {
        if (!piece->Name().starts_with("Piece")) continue;
        // A piece whose centre is below the slab's top has sunk into or through it, which being
        // asleep alone would not reveal.
        EXPECT_GT(piece->Position().y, 0.0f) << piece->Name();
    }
}

// A piece that drops through the road (or off the edge of the world) is out of sight, and
// falling on it would cost the physics until the prop goes.
TEST(BreakableProp, PiecesFallenFarBelowTheBreakAreSwitchedOff) {
    PropScene s;
    s.physics.SetGravity({0, -9.81f, 0});
    GameObject& crate = Crate(s);
    s.Frames(1);
    crate.GetComponent<game::destruction>()->Crushing();
    GameObject* piece = crate.FindChild("Piece 1");
    // There is no ground here. One second of free fall is 9.81 / 2 = 4.9 m and two are 19.6 m, so
    // the drop at which a piece is switched off must lie between those.
    s.Frames(60);
    EXPECT_TRUE(piece->ActiveSelf()) << "five metres down";
    s.Frames(60);
    EXPECT_FALSE(piece->ActiveSelf()) << "twenty metres down";
    EXPECT_EQ(s.physics.AwakeBodyCount(), 0u);
    EXPECT_EQ(s.CountNamed("Crate"), 1) << "the prop itself goes at its time";
}

TEST(Spawners, CopyAfterFiveSecondsAndCatchUpAStalledFrameOneCopyAFrame) {
    PropScene s;
    GameObject& box = s.world.CreateObject("Box");
    GameObject& spawner = s.world.CreateObject("Spawner");
    spawner.AddComponent<game::InstantiateBox>()->Box = box.Ref();
    // Steps whole frames up to the given time. The small margin keeps rounding in the summed clock
    // from adding one frame too many, which would break the checks made exactly at a due time.
    auto advanceTo = [&](double seconds) {
        while (s.world.Time().TimeSinceStart() < seconds - 1e-9) s.Frames(1);
    };
    // The clock starts with the scene's first frame, 1/60 s in.
    advanceTo(5.0 + 1.0 / 60);
    // The original is counted too, so one means that no copy has been made. A copy needs the clock
    // to be past its due time, not just at it.
    EXPECT_EQ(s.CountNamed("Box"), 1) << "not when exactly due";
    s.Frames(1);
    EXPECT_EQ(s.CountNamed("Box"), 2);
    advanceTo(10.0 + 1.0 / 60);
    EXPECT_EQ(s.CountNamed("Box"), 2);
    s.Frames(1);
    EXPECT_EQ(s.CountNamed("Box"), 3);
    advanceTo(14.5);
    // One frame of six seconds of game time, from 14.5 to 20.5: two copies are due.
    s.world.Time().SetTimeScale(360.0f);
    s.Frames(1);
    s.world.Time().SetTimeScale(1.0f);
    EXPECT_NEAR(s.world.Time().TimeSinceStart(), 20.5, 0.05);
    // The copies due shortly after 15 s and 20 s are both late by now, but one frame makes only
    // one. The next frame brings the second, and the one after that adds nothing.
    EXPECT_EQ(s.CountNamed("Box"), 4);
    s.Frames(1);
    EXPECT_EQ(s.CountNamed("Box"), 5);
    s.Frames(1);
    EXPECT_EQ(s.CountNamed("Box"), 5);
}

TEST(DestroyAfter, RemovesItsObjectOnceTheFrameTimeAddsUp) {
    PropScene s;
    GameObject& shell = s.world.CreateObject("Shell");
    auto* timer = shell.AddComponent<game::destroyAfter>();
    timer->destroyTime = 0.5f;
    // 29 frames add up to 0.483 s, short of the 0.5 s set. The thirtieth reaches it, and the
    // object must be gone by the end of that same frame.
    s.Frames(29);
    EXPECT_EQ(s.CountNamed("Shell"), 1);
    s.Frames(1);
    EXPECT_EQ(s.CountNamed("Shell"), 0);
}

}  // namespace
