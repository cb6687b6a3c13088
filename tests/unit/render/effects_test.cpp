/*
 * These tests run particle emitters, the walk animation and the walking character in a small
 * physics scene, stepped by seconds or by frames. Components are set up through their registered
 * fields while their object is inactive, then activated, so that they wake with the values under
 * test. The expected numbers follow from rates, lifetimes, speeds and sizes, with tolerances for
 * the simulation moving in whole steps.
 */
#include <gtest/gtest.h>

#include "../physics/physics_scene.h"
#include "engine/physics/character_walker.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/walk_animator.h"

namespace {

using engine::GameObject;
using engine::ParticleEmitter;
using test::PhysicsScene;

// Sets a described field by its scene name, as a scene file would.
template <class T>
void Set(engine::Component& c, const char* name, T value) {
    // The value is written through an untyped pointer, so T must be exactly the field's type: 40
    // for an int field, 40.0f for a float one. A failed ASSERT leaves this helper but not the test
    // that called it.
    const engine::FieldInfo* field = c.Class().FindField(name);
    ASSERT_NE(field, nullptr) << name;
    *static_cast<T*>(field->In(static_cast<void*>(&c))) = value;
}

// An emitter whose fields `configure` sets before it wakes.
template <class F>
ParticleEmitter& Emitter(PhysicsScene& s, F configure) {
    GameObject& o = s.world.CreateObject("Emitter");
    o.SetActive(false);
    auto* emitter = o.AddComponent<ParticleEmitter>();
    configure(*emitter);
    o.SetActive(true);
    // The world owns the emitter, so the reference is good for as long as the scene and the object
    // exist.
    return *emitter;
}

TEST(ParticleEmitter, EmitsAtItsRateAndLetsParticlesDieAtTheEndOfTheirLife) {
    PhysicsScene s;
    ParticleEmitter& e = Emitter(s, [](ParticleEmitter& p) {
        Set(p, "rate", 30.0f);
        Set(p, "lifetime", glm::vec2(0.5f, 0.5f));
    });
    s.Seconds(0.25);
    // 30 a second for a quarter of a second is 7.5, and particles come whole, so 7 or 8 both pass.
    EXPECT_NEAR(static_cast<float>(e.Particles().size()), 7.5f, 1.0f);
    s.Seconds(2);
    EXPECT_NEAR(static_cast<float>(e.Particles().size()), 15.0f, 1.0f)
        << "30 a second living half a second";
    e.Stop();
    // Slightly longer than the half-second lifetime, so even a particle emitted just before the
    // stop is gone.
    s.Seconds(0.6);
    EXPECT_TRUE(e.Particles().empty());
}

TEST(ParticleEmitter, BurstsOnEnableAndOnHardContactsOnlyUpToItsCap) {
    PhysicsScene s;
    ParticleEmitter& e = Emitter(s, [](ParticleEmitter& p) {
        Set(p, "rate", 0.0f);
        Set(p, "burst", 40);
        Set(p, "burstOnContact", 10);
        Set(p, "maxParticles", 45);
        Set(p, "lifetime", glm::vec2(5.0f, 5.0f));
    });
    // No frame has run yet: the burst comes from activating the object.
    EXPECT_EQ(e.Particles().size(), 40u);
    GameObject& other = s.world.CreateObject("Other");
    s.world.NotifyCollision(e.Owner(), {&other, {0, 0, 1.5f}});
    EXPECT_EQ(e.Particles().size(), 40u) << "softer than minContactSpeed";
    s.world.NotifyCollision(e.Owner(), {&other, {0, 0, 3}});
    // The contact asks for 10 more, but 40 + 10 would pass the cap of 45, so 5 are added.
    EXPECT_EQ(e.Particles().size(), 45u);
}

TEST(ParticleEmitter, ParticlesFallGrowAndFadeAndDustFollowsTravel) {
    PhysicsScene s;
    ParticleEmitter& e = Emitter(s, [](ParticleEmitter& p) {
        Set(p, "rate", 0.0f);
        Set(p, "burst", 1);
        // With no starting speed, gravity alone moves the particle.
        Set(p, "speed", glm::vec2(0, 0));
        Set(p, "gravity", 1.0f);
        Set(p, "lifetime", glm::vec2(2, 2));
        Set(p, "size", glm::vec2(0.2f, 1.0f));
        Set(p, "color", glm::vec4(1, 0, 0, 1));
        Set(p, "endColor", glm::vec4(0, 0, 1, 0));
    });
    s.Seconds(1);
    const engine::Particle& p = e.Particles().front();
    // After one second the fall is half of 9.81, about 4.9. The margin covers the error of moving
    // in steps.
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.2f);
    // One second is half of the two-second life, so size is halfway from 0.2 to 1.0 and alpha
    // halfway from 1 to 0.
    EXPECT_NEAR(e.SizeOf(p), 0.6f, 0.02f);
    EXPECT_NEAR(e.ColorOf(p).a, 0.5f, 0.02f);

    ParticleEmitter& dust = Emitter(s, [](ParticleEmitter& p) {
        Set(p, "rate", 0.0f);
        Set(p, "ratePerMetre", 4.0f);
        Set(p, "lifetime", glm::vec2(10, 10));
    });
    s.Frames(1);
    // 60 moves of 0.05 make 3 metres, and at 4 a metre that gives 12 particles. They live 10
    // seconds so that none dies before the count.
    for (int i = 0; i < 60; ++i) {
        dust.Owner().Translate({0, 0, 0.05f});
        s.Frames(1);
    }
    EXPECT_NEAR(static_cast<float>(dust.Particles().size()), 12.0f, 1.0f) << "3 m travelled";
}

TEST(WalkAnimator, SwingsLegsAgainstArmsBySpeedAndSettlesAtAStandstill) {
    PhysicsScene s;
    GameObject& walker = s.world.CreateObject("Walker");
    GameObject& leftLeg = s.world.CreateObject("LeftLeg", &walker);
    GameObject& rightLeg = s.world.CreateObject("RightLeg", &walker);
    GameObject& leftArm = s.world.CreateObject("LeftArm", &walker);
    walker.SetActive(false);
    auto* walk = walker.AddComponent<engine::WalkAnimator>();
    Set(*walk, "leftLeg", leftLeg.Ref());
    Set(*walk, "rightLeg", rightLeg.Ref());
    Set(*walk, "leftArm", leftArm.Ref());
    walker.SetActive(true);
    // Angles may come back as 0 to 360, so 350 is read as -10. Without this, opposite swings would
    // not compare as negatives of each other.
    auto pitch = [](const GameObject& limb) {
        const float x = limb.LocalEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    };

    float widest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        walker.Translate({0, 0, 2.0f / 60});  // walking pace
        s.Frames(1);
        widest = std::max(widest, std::abs(walk->LegSwing()));
        EXPECT_NEAR(pitch(leftLeg), -pitch(rightLeg), 0.01f);
        EXPECT_NEAR(pitch(leftLeg), -pitch(leftArm), 0.01f);
    }
    EXPECT_NEAR(widest, 35.0f, 1.5f);

    // This first run is not measured, as the wide swing from the faster walk needs time to die
    // down before the peak is taken.
    for (int i = 0; i < 120; ++i) {
        walker.Translate({0, 0, 0.5f / 60});  // a quarter of the pace swings less
        s.Frames(1);
    }
    float slow = 0.0f;
    for (int i = 0; i < 120; ++i) {
        walker.Translate({0, 0, 0.5f / 60});
        s.Frames(1);
        slow = std::max(slow, std::abs(walk->LegSwing()));
    }
    // 0.5 against 2 metres a second is a quarter of the speed, so the swing is 35 / 4 = 8.75
    // degrees.
    EXPECT_NEAR(slow, 35.0f / 4, 1.0f);
    s.Seconds(2);
    EXPECT_NEAR(walk->LegSwing(), 0.0f, 0.1f);
}

TEST(CharacterWalker, WalksFromTheAxesOverTheGroundAndStopsAtAWall) {
    PhysicsScene s;
    s.Ground();
    // The step spans z 2 to 4 with its top at 0.2, and the wall's near face is at 8 - 0.25 = 7.75.
    s.Box("Step", {0, 0.1f, 3}, {4, 0.2f, 2});
    s.Box("Wall", {0, 1.5f, 8}, {4, 3, 0.5f});
    GameObject& farmer = s.world.CreateObject("Farmer");
    farmer.AddComponent<engine::CharacterWalker>();
    s.input.SetAxis("Vertical", 1.0f);
    s.Seconds(1.2);
    // This must be on the step, between z 2 and 4, for the height check that follows to mean
    // anything.
    EXPECT_NEAR(farmer.Position().z, 3.0f, 0.1f);
    EXPECT_NEAR(farmer.Position().y, 0.2f, 1e-3f) << "up on the step";
    s.Seconds(5);
    EXPECT_NEAR(farmer.Position().z, 8.0f - 0.25f - 0.35f, 0.05f) << "a radius short of the wall";
    s.input.SetAxis("Vertical", 0.0f);
    s.input.SetAxis("Horizontal", 1.0f);
    s.Seconds(0.75);
    // Pushing the horizontal axis turns the character to face +X, which is yaw 90.
    EXPECT_NEAR(farmer.EulerAngles().y, 90.0f, 1.0f);
}

}  // namespace
