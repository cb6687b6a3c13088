#include <gtest/gtest.h>

#include <limits>

#include "game/gameplay/timer.h"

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

}  // namespace
