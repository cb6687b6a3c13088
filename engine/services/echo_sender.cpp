/*
 * Measures how long a numeric address takes to respond, by ICMP echo or by the time a TCP
 * connection takes to open. MeasureEcho fixes one deadline and passes it down, so a fallback from
 * ICMP to TCP gets only the time left. Both ways wait through WaitFor, which also gives up once
 * stopping is set. EchoSender runs the measurement on its single worker thread, so echoes queue
 * one behind another, and answers come back through DeliverCompleted.
 */
#include "engine/services/echo_sender.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Closes the descriptor on every way out.
struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0) close(fd);
    }
};

// A socket address in the form the socket calls take; length is the size of the IPv4 or IPv6
// variant in use, not that of the storage.
struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
    int family = AF_UNSPEC;
};

// Tries IPv4, then IPv6, both pointers viewing the same storage. inet_pton takes literal addresses
// only, so a host name gives nothing and no name lookup can hold up the worker.
std::optional<Address> NumericAddress(const ProbeTarget& target) {
    Address address;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address.storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address.storage);
    if (inet_pton(AF_INET, target.address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(target.port));
        address.length = sizeof(sockaddr_in);
        address.family = AF_INET;
        return address;
    }
    if (inet_pton(AF_INET6, target.address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(target.port));
        address.length = sizeof(sockaddr_in6);
        address.family = AF_INET6;
        return address;
    }
    return std::nullopt;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits for `events` on fd in short slices, so that a shutdown is never held up by a slow peer.
bool WaitFor(int fd, short events, Clock::time_point deadline, const std::atomic<bool>& stopping) {
    while (!stopping) {
        // Recomputed on each pass against the fixed deadline, so interrupted waits do not extend
        // it. With 120 ms left the slices are 50, 50 and about 20 ms; less than a whole
        // millisecond truncates to zero and ends the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd entry{fd, events, 0};
        const int ready = poll(&entry, 1, static_cast<int>(std::min<long>(left.count(), 50)));
        // poll reports errors and hang-ups this way too, so true only tells the caller to look at
        // the socket.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
    return false;
}

// Internet checksum: the ones' complement of the sum of big-endian 16-bit words, an odd last byte
// counting as a high half. For the echo packet below the sum is 0x1b2b4; folding the carry gives
// 0xb2b5, and the result is 0x4d4a.
uint16_t Checksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2) sum += static_cast<uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

enum class EchoOutcome { Answered, NoAnswer, NotAllowed };

// Sets milliseconds only when the outcome is Answered. NotAllowed means the socket could not be
// opened or sending was not permitted, which lets the caller try TCP instead.
EchoOutcome IcmpEcho(const Address& address, Clock::time_point deadline,
                     const std::atomic<bool>& stopping, double& milliseconds) {
    const bool v4 = address.family == AF_INET;
    Socket socket_;
    socket_.fd = socket(address.family, SOCK_DGRAM | SOCK_CLOEXEC,
                       v4 ? static_cast<int>(IPPROTO_ICMP) : static_cast<int>(IPPROTO_ICMPV6));
    if (socket_.fd < 0) return EchoOutcome::NotAllowed;

    constexpr uint16_t kSequence = 1;
    uint8_t packet[16] = {};
    packet[0] = v4 ? 8 : 128;  // echo request
    packet[6] = kSequence >> 8;
    packet[7] = kSequence & 0xff;
    std::memcpy(packet + 8, "rickshaw", 8);
    // An ICMPv6 checksum also covers the IP addresses, so that one is left to the kernel.
    if (v4) {
        // The kernel puts in its own identifier and checksum for echo sockets; ours keeps the
        // packet valid wherever it does not.
        const uint16_t sum = Checksum(packet, sizeof packet);
        packet[2] = static_cast<uint8_t>(sum >> 8);
        packet[3] = static_cast<uint8_t>(sum & 0xff);
    }
    const auto start = Clock::now();
    if (sendto(socket_.fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&address.storage),
               address.length) < 0)
        return errno == EACCES || errno == EPERM ? EchoOutcome::NotAllowed : EchoOutcome::NoAnswer;
    while (WaitFor(socket_.fd, POLLIN, deadline, stopping)) {
        uint8_t reply[128];
        const ssize_t got = recv(socket_.fd, reply, sizeof reply, 0);
        // Skips failed receives (-1) and short datagrams, so the header bytes read below have
        // really arrived.
        if (got < 8) continue;
        const bool isReply = reply[0] == (v4 ? 0 : 129);
        const uint16_t sequence = static_cast<uint16_t>(reply[6] << 8 | reply[7]);
        if (isReply && sequence == kSequence) {
            milliseconds = MillisecondsSince(start);
            return EchoOutcome::Answered;
        }
    }
    return EchoOutcome::NoAnswer;
}

std::optional<double> TcpConnectTime(const Address& address, Clock::time_point deadline,
                                     const std::atomic<bool>& stopping) {
    Socket socket_;
    socket_.fd = socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_.fd < 0) return std::nullopt;
    const auto start = Clock::now();
    if (connect(socket_.fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0)
        return MillisecondsSince(start);
    if (errno != EINPROGRESS) return std::nullopt;
    if (!WaitFor(socket_.fd, POLLOUT, deadline, stopping)) return std::nullopt;
    // Writable means only that the attempt has ended; SO_ERROR tells whether it succeeded, and a
    // refused connection gives nothing.
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(socket_.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
        return std::nullopt;
    return MillisecondsSince(start);
}

}  // namespace

std::optional<double> MeasureEcho(const ProbeTarget& target, double timeoutSeconds,
                                  const std::atomic<bool>& stopping) {
    const auto address = NumericAddress(target);
    if (!address) return std::nullopt;
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    if (target.method == ProbeTarget::Method::Echo) {
        double milliseconds = 0;
        switch (IcmpEcho(*address, deadline, stopping, milliseconds)) {
            case EchoOutcome::Answered: return milliseconds;
            case EchoOutcome::NoAnswer: return std::nullopt;
            case EchoOutcome::NotAllowed: break;
        }
    }
    return TcpConnectTime(*address, deadline, stopping);
}

void EchoSender::Send(const ProbeTarget& target, double timeoutSeconds, Answer answer) {
    // The job keeps its own copies of target and answer, since Send may have returned before it
    // runs. Wrapping the answer in a completion keeps the worker thread from calling it.
    worker_.Post([target, timeoutSeconds, answer = std::move(answer)](const std::atomic<bool>& stopping) {
        const auto milliseconds = MeasureEcho(target, timeoutSeconds, stopping);
        return BackgroundWorker::Completion([answer, milliseconds] { answer(milliseconds); });
    });
}

}  // namespace engine
