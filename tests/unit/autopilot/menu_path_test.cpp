/*
 * Checks the reader of the JSON file that tells the autopilot which buttons lead to a level and
 * what to do inside it. Each test writes a small file, reads it for one flow and looks either at
 * the presses and steps that come out or at the error text. An error must name the place of the
 * fault as a path of keys and list indexes, so that the person editing the file can find it.
 */
#include "app/autopilot/menu_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The name depends on the process alone, so a second call overwrites the first file; callers
// remove it before writing the next. The temporary stream closes at the end of its statement, so
// the text is on disk before the path is returned.
fs::path WriteFile(const std::string& text) {
    const fs::path file = fs::temp_directory_path() / ("autopilot-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << text;
    return file;
}

TEST(MenuPath, UnrollsVehicleRepeatsAndFillsIndexes) {
    std::string error;
    const fs::path file = WriteFile(R"({ "toLevel": [
        { "press": "Menu/Play" },
        { "press": "Cars/Right", "repeat": "vehicle" },
        { "press": "Levels/Level{level}" },
        { "press": "Summary/Car{vehicle}For{level}" } ] })");
    const auto path = app::ReadMenuPath(file, app::MenuPath::Flow::Main, error);
    // Removed before the assertion, because a failed ASSERT leaves the test at once and the file
    // would stay behind.
    fs::remove(file);
    ASSERT_TRUE(path) << error;
    // The file doesn't name a scene, so this is the default.
    EXPECT_EQ(path->levelScene, "GamePlay");
    // Level 7 with vehicle 2: the repeated press appears twice, and both placeholders are filled
    // in.
    EXPECT_EQ(path->PressesFor(7, 2), (std::vector<std::string>{"Menu/Play", "Cars/Right", "Cars/Right",
                                                                "Levels/Level7", "Summary/Car2For7"}));
    // For vehicle 0 the repeated press drops out altogether.
    EXPECT_EQ(path->PressesFor(0, 0), (std::vector<std::string>{"Menu/Play", "Levels/Level0", "Summary/Car0For0"}));
}

TEST(MenuPath, RefusesMalformedFilesNamingTheKey) {
    // Each text is paired with a part of the message it must cause. List positions count from 0,
    // so /toLevel/1/repeat is the second press. The last text is cut off before its closing
    // brackets and has to be reported by line, as there are no keys to name yet.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"([])", "expected an object"},
        {R"({ "toLevel": [] })", "/toLevel: expected a list of presses"},
        {R"({ "toLevel": [ "Menu/Play" ] })", "/toLevel/0: expected"},
        {R"({ "toLevel": [ { "press": "" } ] })", "/toLevel/0: expected"},
        {R"({ "toLevel": [ { "press": "A" }, { "press": "B", "repeat": "level" } ] })", "/toLevel/1/repeat"},
        {R"({ "levelScene": 3, "toLevel": [ { "press": "A" } ] })", "/levelScene"},
        {R"({ "levelSeconds": -1, "toLevel": [ { "press": "A" } ] })", "/levelSeconds"},
        {R"({ "toLevel": [ { "press": "A" } )", "line"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        const fs::path file = WriteFile(text);
        EXPECT_FALSE(app::ReadMenuPath(file, app::MenuPath::Flow::Main, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " gave: " << error;
        // The message must name the file as well as the key.
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        fs::remove(file);
    }
}

TEST(MenuPath, ReadsTheLevelLockPathFromItsOwnSection) {
    std::string error;
    const fs::path file = WriteFile(R"({ "levelScene": "GamePlay", "toLevel": [ { "press": "Menu/Play" } ],
        "levelLock": { "levelScene": "Runs", "levelSeconds": 90,
                       "toLevel": [ { "press": "Menu/More" }, { "press": "Runs/Level{level}" } ] } })");
    // The same file is read once per flow. The main flow must not pick up presses from the
    // levelLock section, nor the other way round.
    const auto main = app::ReadMenuPath(file, app::MenuPath::Flow::Main, error);
    const auto lock = app::ReadMenuPath(file, app::MenuPath::Flow::LevelLock, error);
    fs::remove(file);
    ASSERT_TRUE(main && lock) << error;
    EXPECT_EQ(main->PressesFor(3, 0), std::vector<std::string>{"Menu/Play"});
    EXPECT_EQ(lock->flow, app::MenuPath::Flow::LevelLock);
    EXPECT_EQ(lock->levelScene, "Runs");
    EXPECT_EQ(lock->levelSeconds, 90);
    EXPECT_EQ(lock->PressesFor(3, 0), (std::vector<std::string>{"Menu/More", "Runs/Level3"}));

    // A missing levelLock section is a fault just when that flow is asked for; the main flow reads
    // such files in the tests above. Faults inside the section carry its name in front of their
    // path.
    const std::vector<std::pair<std::string, std::string>> faults = {
        {R"({ "toLevel": [ { "press": "A" } ] })", "/levelLock: expected"},
        {R"({ "toLevel": [ { "press": "A" } ], "levelLock": [] })", "/levelLock: expected"},
        {R"({ "toLevel": [ { "press": "A" } ], "levelLock": { "toLevel": [ 1 ] } })", "/levelLock/toLevel/0"},
    };
    for (const auto& [text, expected] : faults) {
        const fs::path broken = WriteFile(text);
        EXPECT_FALSE(app::ReadMenuPath(broken, app::MenuPath::Flow::LevelLock, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " gave: " << error;
        fs::remove(broken);
    }
}

TEST(MenuPath, ReadsTheStepsOfLevelsPlayedInParts) {
    std::string error;
    const fs::path file = WriteFile(R"({ "toLevel": [ { "press": "Menu/Play" } ],
        "inLevel": { "9": [ { "walk": "Farm/Walker", "along": "Farm/ToHarvester" },
                            { "press": "Farm/Hud/Enter" },
                            { "drive": "Farm/Route", "vehicle": "Farm/Harvester" } ] } })");
    const auto path = app::ReadMenuPath(file, app::MenuPath::Flow::Main, error);
    fs::remove(file);
    ASSERT_TRUE(path) << error;
    ASSERT_EQ(path->inLevel.size(), 1u);
    // The key "9" in the file is text, but the steps are looked up by the number.
    const std::vector<app::LevelStep>& steps = path->inLevel.at(9);
    ASSERT_EQ(steps.size(), 3u);
    // The step's first key decides its kind and its value goes into path; the partner key, "along"
    // for a walk or "vehicle" for a drive, goes into other.
    EXPECT_EQ(steps[0].kind, app::LevelStep::Kind::Walk);
    EXPECT_EQ(steps[0].path, "Farm/Walker");
    EXPECT_EQ(steps[0].other, "Farm/ToHarvester");
    EXPECT_EQ(steps[1].kind, app::LevelStep::Kind::Press);
    EXPECT_EQ(steps[2].kind, app::LevelStep::Kind::Drive);
    EXPECT_EQ(steps[2].other, "Farm/Harvester");

    // These are sections, not whole files. The cases cover a wrong container, a key that is no
    // number, an empty list, a missing or empty partner key, and a partner key on a press, which
    // takes none.
    const std::vector<std::pair<std::string, std::string>> faults = {
        {R"("inLevel": [])", "/inLevel: expected an object"},
        {R"("inLevel": { "nine": [ { "press": "A" } ] })", "/inLevel/nine: expected a level index"},
        {R"("inLevel": { "9": [] })", "/inLevel/9: expected a list of steps"},
        {R"("inLevel": { "9": [ { "walk": "W" } ] })", "/inLevel/9/0: expected"},
        {R"("inLevel": { "9": [ { "press": "A" }, { "drive": "R", "vehicle": "" } ] })", "/inLevel/9/1: expected"},
        {R"("inLevel": { "9": [ { "press": "A", "along": "P" } ] })", "/inLevel/9/0: expected"},
    };
    for (const auto& [section, expected] : faults) {
        // The section is wrapped in a file that is otherwise valid, so the fault can only come
        // from the section.
        const fs::path broken = WriteFile(R"({ "toLevel": [ { "press": "A" } ], )" + section + " }");
        EXPECT_FALSE(app::ReadMenuPath(broken, app::MenuPath::Flow::Main, error)) << section;
        EXPECT_NE(error.find(expected), std::string::npos) << section << " gave: " << error;
        fs::remove(broken);
    }
}

}  // namespace
