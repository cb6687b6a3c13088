#include "game/gameplay/timer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/world.h"
#include "game/core/message_names.h"

namespace game {

namespace {

// The range of a clock span in milliseconds; beyond it the reading is pinned, not undefined.
constexpr double kLongestSpanMs = 9.2e14;

// A field as "{0:D2}" writes it: at least two digits, the minus sign in front of them.
std::string TwoDigits(int64_t field) {
    char text[24];
    std::snprintf(text, sizeof text, "%s%02lld", field < 0 ? "-" : "",
                  static_cast<long long>(std::llabs(field)));
    return text;
}

// The whole seconds of the clock a countdown value is read as, signed: all that its text
// depends on.
int64_t CountdownSeconds(float currentTime) {
    double ms = 0.0;
    if (!std::isnan(currentTime)) {
        ms = static_cast<double>(currentTime) * 1000.0;
        ms += ms >= 0.0 ? 0.5 : -0.5;  // nearest millisecond, halves away from zero
        ms = std::fmax(-kLongestSpanMs, std::fmin(kLongestSpanMs, ms));
    }
    // Toward zero, as the divisions into its fields also truncate.
    return static_cast<int64_t>(ms) / 1'000;
}

}  // namespace

std::string FormatCountdown(float currentTime, bool checkPointFormat) {
    const int64_t wholeSeconds = CountdownSeconds(currentTime);
    const int64_t hours = wholeSeconds / 3'600 % 24;
    const int64_t minutes = wholeSeconds / 60 % 60;
    const int64_t seconds = wholeSeconds % 60;
    std::string text = TwoDigits(hours) + ":" + TwoDigits(minutes);
    if (checkPointFormat) text += ":" + TwoDigits(seconds);
    return text;
}

void Timer::Describe(engine::ClassInfo<Timer>& c) {
    c.Field("MaxTime", &Timer::MaxTime)
        .Field("CurrentTime", &Timer::CurrentTime)
        .Field("CurrentTimeSeconds", &Timer::CurrentTimeSeconds)
        .Field("formatedTime", &Timer::formatedTime)
        .Field("TimerText", &Timer::TimerText)
        .Field("gController", &Timer::gController)
        .Field("HurryText", &Timer::HurryText)
        .Field("isHurry", &Timer::isHurry)
        .Field("isRunning", &Timer::isRunning)
        .Field("isCheckPointFormat", &Timer::isCheckPointFormat)
        .Operation("StartTimer", &Timer::StartTimer)
        .Operation("StopTimer", &Timer::StopTimer)
        .Operation("PauseTimer", &Timer::PauseTimer)
        .Operation("ResumeTimer", &Timer::ResumeTimer)
        .Operation("ResetTimer", &Timer::ResetTimer)
        .Operation("TimerTickMS", &Timer::TimerTickMS)
        .Operation("TimeOver", &Timer::TimeOver)
        .Operation("GetTImeValueFormated", &Timer::GetTImeValueFormated)
        .Operation("InitHuury", &Timer::InitHuury)
        .Operation("HideHurry", &Timer::HideHurry);
}

void Timer::OnFirstFrame() {
    ShowHurry(false);
    StopTimer();
    // No warning in the first seconds: a level that starts short of time is not a hurry yet.
    isHurry = true;
    CallLater("InitHuury", 5.0f);
}

void Timer::OnFrame() {
    CurrentTimeSeconds = CurrentTime / 60.0f;
    // Formatting again within the frame would give the same text and leave the warning as it is.
    formatedTime = GetTImeValueFormated();
    if (TimerText) TimerText->SetText(formatedTime);
}

void Timer::StartTimer(float startValue) {
    if (isRunning) CancelCalls("TimerTickMS");
    ScheduleTick();
    isRunning = true;
    CurrentTime = startValue;
    const std::string text = GetTImeValueFormated();
    if (TimerText) TimerText->SetText(text);
}

void Timer::StopTimer() {
    if (!isRunning) return;
    isRunning = false;
    CancelCalls("TimerTickMS");
}

void Timer::PauseTimer() {
    StopTimer();
}

void Timer::ResumeTimer() {
    if (isRunning) return;
    ScheduleTick();
    isRunning = true;
}

void Timer::ResetTimer() {
    CurrentTime = MaxTime;
}

void Timer::TimerTickMS() {
    CurrentTime -= Interval;
    TimeOver();
}

void Timer::TimeOver() {
    if (CurrentTime > 0.0f) return;
    CancelCalls("TimerTickMS");
    engine::GameObject* controller = gController.Get();
    if (controller == nullptr) {
        Log().Write("Timer: time over on " + Owner().Name() +
                    ", but no gController to tell TimesUp");
        return;
    }
    Log().Write("Timer: time over on " + Owner().Name() + ", TimesUp to " + controller->Name());
    controller->SendMessage(messages::kTimesUp);
}

std::string Timer::GetTImeValueFormated() {
    if (CurrentTime > 650.0f && CurrentTime <= 700.0f && !isHurry) {
        isHurry = true;
        ShowHurry(true);
        CallLater("HideHurry", 5.0f);
    } else if (CurrentTime > 700.0f && isHurry) {
        HideHurry();
    }
    // The value changes with every tick, its text only once a second: formatting it every frame
    // was a share of each checkpoint level's frame.
    const int64_t seconds = CountdownSeconds(CurrentTime);
    if (!shown_ || seconds != shownSeconds_ || isCheckPointFormat != shownCheckPointFormat_) {
        shownText_ = FormatCountdown(CurrentTime, isCheckPointFormat);
        shownSeconds_ = seconds;
        shownCheckPointFormat_ = isCheckPointFormat;
        shown_ = true;
    }
    return shownText_;
}

void Timer::InitHuury() {
    isHurry = false;
}

void Timer::HideHurry() {
    ShowHurry(false);
    isHurry = false;
}

void Timer::ScheduleTick() {
    const float period = Interval / 60.0f;
    CallRepeating("TimerTickMS", period, period);
}

void Timer::ShowHurry(bool shown) {
    if (engine::GameObject* hurry = HurryText.Get()) hurry->SetActive(shown);
}

}  // namespace game
