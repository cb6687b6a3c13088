/*
 * Drives four sound sources from the vehicle controller's state. OnFirstFrame finds the controller
 * and builds the sources; each frame then turns speed and throttle into a wanted pitch and
 * loudness, eases the shown values toward them and hands them to Keep, which starts or stops the
 * loops. Knocks and the horn are one-shots. A sound whose clip is unset has no source and is
 * skipped.
 */
#include "game/vehicle/vehicle_audio.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/core/game_constants.h"
#include "game/vehicle/angles.h"

namespace game {

namespace {

// How fast the heard note and loudness follow the engine, per second: quick enough to feel the
// throttle, slow enough that a bump does not warble.
constexpr float kFollowRate = 8.0f;
// Below this time scale the game is paused or frozen behind a panel, and the engine falls silent.
constexpr float kSilentTimeScale = 0.05f;
// Seconds between two knocks, so that a burst of contacts does not stack sounds.
constexpr float kHitCooldown = 0.15f;

}  // namespace

void VehicleAudio::Describe(engine::ClassInfo<VehicleAudio>& c) {
    c.Field("engineClip", &VehicleAudio::engineClip)
        .Field("skidClip", &VehicleAudio::skidClip)
        .Field("hitClip", &VehicleAudio::hitClip)
        .Field("hornClip", &VehicleAudio::hornClip)
        .Field("idlePitch", &VehicleAudio::idlePitch)
        .Field("topPitch", &VehicleAudio::topPitch)
        .Field("idleVolume", &VehicleAudio::idleVolume)
        .Field("fullVolume", &VehicleAudio::fullVolume)
        .Field("hornAxisThreshold", &VehicleAudio::hornAxisThreshold)
        .Field("softestHit", &VehicleAudio::softestHit)
        .Field("hardestHit", &VehicleAudio::hardestHit)
        .Operation("Horn", &VehicleAudio::Horn);
}

engine::AudioSource* VehicleAudio::Make(const engine::AssetName& clip, bool loop) {
    if (!clip.IsSet()) return nullptr;
    engine::AudioSource* source = GameConstants::CreateAudioSource(clip, Owner());
    if (source) source->SetLoop(loop);
    return source;
}

void VehicleAudio::OnFirstFrame() {
    vehicle_ = engine::MakeRef(Owner().GetComponent<engine::VehicleController>());
    engine_ = engine::MakeRef(Make(engineClip, true));
    skid_ = engine::MakeRef(Make(skidClip, true));
    hit_ = engine::MakeRef(Make(hitClip, false));
    horn_ = engine::MakeRef(Make(hornClip, false));
    // Starting from idle keeps the engine from sweeping up from zero on its first frames.
    shownPitch_ = idlePitch;
    shownVolume_ = idleVolume;
}

float VehicleAudio::EnginePitch(float pace, float throttle) const {
    // Under load the note rises a little ahead of the speed, as an engine revs before it pulls.
    return idlePitch + (topPitch - idlePitch) * Clamp01(0.85f * pace + 0.15f * throttle);
}

// Loudness leans on the throttle where pitch leans on speed: with the defaults, full throttle at
// rest gives 0.35 + 0.55 * 0.6 = 0.68.
float VehicleAudio::EngineVolume(float pace, float throttle) const {
    return idleVolume + (fullVolume - idleVolume) * Clamp01(0.4f * pace + 0.6f * throttle);
}

// Fit to be called each frame: Play and Stop run only on a change, so a loop already sounding is
// not restarted.
void VehicleAudio::Keep(engine::AudioSource* source, bool sounding, float volume, float pitch) {
    if (!source) return;
    source->SetVolume(volume);
    source->SetPitch(pitch);
    if (sounding && !source->IsPlaying()) source->Play();
    if (!sounding && source->IsPlaying()) source->Stop();
}

void VehicleAudio::OnFrame() {
    if (!vehicle_) return;
    const engine::VehicleController& vehicle = *vehicle_;
    const bool running = Time().TimeScale() >= kSilentTimeScale;
    // The floor of 1 km/h prevents a division by zero when the top speed is 0.
    const float top = std::max(vehicle.MaxSpeedKmh(), 1.0f);
    const float pace = Clamp01(vehicle.SpeedKmh() / top);
    const float throttle = Clamp01(std::abs(vehicle.Throttle()));
    // Unscaled time keeps the easing at its pace in slow motion, and the clamp stops a long frame
    // from overshooting. A 0.02 second frame closes 16 percent of the gap.
    const float follow = Clamp01(kFollowRate * Time().UnscaledDeltaTime());
    shownPitch_ += (EnginePitch(pace, throttle) - shownPitch_) * follow;
    shownVolume_ += (EngineVolume(pace, throttle) - shownVolume_) * follow;
    Keep(engine_.Get(), running, shownVolume_, shownPitch_);

    const float slip = vehicle.Slip();
    // The slip is also the loudness; up to 0.05 the tyres stay silent.
    Keep(skid_.Get(), running && slip > 0.05f, slip, 0.9f + 0.2f * pace);

    const engine::Input* input = GetWorld().Service<engine::Input>();
    const bool held = input && input->Axis("Horn") > hornAxisThreshold;
    // Only the change from released to held counts, so holding the axis sounds the horn once.
    if (held && !hornHeld_) Horn();
    hornHeld_ = held;
}

// Stops just the two loops; when OnFrame next runs, Keep starts them again if they should sound.
void VehicleAudio::OnDisable() {
    for (engine::AudioSource* source : {engine_.Get(), skid_.Get()})
        if (source) source->Stop();
}

void VehicleAudio::OnCollision(const engine::Collision& collision) {
    const float speed = glm::length(collision.relativeVelocity);
    const float now = Time().TimeSinceStart();
    // A negative lastHitAt_ means no knock yet, so the first is not held back by the cooldown. A
    // rejected hit does not extend it.
    if (!hit_ || speed < softestHit || (lastHitAt_ >= 0 && now - lastHitAt_ < kHitCooldown)) return;
    lastHitAt_ = now;
    // With the defaults, a hit at 6.75 m/s gives a share of 0.5, volume 0.625 and pitch 0.975.
    const float share = Clamp01((speed - softestHit) / std::max(hardestHit - softestHit, 0.01f));
    hit_->SetVolume(0.25f + 0.75f * share);
    // Hard knocks sound deeper.
    hit_->SetPitch(1.15f - 0.35f * share);
    hit_->PlayOneShot();
}

void VehicleAudio::Horn() {
    if (horn_) horn_->PlayOneShot();
}

}  // namespace game
