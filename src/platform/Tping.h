#pragma once
// The reachability probe: one ICMP echo to a host, answered with a text.

#include <string>

namespace platform {

class Tping {
public:
    // The result text when nothing answers.
    static constexpr const char* kNoHost = "Can not find host!";

    // Opens the ICMP socket (an ICMP datagram socket, a raw one when those are not allowed).
    Tping();
    ~Tping();
    Tping(const Tping&) = delete;
    Tping& operator=(const Tping&) = delete;

    // Resolves the host, sends one echo (20-character payload, TTL 64, 500 ms timeout) to its first
    // IPv4 address. On a reply: the address, a full-width space, the reply's data size, three
    // full-width spaces and the round trip in milliseconds; otherwise kNoHost.
    std::string Ping(const std::string& host);

private:
    int fd_ = -1;
    bool raw_ = false;
    unsigned short sequence_ = 0;
};

// True when Ping answers anything but Tping::kNoHost.
bool CanPing(const std::string& host);

} // namespace platform
