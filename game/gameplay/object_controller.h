#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/class_info.h"
#include "game/gameplay/objects_hander.h"

namespace game {

// One collectable. The player's arrival ticks, opens the next collectable (or, on the last one,
// reports the level won), counts it and removes it, all at once.
class ObjectController : public engine::Component {
public:
    static void Describe(engine::ClassInfo<ObjectController>& c);

    void OnFirstFrame() override;
    void OnTriggerEnter(engine::GameObject& other) override;

    engine::ObjectRef NextObject;
    engine::ObjectRef TruckGamePlayHandler;
    bool isFinalObj = false;
    engine::Ref<ObjectsHander> objHandler;
    engine::Ref<engine::AudioSource> Tick;
};

}  // namespace game
