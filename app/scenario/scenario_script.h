#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// One argument of a scenario step, classified as it was written.
struct ScenarioToken {
    enum class Kind {
        Word,    // anything bare: verbs, paths, names, true/false, KEY=INT
        Int,     // -3
        Float,   // 2.5, 1e-3
        Text,    // "a \"quoted\" text", escapes already undone
        Object,  // @PATH or @"PATH", the path without the @
        List,    // [1, 0.92, 0.016, 1]
    };

    Kind kind = Kind::Word;
    std::string text;  // the word, the unescaped text, the object path, or the number as written
    int64_t integer = 0;
    double number = 0;  // Int and Float
    std::vector<double> list;

    bool IsNumber() const { return kind == Kind::Int || kind == Kind::Float; }
    // Paths and names may be bare or quoted, so that names with spaces can be written.
    bool IsName() const { return kind == Kind::Word || kind == Kind::Text; }
    // How it reads back in a message: quoted texts quoted again, objects with their @.
    std::string Written() const;
};

struct ScenarioStep {
    int line = 0;
    std::string verb;
    std::vector<ScenarioToken> args;
    std::string source;  // the step read back from its tokens: how messages quote it
};

struct ScenarioSyntaxError {
    int line = 0;
    std::string message;
};

// The steps of one file, up to the first line that could not be read. The steps before a bad
// line still run: a scenario reports what it reached before it stopped.
struct ScenarioScript {
    std::vector<ScenarioStep> steps;
    std::optional<ScenarioSyntaxError> error;
};

ScenarioScript ParseScenario(std::string_view text);

// Reads one line into tokens; false with `error` set when it is malformed.
bool TokenizeScenarioLine(std::string_view line, std::vector<ScenarioToken>& tokens,
                          std::string& error);

}  // namespace app
