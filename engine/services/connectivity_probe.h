#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/class_info.h"

namespace engine {

// What one check saw: the address asked and the ping time, if an echo came back.
struct PingRecord {
    std::string address;
    std::optional<double> milliseconds;
};

// Checks connectivity with one echo to the configured address (NetworkStatus). The answer comes
// exactly once per accepted check: connected when the echo returned before `timeout` seconds of
// scaled frame time with a ping time from 1 to 179 ms inclusive; not connected otherwise. A
// loopback echo, well under 1 ms, therefore counts as not connected. One check at a time: a check
// asked for while one runs is ignored and never answered. With the network simulation on, the
// echo is the simulation's and nothing is sent.
class ConnectivityProbe : public Component {
public:
    using Answer = std::function<void(bool connected, const PingRecord& record)>;

    static void Describe(ClassInfo<ConnectivityProbe>& c);
    static bool CountsAsConnected(double milliseconds) { return milliseconds >= 1.0 && milliseconds <= 179.0; }

    // False when a check is already running; the new one is dropped.
    bool Check(Answer answer);
    bool IsChecking() const { return static_cast<bool>(answer_); }

    void OnFrame() override;

private:
    void Finish(std::optional<double> milliseconds);

    float timeout_ = 1.0f;
    Answer answer_;
    PingRecord record_;
    double elapsed_ = 0.0;
    uint64_t check_ = 0;  // numbers the checks, so a late echo of an earlier one is not taken
    bool simulated_ = false;
    std::optional<double> simulatedPing_;
    std::optional<std::optional<double>> echo_;  // the real echo's answer once it arrived
};

}  // namespace engine
