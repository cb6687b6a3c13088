#pragma once

#include <atomic>
#include <functional>
#include <optional>

#include "engine/services/background_worker.h"
#include "engine/services/network_status.h"

namespace engine {

// One echo to the probe's target, on the calling thread: an unprivileged ICMP echo where the
// system allows echo sockets (net.ipv4.ping_group_range), otherwise the time a TCP connection to
// the target's port takes to open. Milliseconds from sending to the answer; nothing when no answer
// came within `timeoutSeconds` of real time, the peer refused, or the address is not numeric.
std::optional<double> MeasureEcho(const ProbeTarget& target, double timeoutSeconds,
                                  const std::atomic<bool>& stopping);

// Sends echoes off the main thread; each answer is delivered on the main thread (during the
// frame, from the session's end-of-frame hook) to its callback.
class EchoSender {
public:
    using Answer = std::function<void(std::optional<double> milliseconds)>;

    void Send(const ProbeTarget& target, double timeoutSeconds, Answer answer);
    void DeliverCompleted() { worker_.DeliverCompleted(); }

private:
    BackgroundWorker worker_{1};
};

}  // namespace engine
