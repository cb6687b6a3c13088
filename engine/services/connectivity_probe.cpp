/*
 * Runs one connectivity check at a time: Check starts it, OnFrame polls it, and Finish ends it by
 * calling the stored answer. That stored callback doubles as the running flag, so it must not be
 * empty. The echo is either the simulated ping or comes from EchoSender, whose callback only
 * stores the result for OnFrame to judge.
 */
#include "engine/services/connectivity_probe.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/services/echo_sender.h"
#include "engine/services/network_status.h"

namespace engine {

void ConnectivityProbe::Describe(ClassInfo<ConnectivityProbe>& c) {
    c.Field("timeout", &ConnectivityProbe::timeout_);
}

bool ConnectivityProbe::Check(Answer answer) {
    if (IsChecking()) return false;
    answer_ = std::move(answer);
    elapsed_ = 0.0;
    echo_.reset();
    ++check_;
    const NetworkStatus* network = GetWorld().Service<NetworkStatus>();
    const ProbeTarget target = network ? network->Probe() : ProbeTarget{};
    record_ = PingRecord{target.address, std::nullopt};
    simulated_ = network && network->Simulation().on;
    if (simulated_) {
        simulatedPing_.reset();
        if (network->Simulation().online) simulatedPing_ = network->Simulation().pingMs;
        return true;
    }
    if (auto* sender = GetWorld().Service<EchoSender>()) {
        // The echo itself waits in real time, at most as long as the time-out in normal play.
        sender->Send(target, std::max(0.0f, timeout_),
                     [probe = MakeRef(this), check = check_](std::optional<double> milliseconds) {
                         if (probe && probe->check_ == check && probe->IsChecking())
                             probe->echo_ = milliseconds;
                     });
    }
    return true;
}

void ConnectivityProbe::OnFrame() {
    if (!IsChecking()) return;
    elapsed_ += Time().PreciseDeltaTime();
    if (simulated_) {
        // A simulated ping of 120 ms finishes on the first frame with 120 ms elapsed; one longer
        // than the time-out is left to the last test.
        if (simulatedPing_ && *simulatedPing_ <= elapsed_ * 1000.0 && *simulatedPing_ <= timeout_ * 1000.0)
            return Finish(simulatedPing_);
    } else if (echo_) {
        // The outer optional says that an answer arrived, the inner one whether it holds a time. A
        // failure ends the check at once; a time first seen after the time-out counts as none.
        if (!echo_->has_value() || elapsed_ <= timeout_) return Finish(*echo_);
    }
    if (elapsed_ >= timeout_) Finish(std::nullopt);
}

void ConnectivityProbe::Finish(std::optional<double> milliseconds) {
    record_.milliseconds = milliseconds;
    if (!simulated_)
        if (auto* network = GetWorld().Service<NetworkStatus>()) network->NoteEcho(milliseconds.has_value());
    const bool connected = milliseconds && CountsAsConnected(*milliseconds);
    Answer answer = std::move(answer_);
    // A moved-from function may still test as set, so it is emptied explicitly; IsChecking is then
    // already false inside the callback.
    answer_ = nullptr;
    answer(connected, record_);
}

}  // namespace engine
