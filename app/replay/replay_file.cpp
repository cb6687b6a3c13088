/*
 * Parses the text of a recorded run, line by line, into a ReplayFile. Each line is stripped of its
 * comment, split into words and matched by its first word and word count; the number helpers
 * accept a word only when all of it is used. The first malformed line ends the parse with its
 * number in the error. Events must come in frame order, because the player walks them once from
 * front to back.
 */
#include "app/replay/replay_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace app {

namespace {

// A whole run is bounded like a scenario step, so a file cannot ask for a run without end.
constexpr int64_t kMaxFrames = 10'000'000;

std::vector<std::string> Words(std::string_view line) {
    // Splitting on any whitespace also drops the carriage return of a CRLF line.
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Accepts a word only if the number fills it and fits T: "12x" leaves a rest and fails, and so
// does "-1" for an unsigned T.
template <class T>
bool Whole(const std::string& word, T& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

bool Decimal(const std::string& word, float& out) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) return false;
    // Written as a negated comparison so that NaN fails as well as infinity. It also refuses
    // values too large for a float, such as 1e39, before the cast.
    if (!(std::fabs(value) <= double(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(value);
    return true;
}

}  // namespace

std::optional<ReplayFile> ParseReplay(std::string_view text, std::string& error) {
    ReplayFile replay;
    int number = 0;
    bool sawFrames = false;
    size_t start = 0;
    // With <= the empty text and the empty rest after a final newline each get one pass, which the
    // blank-line check skips.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before comments and blank lines are skipped, so errors give the line's real
        // position in the file.
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (w[0] == "scene" && w.size() == 2) {
            replay.scene = w[1];
        } else if (w[0] == "seed" && w.size() == 2) {
            if (!Whole(w[1], replay.seed)) return fail("the seed is a whole number, not " + w[1]);
        } else if (w[0] == "prefs" && w.size() >= 2) {
            for (size_t i = 1; i < w.size(); ++i) {
                const size_t eq = w[i].find('=');
                int32_t value = 0;
                // The split is at the first '=': "a=5" passes, while "=5" has no key and "a=b=3"
                // fails because "b=3" is not a number.
                if (eq == std::string::npos || eq == 0 || !Whole(w[i].substr(eq + 1), value))
                    return fail("prefs takes KEY=INT with a 32-bit INT, not " + w[i]);
                replay.prefs.emplace_back(w[i].substr(0, eq), value);
            }
        } else if (w[0] == "frames" && w.size() == 2) {
            if (!Whole(w[1], replay.frames) || replay.frames < 0 || replay.frames > kMaxFrames)
                return fail("frames takes a whole number from 0 to " + std::to_string(kMaxFrames) + ", not " + w[1]);
            sawFrames = true;
        } else if (w[0] == "hash" && w.size() == 2) {
            uint64_t value = 0;
            // Base 16 takes no prefix: "0x1f" stops at the x and is refused.
            auto [stop, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), value, 16);
            if (ec != std::errc() || stop != w[1].data() + w[1].size())
                return fail("hash takes 16 hexadecimal digits, not " + w[1]);
            replay.hash = value;
        } else if (w[0] == "at" && w.size() >= 3) {
            ReplayFile::Event event;
            if (!Whole(w[1], event.frame) || event.frame < 0) return fail("at takes a frame number, not " + w[1]);
            // Equal frames are allowed, so several events can share one: 5, 5, 9 passes, 9 then 5
            // fails.
            if (!replay.events.empty() && event.frame < replay.events.back().frame)
                return fail("frame " + w[1] + " comes before the line above it");
            if (w[2] == "axis" && w.size() == 5) {
                event.kind = ReplayFile::Event::Kind::Axis;
                event.name = w[3];
                if (!Decimal(w[4], event.value)) return fail("an axis value is a number, not " + w[4]);
            } else if (w[2] == "press" && w.size() == 4) {
                event.kind = ReplayFile::Event::Kind::Press;
                event.name = w[3];
            } else {
                return fail("at FRAME takes axis NAME VALUE or press PATH");
            }
            replay.events.push_back(std::move(event));
        } else {
            return fail("unknown line '" + w[0] + "' (scene, seed, prefs, frames, at or hash)");
        }
    }
    // A default of 0 frames would look like a valid empty run, so the line's presence is tracked
    // separately.
    if (!sawFrames) {
        error = "the file has no frames line";
        return std::nullopt;
    }
    return replay;
}

}  // namespace app
