/*
 * Tests ConnectivityProbe against simulated ping times and against real connections to listeners
 * on this machine, and MeasureEcho on its own. The fixture provides the network status and the
 * echo sender to a world holding one probe. RunCheck then steps that world and delivers finished
 * echoes until the probe has answered. Game time decides the probe's time-out, while MeasureEcho
 * is held to real time.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/services/connectivity_probe.h"
#include "engine/services/echo_sender.h"
#include "engine/services/network_status.h"

namespace {

using engine::ConnectivityProbe;
using engine::NetworkSimulation;
using engine::ProbeTarget;

// A TCP listener on loopback; with `fill` its queue is stuffed so that a further connection waits
// unanswered, as a peer that is slow to reply.
class Listener {
public:
    // The zeroed address leaves the port at 0, so the system picks a free one and getsockname
    // reads it back. Nothing ever accepts: the system completes connections by itself while the
    // queue has room, which is all a listening peer needs to do here.
    explicit Listener(bool fill = false) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd_, fill ? 0 : 16);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        for (int i = 0; fill && i < 8; ++i) {
            // Non-blocking, since a blocking connect would hang the constructor once the queue is
            // full. With a backlog of 0, eight attempts are more than enough to fill it, and their
            // results are not needed.
            const int client = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
            fillers_.push_back(client);
        }
    }
    ~Listener() {
        for (int client : fillers_) close(client);
        close(fd_);
    }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

// A closed port: bound once, then released.
int FreePort() {
    // The port is read before the destructor closes the socket, so nobody listens on it by the
    // time the caller has the number.
    Listener listener;
    return listener.Port();
}

class ProbeTest : public ::testing::Test {
protected:
    // The services are provided before the probe is created. They are also declared above world_,
    // so the world and its probe are destroyed first.
    ProbeTest() : world_(Registry()) {
        world_.Provide(network_);
        world_.Provide(echoes_);
        probe_ = world_.CreateObject("Probe").AddComponent<ConnectivityProbe>();
    }

    static const engine::Registry& Registry() {
        static engine::Registry registry = [] {
            engine::Registry r;
            r.Register<ConnectivityProbe>("ConnectivityProbe");
            return r;
        }();
        return registry;
    }

    // Frames until the probe answers; the number of answers it gave.
    int RunCheck(int maxFrames = 600) {
        // Restarted for each check, so that a callback running twice shows up as 2. connected_ and
        // record_ keep their old values if no answer comes.
        answers_ = 0;
        probe_->Check([this](bool connected, const engine::PingRecord& record) {
            ++answers_;
            connected_ = connected;
            record_ = record;
        });
        // The limit keeps a probe that never answers from hanging the test: 600 frames are 10 s of
        // game time but, with the sleep, at least 0.12 s of real time.
        for (int i = 0; i < maxFrames && probe_->IsChecking(); ++i) {
            world_.Step();
            echoes_.DeliverCompleted();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return answers_;
    }

    engine::NetworkStatus network_;
    engine::EchoSender echoes_;
    engine::World world_;
    ConnectivityProbe* probe_ = nullptr;
    int answers_ = 0;
    bool connected_ = false;
    engine::PingRecord record_;
};

TEST_F(ProbeTest, SimulatedPingTimesCountFromOneTo179Milliseconds) {
    struct Case {
        bool online;
        double pingMs;
        bool connected;
    };
    // 1 and 179 are the outermost times that count, 0.5 and 180 fall just outside. The last case
    // has a good ping time but is offline, and that decides.
    const Case cases[] = {{true, 0.5, false}, {true, 1, true}, {true, 40, true},
                          {true, 179, true},  {true, 180, false}, {true, 2000, false}, {false, 40, false}};
    for (const Case& c : cases) {
        network_.Simulate(NetworkSimulation{true, c.online, c.pingMs, c.online});
        EXPECT_EQ(RunCheck(), 1) << c.pingMs;
        EXPECT_EQ(connected_, c.connected) << c.online << " " << c.pingMs;
    }
}

TEST_F(ProbeTest, OneCheckAtATimeAndTheTimeOutCountsScaledTime) {
    // Offline, so nothing answers and the check can only end by its time-out.
    network_.Simulate(NetworkSimulation{true, false, 40, false});
    int first = 0, second = 0;
    ASSERT_TRUE(probe_->Check([&](bool, const engine::PingRecord&) { ++first; }));
    // Refused while the first check runs; its callback must not be kept for later, as the count of
    // 0 below shows.
    EXPECT_FALSE(probe_->Check([&](bool, const engine::PingRecord&) { ++second; }));
    world_.Time().SetTimeScale(0.1f);
    int frames = 0;
    while (probe_->IsChecking() && frames < 10000) {
        world_.Step();
        ++frames;
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // 1 s of game time at a tenth of the speed: about 600 frames of 1/60 s.
    EXPECT_NEAR(frames, 601, 2);
}

TEST_F(ProbeTest, RealEchoesOnLoopback) {
    Listener listening;
    Listener slow(/*fill=*/true);
    struct Case {
        const char* what;
        ProbeTarget target;
        bool echoed;
    };
    // The last three fail for different reasons: a closed port refuses, a full queue gives no
    // reply, and a host name is not accepted as a target even though its port is listening.
    const Case cases[] = {
        {"listening peer", {"127.0.0.1", listening.Port(), ProbeTarget::Method::Tcp}, true},
        {"echo socket or its fallback", {"127.0.0.1", listening.Port(), ProbeTarget::Method::Echo}, true},
        {"absent peer", {"127.0.0.1", FreePort(), ProbeTarget::Method::Tcp}, false},
        {"slow peer", {"127.0.0.1", slow.Port(), ProbeTarget::Method::Tcp}, false},
        {"not a numeric address", {"localhost", listening.Port(), ProbeTarget::Method::Tcp}, false},
    };
    for (const Case& c : cases) {
        network_.SetProbe(c.target);
        EXPECT_EQ(RunCheck(), 1) << c.what;
        EXPECT_EQ(record_.milliseconds.has_value(), c.echoed) << c.what;
        // An echo from this machine is normally far under a millisecond, so not counted as
        // connected; on a loaded machine it can take longer, so the answer follows the time measured.
        EXPECT_EQ(connected_, record_.milliseconds && ConnectivityProbe::CountsAsConnected(*record_.milliseconds))
            << c.what;
        // The network status follows the outcome of the probe just made, whatever the time
        // measured.
        EXPECT_EQ(network_.IsReachable(), c.echoed) << c.what;
    }
}

TEST(MeasureEcho, SlowPeerEndsAtTheTimeOut) {
    Listener slow(/*fill=*/true);
    // Stays false for the whole call, and the wait below still runs its full length, so false
    // means carry on.
    const std::atomic<bool> running{false};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(engine::MeasureEcho({"127.0.0.1", slow.Port(), ProbeTarget::Method::Tcp}, 0.3, running));
    const auto took = std::chrono::steady_clock::now() - start;
    // The lower bound leaves 20 ms of slack under the 0.3 s time-out; the upper one is wide so
    // that a busy machine does not fail the test.
    EXPECT_GE(took, std::chrono::milliseconds(280));
    EXPECT_LT(took, std::chrono::milliseconds(1500));
}

}  // namespace
