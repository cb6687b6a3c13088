#pragma once

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The one sink for the game's free-text trace lines. Play writes to a file (the data folder's
// trace.log, or --trace FILE), to stderr only when asked, and tests read the lines back from memory. Every line is
// kept in memory as well so that headless runs and scenarios can ask what was written.
class Trace {
public:
    enum class Echo { None, Stderr, File };

    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    void EchoToStderr();
    void EchoToNothing();
    // Returns false (and keeps the previous echo) when the file cannot be opened.
    bool EchoToFile(const std::string& path);

    void Write(std::string_view line);
    // Echoes every line kept so far, for lines written before the echo was chosen.
    void Replay();

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    void EchoLine(std::string_view line);

    Echo echo_ = Echo::None;
    std::ofstream file_;
    std::vector<std::string> lines_;
};

}  // namespace engine
