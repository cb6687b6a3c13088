#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

class Trace;

// Opens a link in the store or the browser. Only well-formed http, https and store-scheme links
// are handed on; anything else (other schemes, option-like text, spaces, quotes, control
// characters) is refused with a trace and never recorded as opened. What was handed on is
// recorded and traced; it reaches the desktop (xdg-open, given the link as its one argument,
// never through a shell) only once the app switches hand-off on, in a windowed play run.
class LinkOpener {
public:
    explicit LinkOpener(Trace& trace) : trace_(trace) {}
    ~LinkOpener();
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    void SetStoreScheme(std::string scheme);
    void EnableHandOff(bool enabled) { handOff_ = enabled; }

    // True when the link was handed on.
    bool Open(const std::string& link);
    const std::vector<std::string>& Opened() const { return opened_; }
    // Why `link` would be refused, or empty when it would be handed on.
    std::string Refusal(const std::string& link) const;

private:
    void HandToDesktop(const std::string& link);
    void ReapFinished();

    Trace& trace_;
    std::string storeScheme_ = "market";
    bool handOff_ = false;
    std::vector<std::string> opened_;
    std::vector<pid_t> children_;
};

}  // namespace engine
