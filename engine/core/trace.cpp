/*
 * Keeps trace lines in memory and passes each on to the chosen echo. Write stores and echoes,
 * while Replay only echoes what is stored, so it adds no lines.
 */
#include "engine/core/trace.h"

#include <iostream>

namespace engine {

void Trace::EchoToStderr() { echo_ = Echo::Stderr; }

void Trace::EchoToNothing() { echo_ = Echo::None; }

bool Trace::EchoToFile(const std::string& path) {
    // Opened in a local first, so a failed open leaves the current file and echo untouched.
    std::ofstream file(path, std::ios::out | std::ios::trunc);
    if (!file) return false;
    file_ = std::move(file);
    echo_ = Echo::File;
    return true;
}

void Trace::Replay() {
    for (const std::string& line : lines_) EchoLine(line);
}

void Trace::Write(std::string_view line) {
    // A long play session must not grow without bound; scenarios and tests stay far below this.
    constexpr size_t kKept = 200000;
    // Dropping the oldest 100000 at once means the costly shift happens once per 100000 writes,
    // not on each.
    if (lines_.size() >= kKept) lines_.erase(lines_.begin(), lines_.begin() + kKept / 2);
    lines_.emplace_back(line);
    EchoLine(line);
}

void Trace::EchoLine(std::string_view line) {
    switch (echo_) {
        case Echo::None: break;
        case Echo::Stderr: std::cerr << line << '\n'; break;
        case Echo::File: file_ << line << '\n' << std::flush; break;
    }
}

bool Trace::Contains(std::string_view text) const {
    for (const auto& line : lines_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
