/*
 * Sends one ICMP echo request to a host's first IPv4 address and turns the matching reply into a
 * line of text. The constructor first opens an ICMP datagram socket and, if that is refused, a raw
 * ICMP socket. It records the choice in raw_, and Ping later uses that flag to decide whether
 * replies start with an IP header and whether their id must be checked. Each Ping call bumps
 * sequence_ so a reply can be tied to its own request. CanPing builds a new Tping for every call.
 */
#include "platform/Tping.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr char kPayload[] = "IMConfigMgr-probe-01"; // 20 characters
// sizeof counts the terminating NUL, so 1 is taken off, leaving the 20 bytes sent after the ICMP
// header.
constexpr size_t kPayloadSize = sizeof kPayload - 1;
// Counted from the send, not per wait: each poll gets only the part still left, so unrelated
// packets use up the same budget.
constexpr int kTimeoutMs = 500;
// The UTF-8 bytes of U+3000, used as the separator in the result text.
const char* const kFullWidthSpace = "\u3000";

// One's-complement sum of big-endian 16-bit words. Ping calls it while the checksum field is still
// zero from the packet's zero initialisation.
uint16_t Checksum(const unsigned char* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    // An odd last byte is taken as the high half of a word. For example, bytes 01 02 03 add 0x0102
    // and 0x0300.
    if (size % 2)
        sum += static_cast<uint32_t>(data[size - 1] << 8);
    // Folds carries back in until the sum fits 16 bits. For example, 0x1FFFE becomes 0xFFFE + 0x1
    // = 0xFFFF.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    // The sum was built big-endian, so htons stores it in the header in network order.
    return htons(static_cast<uint16_t>(~sum));
}

} // namespace

Tping::Tping() {
    // If neither socket opens, fd_ stays negative and raw_ stays false; Ping then returns kNoHost
    // after resolving.
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd_ < 0) {
        fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        raw_ = fd_ >= 0;
    }
    if (fd_ >= 0) {
        // Set on whichever socket opened; a failure here is ignored.
        int ttl = 64;
        ::setsockopt(fd_, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    }
}

Tping::~Tping() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::string Tping::Ping(const std::string& host) {
    // Starting from kNoHost makes every early return, and the catch, report "no host" unless a
    // reply was formatted.
    std::string result = kNoHost;
    try {
        if (host.empty())
            return result;
        // IPv4 only, which is what makes the sockaddr_in cast below hold.
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
            return result;
        // Copied out before freeaddrinfo releases the list; any further addresses are ignored.
        sockaddr_in target = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
        ::freeaddrinfo(found);
        char dotted[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &target.sin_addr, dotted, sizeof dotted);
        // Checked after resolving, so an unknown host and an unusable socket give the same text.
        if (fd_ < 0)
            return result;

        const uint16_t id = static_cast<uint16_t>(::getpid() ^ reinterpret_cast<uintptr_t>(this));
        // Pre-increment, so the first ping uses sequence 1; the unsigned short wraps from 65535 to
        // 0.
        const uint16_t seq = ++sequence_;
        unsigned char packet[sizeof(icmphdr) + kPayloadSize] = {};
        auto* request = reinterpret_cast<icmphdr*>(packet);
        request->type = ICMP_ECHO;
        request->code = 0;
        request->un.echo.id = htons(id);
        request->un.echo.sequence = htons(seq);
        std::memcpy(packet + sizeof(icmphdr), kPayload, kPayloadSize);
        // Filled in last, because the checksum covers the whole packet including the payload.
        request->checksum = Checksum(packet, sizeof packet);

        // The clock starts before sendto, so the round trip includes the time spent sending.
        auto sent = std::chrono::steady_clock::now();
        if (::sendto(fd_, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&target),
                     sizeof target) < 0)
            return result;
        auto deadline = sent + std::chrono::milliseconds(kTimeoutMs);
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // Truncated to whole milliseconds, so less than 1 ms left counts as timed out.
            if (left.count() <= 0)
                return result;
            pollfd p{fd_, POLLIN, 0};
            int r = ::poll(&p, 1, static_cast<int>(left.count()));
            // An interrupted poll is retried with the remaining time recomputed.
            if (r < 0 && errno == EINTR)
                continue;
            // 0 means the time ran out; any other poll error also ends the ping.
            if (r <= 0)
                return result;
            // Anything past 1500 bytes is cut off by recvfrom.
            unsigned char reply[1500];
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            ssize_t n = ::recvfrom(fd_, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
            if (n <= 0)
                continue;
            size_t offset = 0;
            // Raw sockets deliver the IP header too; ihl counts 32-bit words, so ihl 5 gives a
            // 20-byte offset.
            if (raw_) {
                if (static_cast<size_t>(n) < sizeof(iphdr))
                    continue;
                offset = static_cast<size_t>(reinterpret_cast<const iphdr*>(reply)->ihl) * 4;
            }
            if (static_cast<size_t>(n) < offset + sizeof(icmphdr))
                continue;
            const auto* icmp = reinterpret_cast<const icmphdr*>(reply + offset);
            // For a true echo reply this is the echoed payload, normally 20.
            size_t dataSize = static_cast<size_t>(n) - offset - sizeof(icmphdr);
            if (icmp->type == ICMP_ECHOREPLY) {
                // A datagram socket gets only its own replies (the kernel sets the id); a raw socket
                // sees every reply of the machine.
                if (ntohs(icmp->un.echo.sequence) != seq || (raw_ && ntohs(icmp->un.echo.id) != id) ||
                    from.sin_addr.s_addr != target.sin_addr.s_addr)
                    continue;
                // Truncated to whole milliseconds, so a reply under 1 ms reports 0.
                auto rtt = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - sent);
                // For example, address A, 20 data bytes and 3 ms give "A", one U+3000, "20", three
                // U+3000, then "3".
                result = std::string(dotted) + kFullWidthSpace + std::to_string(dataSize) + kFullWidthSpace +
                         kFullWidthSpace + kFullWidthSpace + std::to_string(rtt.count());
                return result;
            }
            // Only a raw socket reaches this branch. Echo requests are skipped, and there must be
            // room for the quoted IP and ICMP headers.
            if (raw_ && icmp->type != ICMP_ECHO && dataSize >= sizeof(iphdr) + sizeof(icmphdr)) {
                // An error about our request (unreachable, time exceeded): the echo did not succeed.
                const auto* inner = reinterpret_cast<const iphdr*>(reply + offset + sizeof(icmphdr));
                // The quoted datagram's own header length locates the quoted ICMP header, our
                // original request.
                size_t innerOffset = offset + sizeof(icmphdr) + static_cast<size_t>(inner->ihl) * 4;
                if (static_cast<size_t>(n) >= innerOffset + sizeof(icmphdr)) {
                    const auto* ours = reinterpret_cast<const icmphdr*>(reply + innerOffset);
                    // A matching error ends the wait at once, instead of waiting out the full
                    // timeout.
                    if (ours->type == ICMP_ECHO && ntohs(ours->un.echo.id) == id &&
                        ntohs(ours->un.echo.sequence) == seq)
                        return kNoHost;
                }
            }
        }
    } catch (...) {
        // An exception, such as a failed allocation while building the text, leaves result at
        // kNoHost.
        return result;
    }
}

// Each call opens and closes its own socket; any reply text counts as reachable.
bool CanPing(const std::string& host) {
    Tping ping;
    return ping.Ping(host) != Tping::kNoHost;
}

} // namespace platform
