/*
 * Writes small JSON files, runs each through ReadConfigFile and, when that yields a document,
 * through ReadSetting, then checks the int and the trace they leave.
 */
#include "engine/services/config_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/trace.h"

namespace {

namespace fs = std::filesystem;

// A settings file of assets/config holding hostile values: each keeps the setting's default
// and says why in one trace line naming the file.
TEST(ConfigFile, ValuesASettingCannotHoldKeepTheDefault) {
    struct Case {
        std::string text;
        const char* trace;
    };
    // The first two lie outside the 32-bit range, the second by one. The last holds a valid "n" of
    // 1, but the 70000-byte "s" beside it makes the whole file unusable, so n stays 7.
    const Case cases[] = {
        {R"({ "n": 3000000000 })", "\"n\" is out of range"},
        {R"({ "n": -2147483649 })", "\"n\" is out of range"},
        {R"({ "n": 1e999 })", "the number 1e999 is out of range"},
        {R"({ "n": 2.5 })", "\"n\" should be a whole number"},
        {R"({ "n": )" + std::string(200, '[') + std::string(200, ']') + " }", "nested deeper than 64 levels"},
        {R"({ "n": 1, "s": ")" + std::string(70000, 's') + R"(" })", "a text longer than 65536 bytes"},
    };
    const fs::path file = fs::temp_directory_path() / ("config_file_test-" + std::to_string(getpid()) + ".json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        // The temporary stream truncates the previous case's text and closes the file before it is
        // read.
        std::ofstream(file) << c.text;
        engine::Trace trace;
        int n = 7;
        if (auto json = engine::ReadConfigFile(file, trace)) engine::ReadSetting(*json, "n", n, file, trace);
        EXPECT_EQ(n, 7);
        // Fatal, because the next two checks index the first line.
        ASSERT_EQ(trace.Lines().size(), 1u);
        EXPECT_NE(trace.Lines()[0].find(file.string()), std::string::npos) << trace.Lines()[0];
        EXPECT_NE(trace.Lines()[0].find(c.trace), std::string::npos) << trace.Lines()[0];
    }
    fs::remove(file);
}

}  // namespace
