#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/class_info.h"
#include "game/gameplay/check_point_hander.h"
#include "game/gameplay/timer.h"

namespace game {

// One checkpoint. The player's arrival ticks, hides it and, a moment later, opens the next one,
// counts it and restarts the countdown; the last one reports the level won. In level 3 the
// arrival plays a scripted sequence of screens instead.
class CheckPointController : public engine::Component {
public:
    static void Describe(engine::ClassInfo<CheckPointController>& c);

    void OnFirstFrame() override;
    void OnTriggerEnter(engine::GameObject& other) override;

    void Reset();
    void showJanta();
    void PausedClick();

    engine::ObjectRef NextCheckPoint;
    float NextCPTime = 0;  // sixtieths of a second
    bool isFinal = false;
    engine::Ref<CheckPointHander> CPH;
    engine::ObjectRef gameplay;
    engine::Ref<Timer> ChTimer;
    engine::ObjectRef RealsePerSonScreen;
    engine::ObjectRef PausedScreen;
    engine::ObjectRef Janta;
    engine::Ref<engine::AudioSource> Tick;
};

}  // namespace game
