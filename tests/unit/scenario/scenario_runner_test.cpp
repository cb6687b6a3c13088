/*
 * Tests the scenario language at two levels: splitting text into typed tokens and steps, then
 * running whole files and comparing the printed report and exit code. The runner tests share a
 * fixture that sets up a fresh temporary directory holding one scene, Mini; Write puts a scenario
 * there and Run plays a list of them. Steps reach objects by path, and expectations read back
 * state such as labels, prefs, fields and traces. Reports carry file paths and line numbers, so
 * the position of a line in a written scenario is part of what is tested.
 */
#include "app/scenario/scenario_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario/scenario_script.h"
#include "engine/core/registry.h"
#include "engine/engine_components.h"
#include "tests/fixtures/components/fixture_components.h"

namespace {

namespace fs = std::filesystem;
using Kind = app::ScenarioToken::Kind;

// ---- Reading lines

struct TokenCase {
    std::string line;
    // The text is the token's normalised form, not its source: quotes, escapes and the leading @
    // are gone, and a list is rewritten with ", " between its numbers.
    std::vector<std::pair<Kind, std::string>> tokens;
};

TEST(ScenarioScript, ReadsEachKindOfArgument) {
    // A # ends the line even straight after a word, as in Lives=-1#set, but is ordinary text
    // inside quotes. List numbers may be parted by a comma, a space or both, so "[1, 0.92,0.016
    // 1]" yields four. A line with nothing but a comment and a carriage return is valid and gives
    // no tokens.
    const std::vector<TokenCase> cases = {
        {"call HUD/Score Add -3",
         {{Kind::Word, "call"}, {Kind::Word, "HUD/Score"}, {Kind::Word, "Add"}, {Kind::Int, "-3"}}},
        {"x 2.5 1e-3 .5 +4",
         {{Kind::Word, "x"},
          {Kind::Float, "2.5"},
          {Kind::Float, "1e-3"},
          {Kind::Float, ".5"},
          {Kind::Int, "+4"}}},
        // Not numbers: they would otherwise be half read.
        {"x 1.5.2 inf 0x10 -",
         {{Kind::Word, "x"},
          {Kind::Word, "1.5.2"},
          {Kind::Word, "inf"},
          {Kind::Word, "0x10"},
          {Kind::Word, "-"}}},
        {R"(say "a \"b\" \\ # c" # comment)",
         {{Kind::Word, "say"}, {Kind::Text, R"(a "b" \ # c)"}}},
        {R"(x "" @Board @"Main Camera/Lens")",
         {{Kind::Word, "x"},
          {Kind::Text, ""},
          {Kind::Object, "Board"},
          {Kind::Object, "Main Camera/Lens"}}},
        {"x [1, 0.92,0.016 1]  ", {{Kind::Word, "x"}, {Kind::List, "[1, 0.92, 0.016, 1]"}}},
        {"prefs Coins=5 Lives=-1#set",
         {{Kind::Word, "prefs"}, {Kind::Word, "Coins=5"}, {Kind::Word, "Lives=-1"}}},
        {"\t  # only a comment\r", {}},
    };
    for (const TokenCase& c : cases) {
        std::vector<app::ScenarioToken> tokens;
        std::string error;
        ASSERT_TRUE(app::TokenizeScenarioLine(c.line, tokens, error)) << c.line << ": " << error;
        // Tokens are reduced to kind and text so that whole lines compare at once; the parsed
        // numbers are left out here and checked after the loop.
        std::vector<std::pair<Kind, std::string>> got;
        for (const auto& t : tokens) got.emplace_back(t.kind, t.text);
        EXPECT_EQ(got, c.tokens) << c.line;
    }
    std::vector<app::ScenarioToken> tokens;
    std::string error;
    ASSERT_TRUE(app::TokenizeScenarioLine("x [1, 0.5] -7", tokens, error));
    // The numeric values sit in separate members by kind: a list token fills list and a whole
    // number fills integer.
    EXPECT_EQ(tokens[1].list, (std::vector<double>{1.0, 0.5}));
    EXPECT_EQ(tokens[2].integer, -7);
}

TEST(ScenarioScript, RefusesMalformedLines) {
    // Each pair is a line and a piece of its error. The piece may appear anywhere in the message,
    // so wording around it can change without breaking the test.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(expect text A "open)", "a text is missing its closing quote"},
        {R"(expect text A "bad \n escape")", "a text may only escape"},
        {R"(expect text A"b")", "a quote inside a word"},
        {R"(expect text A "b"c)", "missing space after \"b\""},
        {"expect field A T.f [1, 2", "a list is missing its closing ]"},
        {"expect field A T.f [1, x]", "a list holds numbers only, not x"},
        {"call @ Op", "@ needs the path of an object"},
    };
    for (const auto& [line, message] : cases) {
        std::vector<app::ScenarioToken> tokens;
        std::string error;
        EXPECT_FALSE(app::TokenizeScenarioLine(line, tokens, error)) << line;
        EXPECT_NE(error.find(message), std::string::npos) << line << " gave: " << error;
    }
}

TEST(ScenarioScript, KeepsLineNumbersAndStopsAtTheFirstBadLine) {
    const app::ScenarioScript script = app::ParseScenario(
        "# header\n\nload  Arcade   # first\r\n  frames 3\n\"text\" first\nframes 4\n");
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.steps[0].line, 3);
    EXPECT_EQ(script.steps[0].verb, "load");
    // The source is rebuilt from the line rather than copied: the double space becomes one, and
    // the comment and carriage return are dropped. Failure reports show a step in this tidied
    // form.
    EXPECT_EQ(script.steps[0].source, "load Arcade");
    EXPECT_EQ(script.steps[1].line, 4);
    // An error does not discard the steps before it: both are still in the script next to the
    // error.
    ASSERT_TRUE(script.error.has_value());
    EXPECT_EQ(script.error->line, 5);
    EXPECT_NE(script.error->message.find("starts with its verb"), std::string::npos);
}

// ---- Running files

const engine::Registry& Components() {
    // A function-local static is built once, on first use, and lives until the program ends, so
    // the pointer to it that goes into the options stays valid for every run.
    static const engine::Registry registry = [] {
        engine::Registry r;
        engine::RegisterEngineComponents(r);
        RegisterFixtureComponents(r);
        return r;
    }();
    return registry;
}

// A scoreboard wired to a label and a button, plus what path lookup has to get right: a second
// root of the same name and an inactive object whose name has a space.
constexpr const char* kMiniScene = R"({
  "scene": "Mini", "sky": "Mountain",
  "objects": [
    { "name": "Board", "id": "board", "components": [
        { "type": "Scoreboard", "fields": { "Score": { "ref": "score", "component": "Label" },
                                            "PrefKey": "Coins", "Panel": { "ref": "panel" } } },
        { "type": "Countdown", "fields": { "Seconds": 5 } },
        { "type": "MeshRenderer", "fields": { "mesh": "sphere" } } ] },
    { "name": "HUD", "children": [
        { "name": "Score", "id": "score", "components": [ { "type": "Label", "fields": { "text": "0" } } ] },
        { "name": "Add", "components": [ { "type": "Button", "fields": { "onClick": [
            { "target": { "ref": "board" }, "operation": "Add", "arg": 2 } ] } } ] } ] },
    { "name": "HUD", "children": [
        { "name": "Extra", "components": [ { "type": "Label", "fields": { "text": "second" } } ] } ] },
    { "name": "Side Panel", "id": "panel", "active": false, "children": [
        { "name": "Score", "components": [ { "type": "Label", "fields": { "text": "side" } },
                                           { "type": "Camera", "fields": { "fieldOfView": 45.5 } } ] } ] }
  ]
})";

class ScenarioRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name together keep tests from sharing a directory when several
        // test processes run at once.
        dir_ = fs::temp_directory_path() /
               ("scenario_runner_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run with the same process id may have left, so that
        // no old file can affect this test.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "assets" / "scenes");
        // The stream is a temporary, closed at the end of this statement, so the scene is fully on
        // disk before a scenario loads it. The file name without its extension is the name that
        // "load Mini" uses.
        std::ofstream(dir_ / "assets" / "scenes" / "Mini.json") << kMiniScene;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Returns the full path, which the tests need twice: to run the file and to build the expected
    // report lines. Writing to a name again replaces its content.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path file = dir_ / name;
        std::ofstream(file) << text;
        return file.string();
    }

    // Runs the files and answers the output; the exit code goes to `code`.
    std::string Run(const std::vector<std::string>& files, int& code) {
        // The last option is the data directory. With none given, prefs set by one file are not
        // seen by the next, which the test running several files depends on.
        app::ScenarioOptions options{&Components(), dir_ / "assets", std::nullopt};
        std::ostringstream out;
        code = app::RunScenarioFiles(files, options, out);
        return out.str();
    }

    fs::path dir_;
};

TEST_F(ScenarioRunnerTest, PassingFilePrintsOkPerExpectationAndExitsZero) {
    // The press works through the scene's own wiring: the Add button's onClick calls Add with 2 on
    // Board, so the stored 10 becomes 12, and both the label and the pref must show it. A
    // reference field such as Panel is compared with an object path written after @.
    const std::string file = Write("pass.scn", R"(prefs Coins=10
load Mini
expect scene Mini
press HUD/Add                             # 10 + 2
expect text HUD/Score "12"
expect pref Coins 12
expect text HUD/Extra "second"            # the first HUD has no Extra; the second one does
expect text "Side Panel/Score" "side"     # inactive, and a name with a space
expect exists /Board true
expect field Board MeshRenderer.mesh "sphere"
expect field "Side Panel/Score" Camera.fieldOfView 45.5
expect field HUD/Add Button.interactable true
expect field Board Scoreboard.Panel @"Side Panel"
)");
    int code = -1;
    std::string expected;
    // One "ok" for each of the ten expect lines; prefs, load and press print nothing.
    for (int i = 0; i < 10; ++i) expected += "ok\n";
    EXPECT_EQ(Run({file}, code), expected + "10 passed, 0 failed\n");
    EXPECT_EQ(code, 0);
}

TEST_F(ScenarioRunnerTest, FailedExpectationsNameFileLineWhatWasExpectedAndWhatWasFound) {
    const std::string file = Write("fail.scn",
                                   "load Mini\n"
                                   "expect text HUD/Score \"7\"\n"
                                   "expect pref Coins 3\n"
                                   "expect active HUD false\n"
                                   "expect exists HUD/Gone true\n"
                                   "expect scene   Other\n"
                                   "expect sky Forest\n"
                                   "expect timescale 2\n"
                                   "expect position Board 1 0 0\n"
                                   "expect field Board Countdown.Seconds 4\n"
                                   "expect field Board Scoreboard.PrefKey \"Gems\"\n"
                                   "expect field HUD/Score Label.color [1, 0.5, 1, 1]\n"
                                   "expect enabled Board Countdown false\n"
                                   "expect opened \"https://example.invalid\"\n"
                                   "expect pref Coins 0\n");
    const std::string at = "FAIL " + file + ":";
    int code = -1;
    const std::string out = Run({file}, code);
    // The whole output is compared, so order and formatting are fixed too. Texts appear in quotes
    // while numbers and names are bare, and the extra spaces in "expect scene   Other" shrink to
    // one.
    EXPECT_EQ(
        out,
        at + "2: expected text HUD/Score \"7\", got \"0\"\n" + at +
            "3: expected pref Coins 3, got 0\n" + at + "4: expected active HUD false, got true\n" +
            at + "5: expected exists HUD/Gone true, got false\n" + at +
            "6: expected scene Other, got Mini\n" + at + "7: expected sky Forest, got Mountain\n" +
            at + "8: expected timescale 2, got 1\n" + at +
            "9: expected position Board 1 0 0, got 0 0 0\n" + at +
            "10: expected field Board Countdown.Seconds 4, got 5\n" + at +
            "11: expected field Board Scoreboard.PrefKey \"Gems\", got \"Coins\"\n" + at +
            "12: expected field HUD/Score Label.color [1, 0.5, 1, 1], got [1, 1, 1, 1]\n" + at +
            "13: expected enabled Board Countdown false, got true\n" + at +
            "14: expected opened \"https://example.invalid\", got no link opened\n" +
            "ok\n"
            "1 passed, 13 failed\n");
    EXPECT_EQ(code, 1);
}

TEST_F(ScenarioRunnerTest, ToleranceAndTraceFailuresShowTheirContext) {
    // A fourth number after a position is the tolerance. The object is at 0 0 0, so being 0.2 away
    // fails with 0.1 and passes with 0.25; without that number, 0.009 off on two axes still
    // passes. Float fields have slack as well: 5.00001 matches 5.
    const std::string file = Write("trace.scn",
                                   "load Mini\n"
                                   "call Board Announce \"hello\"\n"
                                   "expect trace \"hello\"\n"
                                   "expect trace \"goodbye\"\n"
                                   "expect position Board 0.009 -0.009 0\n"
                                   "expect position Board 0.2 0 0 0.1\n"
                                   "expect position Board 0.2 0 0 0.25\n"
                                   "expect field Board Countdown.Seconds 5.00001\n"
                                   "expect notrace \"hello\"\n");
    int code = -1;
    const std::string out = Run({file}, code);
    EXPECT_NE(out.find("ok\nFAIL " + file + ":4: expected trace \"goodbye\", got no such line in"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\n  trace: Scoreboard: hello\n"), std::string::npos) << out;
    EXPECT_NE(out.find("FAIL " + file + ":6: expected position Board 0.2 0 0 0.1, got 0 0 0\n"),
              std::string::npos)
        << out;
    EXPECT_NE(
        out.find("FAIL " + file + ":9: expected notrace \"hello\", got \"Scoreboard: hello\"\n"),
        std::string::npos)
        << out;
    EXPECT_TRUE(out.ends_with("\n4 passed, 3 failed\n")) << out;
    EXPECT_EQ(code, 1);
}

struct ErrorCase {
    std::string step;
    std::string message;  // what follows "ERROR FILE:2: "
};

// Each broken step ends its file: the expectation before it still counts, the one after never runs.
TEST_F(ScenarioRunnerTest, AStepThatCannotRunEndsTheFileWithItsLine) {
    // The cases range from bad syntax to valid steps that the scene cannot satisfy. Path lookup is
    // case-sensitive and names the part that failed: Hud is no root, while HUD exists but has no
    // child Scroe. Some numbers fit the type they are first read as but not the one they end in:
    // 1e39 is a finite double yet too large for a float.
    const std::vector<ErrorCase> cases = {
        {"jump Board", "unknown verb 'jump'"},
        {"expect colour Board", "unknown expectation 'colour'"},
        {"frames", "usage: frames N"},
        {"frames 2.5", "the frame count is a whole number, not 2.5"},
        {"expect text HUD/Scroe \"0\"", "no object at HUD/Scroe: HUD has no child \"Scroe\""},
        {"tap Hud/Score", "no object at Hud/Score: no root object is named \"Hud\""},
        {"call Board Jump", "Board has no operation Jump"},
        {"call Board Add \"five\"", "Scoreboard.Add takes int, not \"five\""},
        {"call Board Add @Nowhere", "no object at Nowhere"},
        {"press Board", "Board has no Button"},
        {"expect text Board \"0\"", "Board has no Label"},
        {"expect field Board Scoreboard.Score @HUD/Score",
         "Scoreboard.Score is a component field, which scenarios cannot check"},
        {"expect field Board Timer.Seconds 1", "Board has no component Timer"},
        {"expect field Board Countdown.Minutes 1", "Countdown has no field Minutes"},
        {"expect field HUD/Score Label.color [1, 1, 1]",
         "Label.color is a vector4 field; VALUE is a list of 4 numbers"},
        {"prefs Coins=lots", "the value of Coins is a whole number"},
        {"load Missing", "scene Missing was refused: "},
        {"expect text HUD/Score \"0", "a text is missing its closing quote"},
        // Numbers that would make a file run for ever or hold infinity.
        {"frames 9223372036854775807", "at most 10000000 frames at a time"},
        {"seconds 1e300", "at most 10000000 frames at a time"},
        {"axis Vertical 1e39", "the axis value is out of the range of a 32-bit float: 1e39"},
        {"prefs Coins=2147483648", "Coins"},
    };
    for (const ErrorCase& c : cases) {
        // The same file name is rewritten for every case, so each run sees only its own broken
        // step.
        const std::string file =
            Write("error.scn", "load Mini\n" + c.step + "\nexpect scene Mini\n");
        int code = -1;
        const std::string out = Run({file}, code);
        const std::string head = "ERROR " + file + ":2: " + c.message;
        // Only the start is compared, since some messages carry on with detail, such as the reason
        // a scene was refused.
        EXPECT_EQ(out.rfind(head, 0), 0u) << c.step << "\n" << out;
        EXPECT_TRUE(out.ends_with("\n0 passed, 1 failed\n")) << c.step << "\n" << out;
        EXPECT_EQ(code, 1) << c.step;
    }
}

TEST_F(ScenarioRunnerTest, CountsAcrossFilesAndStartsEachFileAfresh) {
    const std::string first = Write("first.scn",
                                    "prefs Coins=5\n"
                                    "load Mini\n"
                                    "call Board SetTimeScale 3\n"
                                    "expect pref Coins 5\n"
                                    "expect timescale 3\n");
    // The first four lines look for what the first file left behind: its pref, time scale, object
    // and scene. All must be gone, so the first three pass and "expect scene Mini" fails with "no
    // scene".
    const std::string second = Write("second.scn",
                                     "expect pref Coins 0\n"
                                     "expect timescale 1\n"
                                     "expect exists Board false\n"
                                     "expect scene Mini\n"
                                     "bogus\n");
    const std::string missing = (dir_ / "missing.scn").string();
    int code = -1;
    // The unreadable file sits in the middle to show that it does not stop the one after it. It
    // counts as one failure and its report has no line number, as no line was reached. With the
    // wrong scene and the unknown verb that makes 3 failed, against 2 + 3 passed.
    const std::string out = Run({first, missing, second}, code);
    EXPECT_EQ(out,
              "ok\nok\n"
              "ERROR " +
                  missing +
                  ": cannot read the file\n"
                  "ok\nok\nok\n"
                  "FAIL " +
                  second +
                  ":4: expected scene Mini, got no scene\n"
                  "ERROR " +
                  second +
                  ":5: unknown verb 'bogus'\n"
                  "5 passed, 3 failed\n");
    EXPECT_EQ(code, 1);
}

TEST_F(ScenarioRunnerTest, TimeStepsCountFramesAndScaledGameTime) {
    // Countdown ticks once per game second from its first frame (the load's frame at 1/60 s).
    const std::string file = Write("time.scn",
                                   "load Mini\n"
                                   "call Board SetTimeScale 0.5\n"
                                   "seconds 2.5       # 150 frames, 1.25 game seconds\n"
                                   "expect field Board Countdown.Seconds 4\n"
                                   "gameseconds 1     # to 2.27\n"
                                   "expect field Board Countdown.Seconds 3\n"
                                   "call Board SetTimeScale 4\n"
                                   "frames 11         # to 3.0, the next tick is at 3.0167\n"
                                   "expect field Board Countdown.Seconds 3\n"
                                   "frames 1\n"
                                   "expect field Board Countdown.Seconds 2\n");
    int code = -1;
    EXPECT_EQ(Run({file}, code), "ok\nok\nok\nok\n4 passed, 0 failed\n");
    EXPECT_EQ(code, 0);
}

TEST_F(ScenarioRunnerTest, StoresInTheDataDirWhenGivenOne) {
    const std::string write = Write("write.scn", "prefs Coins=9\n");
    const std::string read = Write("read.scn", "expect pref Coins 9\n");
    // Built by hand because Run never passes a data directory. With one, the pref written by the
    // first file is still there for the second, unlike in the runs without it. The directory lies
    // under dir_, so TearDown removes it too.
    app::ScenarioOptions options{&Components(), dir_ / "assets", dir_ / "data"};
    std::ostringstream out;
    EXPECT_EQ(app::RunScenarioFiles({write, read}, options, out), 0) << out.str();
    // The first file contains no expectation and so adds nothing to the report; the single "ok"
    // comes from the second.
    EXPECT_EQ(out.str(), "ok\n1 passed, 0 failed\n");
}

}  // namespace
