#pragma once

#include <cstdint>

#include "engine/core/type_desc.h"

namespace engine {
class AudioSource;
class GameObject;
class World;
}  // namespace engine

namespace game {

// Helpers many screens share; a static class, never on an object.
class GameConstants {
public:
    // The class-wide values, one set per world: `world.Shared<GameConstants::Statics>()`.
    struct Statics {
        int32_t ExcavatorNo = 0;
        float LevelTime = 0.0f;
        int32_t LevelNo = 0;
        int32_t LevelLockFrom = 1;
    };

    // A silent, non-looping source with linear roll-off on `target`, holding `clip`; null only
    // when the world does not know the AudioSource class.
    static engine::AudioSource* CreateAudioSource(const engine::AssetName& clip,
                                                  engine::GameObject& target);
    static void ResetAll(engine::World& world);

    GameConstants() = delete;
};

}  // namespace game
