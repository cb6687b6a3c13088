/*
 * Starts from the built-in defaults and lays the "probe" and "simulation" sections of the network
 * config over them. The two sections are read independently, so either may be left out. Bad method
 * or port values are traced and do not stop the load.
 */
#include "engine/services/network_status.h"

#include "engine/assets/asset_folder.h"
#include "engine/core/trace.h"
#include "engine/services/config_file.h"

namespace engine {

NetworkStatus NetworkStatus::Load(const AssetFolder& assets, Trace& trace) {
    NetworkStatus status;
    const auto path = assets.Config("network");
    const auto json = ReadConfigFile(path, trace);
    if (!json) return status;

    if (json->contains("probe")) {
        const auto& probe = (*json)["probe"];
        ReadSetting(probe, "address", status.probe_.address, path, trace);
        ReadSetting(probe, "port", status.probe_.port, path, trace);
        std::string method = "echo";
        ReadSetting(probe, "method", method, path, trace);
        // The match is exact: "TCP" in capitals is traced as unknown and the probe stays on Echo.
        if (method == "tcp") status.probe_.method = ProbeTarget::Method::Tcp;
        else if (method != "echo")
            trace.Write(path.string() + ": \"method\" is \"echo\" or \"tcp\", not \"" + method + "\"");
        // Ports run from 1 to 65535, so 0 or 70000 becomes 80. The test applies to the echo method
        // too, because that can fall back to TCP.
        if (status.probe_.port < 1 || status.probe_.port > 65535) {
            trace.Write(path.string() + ": \"port\" " + std::to_string(status.probe_.port) +
                        " is not a TCP port; using 80");
            status.probe_.port = 80;
        }
    }
    if (json->contains("simulation")) {
        const auto& simulation = (*json)["simulation"];
        ReadSetting(simulation, "on", status.simulation_.on, path, trace);
        ReadSetting(simulation, "online", status.simulation_.online, path, trace);
        ReadSetting(simulation, "pingMs", status.simulation_.pingMs, path, trace);
        ReadSetting(simulation, "reachable", status.simulation_.reachable, path, trace);
    }
    return status;
}

}  // namespace engine
