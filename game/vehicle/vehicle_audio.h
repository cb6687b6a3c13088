#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/class_info.h"
#include "engine/physics/vehicle_controller.h"

namespace game {

// The sounds of a vehicle the player hears: an engine whose note and loudness follow the speed
// and the throttle, tyres that squeal while they slide, knocks as loud as the hit, and a horn.
// It sits beside the vehicle's controller and makes its own sound sources.
class VehicleAudio : public engine::Component {
public:
    static void Describe(engine::ClassInfo<VehicleAudio>& c);

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnCollision(const engine::Collision& collision) override;

    void Horn();

    // The engine's note and loudness for a speed share (0 standing, 1 at top speed) and a
    // throttle (0 to 1).
    float EnginePitch(float pace, float throttle) const;
    float EngineVolume(float pace, float throttle) const;

    engine::Asset<engine::AssetKind::SoundClip> engineClip{"engine"};
    engine::Asset<engine::AssetKind::SoundClip> skidClip{"skid"};
    engine::Asset<engine::AssetKind::SoundClip> hitClip{"hit"};
    engine::Asset<engine::AssetKind::SoundClip> hornClip{"horn"};
    float idlePitch = 0.6f;
    float topPitch = 1.8f;
    float idleVolume = 0.35f;
    float fullVolume = 0.9f;
    float hornAxisThreshold = 0.5f;
    // Relative speeds, in metres per second, of the softest knock heard and of a full crash.
    float softestHit = 1.5f;
    float hardestHit = 12.0f;

private:
    engine::AudioSource* Make(const engine::AssetName& clip, bool loop);
    void Keep(engine::AudioSource* source, bool sounding, float volume, float pitch);

    engine::Ref<engine::VehicleController> vehicle_;
    engine::Ref<engine::AudioSource> engine_, skid_, hit_, horn_;
    float shownPitch_ = 0, shownVolume_ = 0;
    float lastHitAt_ = -1.0f;
    bool hornHeld_ = false;
};

}  // namespace game
