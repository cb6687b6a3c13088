#pragma once

#include <string>

namespace engine {

class AssetFolder;
class Trace;

// Where the connectivity probe sends its echo. The address is numeric (IPv4 or IPv6), so a check
// never waits on a name lookup; `port` is the TCP fallback's when echo sockets are not allowed.
struct ProbeTarget {
    enum class Method { Echo, Tcp };
    std::string address = "127.0.0.1";
    int port = 80;
    Method method = Method::Echo;  // Echo falls back to Tcp where the system refuses echo sockets
};

// A network made up for offline builds and scenarios: the probe answers from it instead of
// sending anything, and reachability follows it.
struct NetworkSimulation {
    bool on = false;
    bool online = true;
    double pingMs = 40.0;
    bool reachable = true;
};

// The device's network as the game sees it, from config/network.json. Reachability: with the
// simulation on, its `reachable` setting; with the real network, whether the probe's last check
// got an echo back at all (any ping time), which is false until the first check answers.
class NetworkStatus {
public:
    static NetworkStatus Load(const AssetFolder& assets, Trace& trace);

    const ProbeTarget& Probe() const { return probe_; }
    void SetProbe(ProbeTarget probe) { probe_ = std::move(probe); }
    const NetworkSimulation& Simulation() const { return simulation_; }
    void Simulate(NetworkSimulation simulation) { simulation_ = simulation; }

    bool IsReachable() const { return simulation_.on ? simulation_.reachable : lastEcho_; }
    // The real probe's answers feed reachability.
    void NoteEcho(bool echoed) { lastEcho_ = echoed; }

private:
    ProbeTarget probe_;
    NetworkSimulation simulation_;
    bool lastEcho_ = false;
};

}  // namespace engine
