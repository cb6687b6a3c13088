/*
 * Turns scenario text into steps. ParseScenario cuts the text into lines, and TokenizeScenarioLine
 * picks a reader for each token by its first character. The readers for quoted texts, words and
 * lists share one index into the line and move it past what they took. A reader that fails sets a
 * message and returns false, which ends the parse at that line and keeps the steps before it. Each
 * step also carries a source text rebuilt from its tokens, so the file's own spacing and comments
 * do not show in it.
 */
#include "app/scenario/scenario_script.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <system_error>

namespace app {
namespace {

// The newline is absent because ParseScenario has already split on it. The carriage return counts
// as space, so a file with CRLF line ends reads the same.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A character that ends a bare word.
bool EndsWord(char c) {
    return IsSpace(c) || c == '#';
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Numbers are recognised by shape first, so that words like "inf", "nan" or "0x10" stay words
// and a typo such as "1.5.2" is not half read.
bool ReadNumber(std::string_view word, ScenarioToken& token) {
    std::string_view digits = word;
    // The sign comes off by hand because from_chars accepts no leading plus, and its unsigned form
    // no minus. A second sign, as in "--3", fails the digit test below.
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    if (digits.empty() ||
        !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
        return false;
    const bool isFloat = digits.find_first_of(".eE") != std::string_view::npos;
    const char* begin = digits.data();
    const char* end = digits.data() + digits.size();
    const bool negative = word.front() == '-';
    if (isFloat) {
        double value = 0;
        auto [stop, ec] = std::from_chars(begin, end, value);
        // The whole word must be used up, so "1.5.2" fails with its last ".2" left over. A value
        // out of range, such as 1e999, fails too.
        if (ec != std::errc() || stop != end) return false;
        token.kind = ScenarioToken::Kind::Float;
        token.number = negative ? -value : value;
    } else {
        uint64_t value = 0;
        auto [stop, ec] = std::from_chars(begin, end, value);
        // The limit keeps both the cast and the negation from overflowing. The lowest Int is
        // therefore -9223372036854775807; one below that is no number here, and as a bare argument
        // it stays a Word.
        if (ec != std::errc() || stop != end || value > uint64_t{INT64_MAX}) return false;
        token.kind = ScenarioToken::Kind::Int;
        token.integer = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
        token.number = static_cast<double>(token.integer);
    }
    // The token is written only once the checks have passed, so after a false return the caller
    // can still fill it as a Word. The text keeps the spelling, plus sign included.
    token.text = std::string(word);
    return true;
}

// A quoted text starting at line[i] == '"'; leaves i just past the closing quote.
bool ReadQuoted(std::string_view line, size_t& i, std::string& text, std::string& error) {
    ++i;
    while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') return true;
        if (c == '\\') {
            // A backslash before anything else, or at the end of the line, is an error rather than
            // a literal character.
            if (i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                text += line[i++];
                continue;
            }
            error = "a text may only escape \\\" and \\\\";
            return false;
        }
        text += c;
    }
    error = "a text is missing its closing quote";
    return false;
}

// Stops at a space or '#', so `a#b` gives the word "a" and the rest is a comment. The word can
// come back empty, as for a lone "@"; TokenizeScenarioLine checks for that.
bool ReadWord(std::string_view line, size_t& i, std::string& word, std::string& error) {
    const size_t start = i;
    while (i < line.size() && !EndsWord(line[i])) {
        if (line[i] == '"') {
            error = "a quote inside a word; put the whole text in quotes";
            return false;
        }
        ++i;
    }
    word = std::string(line.substr(start, i - start));
    return true;
}

// Expects line[i] to be '['. Commas and spaces separate alike, so `[1 2,,3]` holds three numbers
// and `[]` is a valid empty list.
bool ReadList(std::string_view line, size_t& i, ScenarioToken& token, std::string& error) {
    ++i;
    std::vector<std::string> written;
    while (true) {
        while (i < line.size() && (IsSpace(line[i]) || line[i] == ',')) ++i;
        // A '#' starts a comment inside a list as well, and a list cannot run on to the next line.
        if (i >= line.size() || line[i] == '#') {
            error = "a list is missing its closing ]";
            return false;
        }
        if (line[i] == ']') {
            ++i;
            break;
        }
        const size_t start = i;
        while (i < line.size() && !IsSpace(line[i]) && line[i] != ',' && line[i] != ']' &&
               line[i] != '#')
            ++i;
        const std::string_view element = line.substr(start, i - start);
        ScenarioToken number;
        if (!ReadNumber(element, number)) {
            error = "a list holds numbers only, not " + std::string(element);
            return false;
        }
        // ReadNumber fills `number` for an Int too, so 1 and 0.92 go into the list the same way.
        token.list.push_back(number.number);
        written.push_back(number.text);
    }
    token.kind = ScenarioToken::Kind::List;
    token.text = "[";
    // Spacing is normalised but the numbers keep their spelling: `[1,0.50]` becomes `[1, 0.50]`.
    for (size_t k = 0; k < written.size(); ++k) token.text += (k ? ", " : "") + written[k];
    token.text += "]";
    return true;
}

}  // namespace

std::string ScenarioToken::Written() const {
    switch (kind) {
        case Kind::Text:
            return Quote(text);
        case Kind::Object: {
            // A path goes back into quotes when it would not read bare. One with a backslash is
            // quoted and escaped too, and reads back to the same path.
            const bool bare = !text.empty() && text.find_first_of(" \t\"#\\") == std::string::npos;
            return "@" + (bare ? text : Quote(text));
        }
        default:
            return text;
    }
}

// A blank line or a pure comment succeeds with no tokens. After a failure `tokens` still holds
// those read before the bad one.
bool TokenizeScenarioLine(std::string_view line, std::vector<ScenarioToken>& tokens,
                          std::string& error) {
    tokens.clear();
    size_t i = 0;
    while (true) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i >= line.size() || line[i] == '#') return true;

        ScenarioToken token;
        const char c = line[i];
        if (c == '"') {
            token.kind = ScenarioToken::Kind::Text;
            if (!ReadQuoted(line, i, token.text, error)) return false;
        } else if (c == '[') {
            if (!ReadList(line, i, token, error)) return false;
        } else if (c == '@') {
            ++i;
            token.kind = ScenarioToken::Kind::Object;
            const bool read = i < line.size() && line[i] == '"'
                                  ? ReadQuoted(line, i, token.text, error)
                                  : ReadWord(line, i, token.text, error);
            if (!read) return false;
            if (token.text.empty()) {
                error = "@ needs the path of an object";
                return false;
            }
        } else {
            std::string word;
            if (!ReadWord(line, i, word, error)) return false;
            // Only bare words are tried as numbers, so `"3"` stays a Text and `@3` an Object.
            if (!ReadNumber(word, token)) {
                token.kind = ScenarioToken::Kind::Word;
                token.text = std::move(word);
            }
        }
        // Whatever follows a token must separate it from the next one, so `"a"b` or `[1]x`
        // is reported instead of read as two arguments.
        if (i < line.size() && !EndsWord(line[i])) {
            // A bare word always ends at a separator, so only a closing quote or bracket can lead
            // here.
            error = "missing space after " + token.Written();
            return false;
        }
        tokens.push_back(std::move(token));
    }
}

ScenarioScript ParseScenario(std::string_view text) {
    ScenarioScript script;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        ++lineNumber;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // Skips the newline. On a last line without one this lands past the end and stops the
        // loop, so that line is still read.
        pos = end + 1;

        std::vector<ScenarioToken> tokens;
        std::string error;
        if (!TokenizeScenarioLine(line, tokens, error)) {
            script.error = ScenarioSyntaxError{lineNumber, error};
            return script;
        }
        // Skipped lines have already been counted, so step and error lines match the file.
        if (tokens.empty()) continue;
        if (tokens.front().kind != ScenarioToken::Kind::Word) {
            script.error = ScenarioSyntaxError{
                lineNumber, "a step starts with its verb, not " + tokens.front().Written()};
            return script;
        }
        ScenarioStep step;
        step.line = lineNumber;
        step.verb = tokens.front().text;
        step.source = step.verb;
        for (size_t k = 1; k < tokens.size(); ++k) {
            // The source text must be taken before the token is moved into the arguments on the
            // next line.
            step.source += ' ' + tokens[k].Written();
            step.args.push_back(std::move(tokens[k]));
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

}  // namespace app
