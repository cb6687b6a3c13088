/*
 * Checks the replay text parser from both sides: one test reads a full recording and compares the
 * parsed fields, the other feeds broken texts and compares the error. Both rely on ParseReplay
 * returning a result that tests false on failure, with the reason in its second argument.
 */
#include "app/replay/replay_file.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplayFile, ReadsStartEventsAndHash) {
    std::string error;
    const auto replay = app::ParseReplay(
        "# a comment\nscene GamePlay\nseed 7\nprefs SelectedTask=3 Coins=-5\nframes 600\n"
        "at 10 axis Vertical 1\nat 10 press Panels/Pause/Resume  # same frame, in order\n"
        "at 20 axis Horizontal -0.5\nhash 00ff00ff00ff00ff\n",
        error);
    // Must be an ASSERT: the lines below dereference replay, which holds nothing after a failed
    // parse.
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->scene, "GamePlay");
    EXPECT_EQ(replay->seed, 7u);
    EXPECT_EQ(replay->prefs, (std::vector<std::pair<std::string, int32_t>>{{"SelectedTask", 3}, {"Coins", -5}}));
    EXPECT_EQ(replay->frames, 600);
    ASSERT_EQ(replay->events.size(), 3u);
    // Events sharing frame 10 keep their text order, so the press is at index 1.
    EXPECT_EQ(replay->events[1].kind, app::ReplayFile::Event::Kind::Press);
    EXPECT_EQ(replay->events[1].name, "Panels/Pause/Resume");
    EXPECT_FLOAT_EQ(replay->events[2].value, -0.5f);
    EXPECT_EQ(replay->hash, 0x00ff00ff00ff00ffull);
}

TEST(ReplayFile, RefusesWhatCannotBePlayedBack) {
    struct Case {
        const char* text;
        const char* error;
    };
    // 2147483648 is one above the largest int32_t, and 1e39 exceeds the largest float, about
    // 3.4e38.
    const Case cases[] = {
        {"scene A\n", "the file has no frames line"},
        {"frames 99999999999\n", "line 1: frames takes a whole number from 0 to 10000000"},
        {"frames 10\nat 5 axis Vertical 1\nat 4 axis Vertical 0\n", "line 3: frame 4 comes before the line above it"},
        {"frames 10\nat 5 axis Vertical 1e39\n", "line 2: an axis value is a number, not 1e39"},
        {"frames 10\nprefs Coins=2147483648\n", "line 2: prefs takes KEY=INT with a 32-bit INT"},
        {"frames 10\nat 5 jump\n", "line 2: at FRAME takes axis NAME VALUE or press PATH"},
        {"frames 10\nhash xyz\n", "line 2: hash takes 16 hexadecimal digits"},
        {"frames 10\nrun fast\n", "line 2: unknown line 'run'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(app::ParseReplay(c.text, error)) << c.text;
        // rfind from position 0 matches only at the start, so a message may continue past the
        // expected words.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

}  // namespace
