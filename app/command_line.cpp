/*
 * Turns the program's arguments into a CommandLine, or into an error text for the user. The first
 * argument may name a command; the loop in ParseCommandLine then takes the rest one flag at a
 * time, with the small parsers above it checking numbers, index lists and sizes. Parsing stops at
 * the first bad argument, and rules that span several flags are checked after the loop. Options
 * may be half filled when an error is set, so a caller has to look at the error first.
 */
#include "app/command_line.h"

#include <charconv>
#include <filesystem>

namespace app {

namespace {

// The whole text must be the number: from_chars stops at the first character it can't use, and
// `ptr == end` turns "12abc" down. Empty text, leading spaces and a leading '+' fail as well, as
// does a value too large for T.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "3", "0-4" or "1,3,5": non-negative indexes below `limit`.
bool ParseIndexes(const std::string& text, int limit, std::vector<int>& out) {
    size_t start = 0;
    // `<=` rather than `<` gives a trailing comma one more round with an empty item, which
    // ParseNumber refuses; with `<`, "1,3," would pass as "1,3". Items may mix forms: "1,4-6"
    // gives 1, 4, 5, 6. Repeated indexes are kept, so "2,2" gives 2 twice.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The first dash splits the item, so "-3" has an empty left side and fails, and "1-2-3"
        // fails on its right side, "2-3".
        const size_t dash = item.find('-');
        int first = 0;
        int last = 0;
        if (dash == std::string::npos) {
            if (!ParseNumber(item, first)) return false;
            last = first;
        } else if (!ParseNumber(item.substr(0, dash), first) || !ParseNumber(item.substr(dash + 1), last)) {
            return false;
        }
        // Checked before anything of the item is added, which also bounds the loop below: with a
        // limit of 10, "8-10" is refused and "8-9" adds 8 and 9. Earlier items of a refused text
        // stay in `out`.
        if (first < 0 || last < first || last >= limit) return false;
        for (int i = first; i <= last; ++i) out.push_back(i);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !out.empty();
}

// "1280x720": whole pixels, 16 to 4096 each way, as any GL context can draw.
bool ParseSize(const std::string& text, glm::ivec2& out) {
    const size_t x = text.find('x');
    // Parsed into a local, so `out` keeps its old size unless both numbers are good. "1280x720x2"
    // fails because "720x2" is not a whole number.
    glm::ivec2 size{0};
    if (x == std::string::npos || !ParseNumber(text.substr(0, x), size.x) ||
        !ParseNumber(text.substr(x + 1), size.y))
        return false;
    if (size.x < 16 || size.y < 16 || size.x > 4096 || size.y > 4096) return false;
    out = size;
    return true;
}

}  // namespace

// The literals join into one string. Nothing ties this text to ParseCommandLine, so a new or
// changed flag, default or limit has to be edited in both places.
std::string Usage() {
    return "usage: rickshaw [options]                 play the game (a window when there is a display)\n"
           "       rickshaw check-scenes [--assets DIR]\n"
           "                                          check every scene of the build list and every\n"
           "                                          prefab, and exit non-zero on the first problem\n"
           "       rickshaw scenario [--assets DIR] [--data-dir DIR] FILE...\n"
           "                                          play scenario files headless and report each check\n"
           "       rickshaw validate-levels [--assets DIR] [--level N|A-B|A,B] [--vehicle V|A-B|A,B] [--seed N]\n"
           "                                          drive the chosen levels (default: all) with each\n"
           "                                          chosen vehicle (default: 0) from the menus to their\n"
           "                                          end on autopilot, and report each\n"
           "       rickshaw validate-levels --level-lock [--assets DIR] [--level N|A-B|A,B] [--seed N]\n"
           "                                          the same for the runs of the level-lock menus\n"
           "       rickshaw bake-nav [--assets DIR] [--check]\n"
           "                                          bake the navigation mesh of every surface of the\n"
           "                                          shipped scenes that names a bakedFile into nav/;\n"
           "                                          --check: exit non-zero if a file is not current\n"
           "       rickshaw replay [--headless] [--assets DIR] FILE\n"
           "                                          play a replay file back in a window (headless:\n"
           "                                          at full speed) and check its state hash\n"
           "\n"
           "options:\n"
           "  --scene NAME        start in scene NAME instead of the first of the build list\n"
           "  --headless          play without a window, in fixed steps of 1/60 s\n"
           "  --seconds S         stop after S seconds of play (headless default: 10)\n"
           "  --seed N            seed the game's random source (default 1), for a repeatable run\n"
           "  --assets DIR        read scenes, prefabs and settings from DIR (default: assets)\n"
           "  --data-dir DIR      keep saved progress, settings, key bindings, screenshots and the\n"
           "                      trace in DIR instead of the user's data folder\n"
           "  --trace FILE        write the game's trace to FILE instead of trace.log in the data\n"
           "                      folder; --trace - writes it to standard error\n"
           "  --quiet             write no trace\n"
           "  --fullscreen        start in full screen (F11 toggles it while playing)\n"
           "  --no-vsync          let frames run free of the display's refresh\n"
           "  --size WxH          the window's size in pixels (default 1280x720), 16 to 4096 each\n"
           "  --report-startup    in a window, print a line as the first frame, the first frame of\n"
           "                      each scene and the first frame in which the menu takes a press\n"
           "                      are shown\n"
           "  --screenshot FILE.png\n"
           "                      play --seconds S (default 0) headless, write the last frame at\n"
           "                      --size to FILE.png and exit\n"
           "  --events FILE.json  play --seconds S (default 10) headless, fed the window events of\n"
           "                      the recording FILE.json (docs/input.md)\n"
           "  --help, -h          show this help\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    CommandLine& o = result.options;
    size_t i = 0;
    // A command is recognised as the first argument only. Without one, `i` stays 0 and the loop
    // reads from the start with the command left at Play, so "--headless scenario" ends in an
    // unexpected argument.
    if (!args.empty() && args[0] == "check-scenes") {
        o.command = CommandLine::Command::CheckScenes;
        i = 1;
    } else if (!args.empty() && args[0] == "scenario") {
        o.command = CommandLine::Command::Scenario;
        i = 1;
    } else if (!args.empty() && args[0] == "replay") {
        o.command = CommandLine::Command::Replay;
        i = 1;
    } else if (!args.empty() && args[0] == "bake-nav") {
        o.command = CommandLine::Command::BakeNav;
        i = 1;
    } else if (!args.empty() && args[0] == "validate-levels") {
        o.command = CommandLine::Command::ValidateLevels;
        i = 1;
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string text;
        // Takes the next argument as the flag's value and moves `i` past it, so the loop won't
        // read it as a flag. It is taken even when it starts with a dash, which is what lets
        // "--trace -" work. When there is none, the error is already set and the caller just
        // returns.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            o.command = CommandLine::Command::Help;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--report-startup") {
            o.reportStartup = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return result;
            // The comparison is case-sensitive, so "shot.PNG" is refused.
            if (std::filesystem::path(o.screenshot).extension() != ".png") {
                result.error = "--screenshot writes a PNG file, so its name ends in .png, not '" +
                               o.screenshot + "'";
                return result;
            }
        } else if (a == "--size") {
            if (!value(text)) return result;
            if (!ParseSize(text, o.size)) {
                result.error = "--size wants WIDTHxHEIGHT, 16 to 4096 pixels each, not '" + text + "'";
                return result;
            }
        } else if (a == "--events") {
            if (!value(o.events)) return result;
        } else if (a == "--scene") {
            if (!value(text)) return result;
            o.scene = text;
        } else if (a == "--seconds") {
            // from_chars also reads "nan" and "inf" into a double. The range test below asks for
            // `s >= 0 && s <= 1e7` and negates it, so NaN, for which both comparisons are false,
            // is refused too.
            double s = 0;
            if (!value(text)) return result;
            // Bounded, so that the frame count derived from it stays a number.
            if (!ParseNumber(text, s) || !(s >= 0 && s <= 1e7)) {
                result.error = "--seconds wants a number of seconds, not '" + text + "'";
                return result;
            }
            o.seconds = s;
        } else if (a == "--seed") {
            if (!value(text)) return result;
            // The seed is unsigned, so from_chars refuses "-1" instead of wrapping it round to a
            // huge value.
            if (!ParseNumber(text, o.seed)) {
                result.error = "--seed wants a whole number, not '" + text + "'";
                return result;
            }
        } else if (a == "--trace") {
            if (!value(o.traceFile)) return result;
        } else if (a == "--assets") {
            if (!value(o.assets)) return result;
        } else if (a == "--data-dir") {
            if (!value(text)) return result;
            o.dataDir = text;
        } else if ((a == "--level" || a == "--vehicle") && o.command == CommandLine::Command::ValidateLevels) {
            if (!value(text)) return result;
            // Ten levels; vehicle indexes run over the longest list a scene may author.
            const bool level = a == "--level";
            // ParseIndexes appends, so giving the flag twice adds up: "--level 1 --level 3" plays
            // the same levels as "--level 1,3". A list left empty means the default, which is why
            // an empty result counts as an error there.
            if (!ParseIndexes(text, level ? 10 : 64, level ? o.levels : o.vehicles)) {
                result.error = a + " wants an index, a range A-B or a list A,B (levels 0 to 9), not '" + text + "'";
                return result;
            }
        } else if (a == "--level-lock" && o.command == CommandLine::Command::ValidateLevels) {
            o.levelLock = true;
        } else if (a == "--check" && o.command == CommandLine::Command::BakeNav) {
            // The flags tied to a command test it in their own condition, so under another command
            // they fall through to the unknown option below.
            o.check = true;
        } else if (!a.empty() && a[0] == '-') {
            result.error = "unknown option " + a;
            return result;
        } else if (o.command == CommandLine::Command::Scenario || o.command == CommandLine::Command::Replay) {
            o.files.push_back(a);
        } else {
            result.error = "unexpected argument '" + a + "'";
            return result;
        }
    }
    // Both checks wait until the arguments are read, so the order of the flags doesn't matter.
    // "scenario --help" passes without a file, because --help has replaced the command by then.
    if (o.command == CommandLine::Command::Scenario && o.files.empty()) result.error = "scenario needs at least one file";
    if (o.levelLock && !o.vehicles.empty()) result.error = "--level-lock plays the one vehicle of its runs; drop --vehicle";
    return result;
}

}  // namespace app
