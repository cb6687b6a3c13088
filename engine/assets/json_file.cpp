/*
 * Reads JSON in two passes. CheckShape first scans the raw text for excessive nesting, overlong
 * texts and numbers out of range, and then the parser builds the tree. ReadJsonFile adds checks on
 * the file itself and hands its content to ParseJsonText, so both entry points apply the same
 * limits. Failures come back as a LoadError, with a line and column where one is known.
 */
#include "engine/assets/json_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// A position counted from 1, with columns in bytes, so a multi-byte UTF-8 character advances it by
// more than one.
struct Place {
    size_t line = 1, column = 1;
    std::string ToString() const { return "line " + std::to_string(line) + ", column " + std::to_string(column); }
};

bool StartsNumber(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool InNumber(char c) { return StartsNumber(c) || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// The parser holds no limits of its own, and everything after it walks the tree by recursion, so
// the shape is checked on the text first: nesting, text lengths and numbers a double cannot hold.
// Malformed text is left to the parser, which says where.
std::optional<LoadError> CheckShape(const std::string& text, const std::string& file) {
    // Brackets and digits count only in Code; the other states keep those inside texts and
    // comments from being taken for structure.
    enum class State { Code, Text, LineComment, BlockComment } state = State::Code;
    Place at, textStart;
    size_t depth = 0, textBytes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (state) {
            case State::Code:
                if (c == '"') {
                    state = State::Text;
                    // Remembers the opening quote, so the error for an overlong text points at its
                    // start and not at the byte that passed the limit.
                    textStart = at;
                    textBytes = 0;
                } else if (c == '{' || c == '[') {
                    if (++depth > kMaxJsonDepth)
                        return LoadError{file, at.ToString(),
                                         "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
                } else if (c == '}' || c == ']') {
                    // An unmatched closer would wrap the unsigned count; it is ignored here and
                    // left for the parser to refuse.
                    if (depth > 0) --depth;
                } else if (c == '/' && next == '/') {
                    state = State::LineComment;
                } else if (c == '/' && next == '*') {
                    state = State::BlockComment;
                    ++i;
                    ++at.column;
                } else if (StartsNumber(c)) {
                    size_t end = i;
                    while (end < text.size() && InNumber(text[end])) ++end;
                    const std::string token = text.substr(i, end - i);
                    errno = 0;
                    const double value = std::strtod(token.c_str(), nullptr);
                    // strtod sets ERANGE for underflow too, so infinity is tested as well: 1e999
                    // is refused while 1e-999 passes.
                    if (errno == ERANGE && std::isinf(value))
                        return LoadError{file, at.ToString(), "the number " + token.substr(0, 40) + " is out of range"};
                    // Moves to the token's last character, and the step at the end of the loop
                    // counts that one: a five-character number at column 7 leaves the column at
                    // 12.
                    at.column += end - i - 1;
                    i = end - 1;
                }
                break;
            case State::Text:
                if (c == '"') {
                    state = State::Code;
                } else if (++textBytes > kMaxJsonText) {
                    return LoadError{file, textStart.ToString(),
                                     "a text longer than " + std::to_string(kMaxJsonText) + " bytes"};
                } else if (c == '\\' && next != '\n') {
                    ++i;
                    ++at.column;
                }
                break;
            case State::LineComment:
                if (c == '\n') state = State::Code;
                break;
            case State::BlockComment:
                if (c == '*' && next == '/') {
                    state = State::Code;
                    ++i;
                    ++at.column;
                }
                break;
        }
        // Tests text[i] rather than c, because i may have moved. After a trailing backslash i
        // equals the size, where std::string yields '\0'.
        if (text[i] == '\n') {
            ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<LoadError> ParseJsonText(const std::string& content, const std::string& file, nlohmann::json& out) {
    if (auto error = CheckShape(content, file)) return error;
    try {
        // The last argument lets the parser ignore comments, which CheckShape also steps over. If
        // parsing throws, out keeps its former value.
        out = nlohmann::json::parse(content, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        Place at;
        for (size_t i = 0; i + 1 < e.byte && i < content.size(); ++i) {
            if (content[i] == '\n') {
                ++at.line;
                at.column = 1;
            } else {
                ++at.column;
            }
        }
        return LoadError{file, at.ToString(), "not valid JSON"};
    } catch (const nlohmann::json::exception& e) {
        return LoadError{file, "", std::string("not readable JSON: ") + e.what()};
    }
    return std::nullopt;
}

std::optional<LoadError> ReadJsonFile(const std::filesystem::path& path, nlohmann::json& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return LoadError{path.string(), "", "no such file"};
    // When the size cannot be read, file_size returns the largest value, so that case is refused
    // here too.
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes)
        return LoadError{path.string(), "", "larger than 16 MiB"};
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ParseJsonText(text.str(), path.string(), out);
}

}  // namespace engine
