/*
 * Decides which hits break the prop and carries the break out. OnCollision stores the push of a
 * hard hit in `impact_` and calls Crushing, which hides the whole prop, sends the pieces flying
 * and starts the timed removal and the sweep for fallen pieces. A player's touch takes its own
 * path, which can also start levelfailed. Crushing is an operation too, so a break can come
 * without a hit.
 */
#include "game/world/props/destruction.h"

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/piece_generator.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/gameplay/target_helpers.h"
#include "game/world/world_messages.h"

namespace game {

namespace {

// `Health` is compared with this value and is not counted down by hits.
constexpr int32_t kFailsOnTouch = 1;
constexpr float kFailureTimeScale = 0.14f;
// Of the hitter's speed, how much its pieces carry away with them.
constexpr float kImpactShare = 0.5f;
// How far below the break a piece is surely lost, and how often that is looked at.
constexpr float kFallenDepth = 10.0f;
constexpr float kFallenCheckSeconds = 0.25f;

}  // namespace

void destruction::Describe(engine::ClassInfo<destruction>& c) {
    using D = destruction;
    c.Field("Chunks", &D::Chunks)
        .Field("HidingObjs", &D::HidingObjs)
        .Field("Health", &D::Health)
        .Field("ExplosionForce", &D::ExplosionForce)
        .Field("ChunksRotation", &D::ChunksRotation)
        .Field("strength", &D::strength)
        .Field("BreakByClick", &D::BreakByClick)
        .Field("DestroyAftertime", &D::DestroyAftertime)
        .Field("time", &D::time)
        .Field("FX", &D::FX)
        .Field("blackout", &D::blackout)
        .Field("AutoDestroy", &D::AutoDestroy)
        .Field("AutoDestTime", &D::AutoDestTime)
        .Operation("Crushing", &D::Crushing)
        .Operation("DestructObject", &D::DestructObject)
        .Operation("levelfailed", &D::levelfailed);
}

void destruction::OnFirstFrame() {
    // A random pitch keeps several props from sounding alike when they break.
    if (auto* sound = Owner().GetComponent<engine::AudioSource>())
        sound->SetPitch(Rng().Range(0.7f, 1.1f));
    for (const engine::ObjectRef& shown : HidingObjs) SetActiveIfSet(shown, true);
    // Pieces listed by hand take precedence; the generator is asked only when there are none.
    if (Chunks.empty())
        if (auto* generator = Owner().GetComponent<engine::PieceGenerator>())
            Chunks = generator->Pieces();
}

void destruction::OnCollision(const engine::Collision& collision) {
    if (!collision.other) return;
    // This branch returns before the speed test, so the player's speed plays no part.
    if (collision.other->CompareTag("Player")) {
        Log().Write("destruction " + Owner().Name() + ": touched by the player");
        if (Health == kFailsOnTouch) {
            Crushing();
            StartSequence(levelfailed());
        }
        return;
    }
    // With the default `strength` of 5, a relative velocity of 8 breaks the prop and gives its
    // pieces a speed of 4 in the opposite direction.
    if (glm::length(collision.relativeVelocity) > strength) {
        impact_ = -collision.relativeVelocity * kImpactShare;
        Crushing();
    }
}

void destruction::OnTap() {
    BreakByClick = false;
}

void destruction::Crushing() {
    engine::GameObject& prop = Owner();
    for (const engine::ObjectRef& shown : HidingObjs) SetActiveIfSet(shown, false);
    SetActiveIfSet(FX, true);
    if (auto* sound = prop.GetComponent<engine::AudioSource>()) sound->Play();
    if (auto* look = prop.GetComponent<engine::MeshRenderer>()) look->SetEnabled(false);
    for (engine::Collider* collider : prop.GetComponents<engine::Collider>())
        collider->SetEnabled(false);
    // With its colliders off the body would fall through the ground; being kinematic holds it in
    // place.
    if (auto* body = prop.GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    for (const engine::ObjectRef& chunk : Chunks) {
        if (!chunk) continue;
        chunk->SetActive(true);
        auto* body = chunk->GetComponent<engine::Rigidbody>();
        // A piece without a body still appears, but nothing flings it.
        if (!body) continue;
        body->AddRelativeForce({0.0f, 0.0f, -ExplosionForce});
        const float r1 = Rng().Range(-5.0f, 5.0f);
        const float r2 = Rng().Range(-5.0f, 5.0f);
        body->AddRelativeTorque({-ChunksRotation * r2, 0.0f, -ChunksRotation * r1});
        // `impact_` is zero when no hit caused the break, and the pieces then move by the
        // explosion force alone.
        if (impact_ != glm::vec3(0.0f)) body->SetVelocity(impact_);
    }
    if (DestroyAftertime) CallLater("DestructObject", time);
    // The sweep measures its depth from this height, so it is stored before the sequence starts.
    brokeAtHeight_ = prop.Position().y;
    StartSequence(DropFallenChunks());
}

engine::Sequence destruction::DropFallenChunks() {
    // Ends once no active piece is left above the limit. For a prop that broke at height 3, pieces
    // below -7 are switched off.
    for (bool anyLeft = true; anyLeft;) {
        co_await engine::Wait(kFallenCheckSeconds);
        anyLeft = false;
        for (const engine::ObjectRef& chunk : Chunks) {
            if (!chunk || !chunk->ActiveSelf()) continue;
            if (chunk->Position().y < brokeAtHeight_ - kFallenDepth)
                chunk->SetActive(false);
            else
                anyLeft = true;
        }
    }
}

void destruction::DestructObject() {
    GetWorld().Destroy(Owner());
}

// Slow motion and the blackout come first, so the break is seen before the game over is sent.
engine::Sequence destruction::levelfailed() {
    SetActiveIfSet(blackout, true);
    GetWorld().Time().SetTimeScale(kFailureTimeScale);
    co_await engine::Wait(0.2f);
    SendGameOverToGameplayTag(GetWorld(), "Explosion");
}

}  // namespace game
