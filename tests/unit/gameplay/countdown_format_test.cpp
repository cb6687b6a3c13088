#include <gtest/gtest.h>

#include <limits>

#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "game/gameplay/timer.h"
#include "tests/unit/support/game_registry.h"

namespace {

struct FormatCase {
    float value;
    const char* threeFields;
    const char* twoFields;
};

// Values in sixtieths of a second, read as a clock's seconds: the fields are whole minutes,
// whole seconds and sixtieths.
TEST(FormatCountdown, ReadsTheValueAsAClockWithoutDays) {
    const FormatCase cases[] = {
        {3600, "01:00:00", "01:00"},
        {3593, "00:59:53", "00:59"},
        {4500, "01:15:00", "01:15"},
        {0, "00:00:00", "00:00"},
        {-5, "00:00:-05", "00:00"},
        {-3661, "-01:-01:-01", "-01:-01"},
        {86400, "00:00:00", "00:00"},  // a whole day is dropped
        {90061, "01:01:01", "01:01"},
        {59.9994f, "00:00:59", "00:00"},  // rounds to 59.999 s
        {59.9996f, "00:01:00", "00:01"},  // rounds up to the next second
        {-0.0004f, "00:00:00", "00:00"},
        {-0.9996f, "00:00:-01", "00:00"},  // rounds away from zero to -1 s
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::FormatCountdown(c.value, true), c.threeFields) << c.value;
        EXPECT_EQ(game::FormatCountdown(c.value, false), c.twoFields) << c.value;
    }
}

// Beyond the range of a clock span the reading is pinned at its end, never undefined.
TEST(FormatCountdown, OutOfRangeValuesArePinned) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kMax = std::numeric_limits<float>::max();
    EXPECT_EQ(game::FormatCountdown(std::numeric_limits<float>::quiet_NaN(), true), "00:00:00");
    EXPECT_EQ(game::FormatCountdown(kInf, true), game::FormatCountdown(kMax, true));
    EXPECT_EQ(game::FormatCountdown(-kInf, true), game::FormatCountdown(-kMax, true));
    EXPECT_EQ(game::FormatCountdown(kMax, true), game::FormatCountdown(1e12f, true));
}

// The timer formats its text only when the reading it shows changes: the label must still
// follow every change of second and of format, and stay put within a second.
TEST(Timer, TheLabelFollowsTheShownSecondAndTheFormat) {
    engine::World world(testsupport::GameRegistry());
    engine::GameObject& clock = world.CreateObject("Clock");
    auto* label = clock.AddComponent<engine::Label>();
    auto* timer = clock.AddComponent<game::Timer>();
    timer->TimerText = engine::MakeRef(label);
    timer->isCheckPointFormat = true;
    struct Step {
        float value;
        bool checkPointFormat;
        const char* shown;
    };
    const Step steps[] = {
        {3600, true, "01:00:00"},
        {3600.7f, true, "01:00:00"},  // another value within the same second
        {3599.6f, true, "00:59:59"},
        {3593, true, "00:59:53"},
        {3593, false, "00:59"},  // the format alone changes
        {3540, false, "00:59"},
        {3593, true, "00:59:53"},
        {0.4f, true, "00:00:00"},
        {-0.4f, true, "00:00:00"},  // a second toward zero on either side of it
        {-1, true, "00:00:-01"},
    };
    for (const auto& step : steps) {
        timer->CurrentTime = step.value;
        timer->isCheckPointFormat = step.checkPointFormat;
        world.Step();
        EXPECT_EQ(label->Text(), step.shown) << step.value;
        EXPECT_EQ(timer->formatedTime, step.shown) << step.value;
    }
}

}  // namespace
