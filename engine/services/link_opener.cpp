/*
 * Checks links against a narrow set of rules and hands those that pass to the desktop through
 * xdg-open. Open asks Refusal for a reason, traces the outcome, records an accepted link and, if
 * hand-off is on, starts the program. Started processes are kept in children_ and collected
 * without waiting, before each new start and on destruction.
 */
#include "engine/services/link_opener.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/trace.h"

extern char** environ;

namespace engine {
namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The link as a trace line can show it: control and non-ASCII bytes as \xNN.
// Far beyond any store or web page link, short enough that a trace line stays readable.
constexpr size_t kMaxLinkLength = 4096;
constexpr size_t kMaxPrintedLength = 200;

// Meant for refused links, whose line breaks would split a trace line. A newline prints as \x0a; a
// 5000-byte link shows its first 200 bytes, then "... (5000 bytes)".
std::string Printable(const std::string& link) {
    std::string out;
    for (unsigned char c : link.substr(0, kMaxPrintedLength)) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    if (link.size() > kMaxPrintedLength) out += "... (" + std::to_string(link.size()) + " bytes)";
    return out;
}

bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

}  // namespace

LinkOpener::~LinkOpener() { ReapFinished(); }

// Stored in lower case because Refusal compares it with the link's lowered scheme.
void LinkOpener::SetStoreScheme(std::string scheme) { storeScheme_ = Lower(std::move(scheme)); }

std::string LinkOpener::Refusal(const std::string& link) const {
    if (link.empty()) return "empty link";
    if (link.size() > kMaxLinkLength) return "longer than " + std::to_string(kMaxLinkLength) + " characters";
    for (unsigned char c : link) {
        // A link is plain URL text; these never belong in one unescaped.
        if (c <= 0x20 || c >= 0x7f) return "space, control or non-ASCII character";
        if (std::string_view("\"'<>\\`{}|^").find(static_cast<char>(c)) != std::string_view::npos)
            return "quote or unsafe character";
    }
    const size_t colon = link.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(link[0])) ||
        !std::all_of(link.begin(), link.begin() + static_cast<long>(colon), IsSchemeChar))
        return "no scheme";
    const std::string scheme = Lower(link.substr(0, colon));
    const std::string rest = link.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (rest.size() <= 2 || rest.compare(0, 2, "//") != 0) return "no host";
        return {};
    }
    if (!storeScheme_.empty() && scheme == storeScheme_) {
        if (rest.empty()) return "nothing after the scheme";
        return {};
    }
    return "scheme " + scheme + " is not opened";
}

bool LinkOpener::Open(const std::string& link) {
    const std::string why = Refusal(link);
    if (!why.empty()) {
        trace_.Write("open link refused (" + why + "): " + Printable(link));
        return false;
    }
    opened_.push_back(link);
    trace_.Write("open link " + link);
    if (handOff_) HandToDesktop(link);
    // True means the link was accepted; a failed start of xdg-open is only traced.
    return true;
}

void LinkOpener::HandToDesktop(const std::string& link) {
    ReapFinished();
    std::string program = "xdg-open";
    // argv needs writable strings, hence the copies. The link is one argument with no shell in
    // between, and as Refusal makes it begin with a letter, it cannot be taken for an option.
    std::string argument = link;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        trace_.Write("open link: xdg-open could not be started");
        return;
    }
    children_.push_back(child);
}

void LinkOpener::ReapFinished() {
    // waitpid gives 0 while the child runs, its id once it has finished and -1 on an error such as
    // no such child; the last two leave the list. Uncollected children would stay behind as
    // zombies.
    std::erase_if(children_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace engine
