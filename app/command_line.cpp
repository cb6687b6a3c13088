#include "app/command_line.h"

#include <charconv>

namespace app {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string Usage() {
    return "usage: rickshaw [--headless] [--seconds S] [--seed N] [--trace FILE] [--quiet]\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    CommandLine& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (a == "--help" || a == "-h") {
            o.command = "help";
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(text)) return result;
            if (!ParseNumber(text, s) || s < 0) {
                result.error = "--seconds wants a number of seconds, not '" + text + "'";
                return result;
            }
            o.seconds = s;
        } else if (a == "--seed") {
            if (!value(text)) return result;
            if (!ParseNumber(text, o.seed)) {
                result.error = "--seed wants a whole number, not '" + text + "'";
                return result;
            }
        } else if (a == "--trace") {
            if (!value(o.traceFile)) return result;
        } else if (!a.empty() && a[0] == '-') {
            result.error = "unknown option " + a;
            return result;
        } else {
            o.files.push_back(a);
        }
    }
    return result;
}

}  // namespace app
