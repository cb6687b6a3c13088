#pragma once

#include <string>
#include <vector>

namespace engine {

class Trace;

// Opens a link in the store or the browser. Every request is recorded and traced; links go to
// the desktop only when a real handler was switched on (play with a display), never in headless
// runs and tests.
class LinkOpener {
public:
    explicit LinkOpener(Trace& trace) : trace_(trace) {}

    void Open(const std::string& link);
    const std::vector<std::string>& Opened() const { return opened_; }

private:
    Trace& trace_;
    std::vector<std::string> opened_;
};

}  // namespace engine
