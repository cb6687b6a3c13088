#pragma once

#include <cstdint>
#include <string>

#include "engine/core/class_info.h"
#include "engine/ui/label.h"

namespace game {

// The label text of a countdown value in sixtieths of a second. The value is read as seconds of
// a clock (rounded to the millisecond, whole days dropped), so its hours, minutes and seconds
// fields show whole minutes, whole seconds and sixtieths: 3593 gives "00:59:53", or "00:59"
// without the third field. A negative value has every non-zero field negative ("00:00:-05").
std::string FormatCountdown(float currentTime, bool checkPointFormat);

// The countdown of checkpoint levels. It ticks `Interval` sixtieths off every `Interval`/60
// seconds of game time, shows what remains every frame, warns for five seconds when about eleven
// seconds remain, and tells `gController` "TimesUp" when nothing remains.
class Timer : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Timer>& c);

    void OnFirstFrame() override;
    void OnFrame() override;

    void StartTimer(float startValue);
    void StopTimer();
    void PauseTimer();
    void ResumeTimer();
    void ResetTimer();
    void TimerTickMS();
    void TimeOver();
    std::string GetTImeValueFormated();
    void InitHuury();
    void HideHurry();

    float MaxTime = 0;
    float CurrentTime = 0;  // sixtieths of a second
    float CurrentTimeSeconds = 0;
    float Interval = 7;  // sixtieths of a second per tick; fixed, not authored
    std::string formatedTime;
    engine::Ref<engine::Label> TimerText;
    engine::ObjectRef gController;
    engine::ObjectRef HurryText;
    bool isHurry = false;
    bool isRunning = false;
    bool isCheckPointFormat = false;

private:
    void ScheduleTick();
    void ShowHurry(bool shown);

    // The text last formatted and the reading it was formatted for.
    std::string shownText_;
    int64_t shownSeconds_ = 0;
    bool shownCheckPointFormat_ = false;
    bool shown_ = false;
};

}  // namespace game
