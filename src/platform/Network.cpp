/*
 * Lists this machine's IPv4 addresses from getifaddrs and probes TCP ports. CanConnect resolves a
 * host and tries each address with a non-blocking connect through ConnectOne, all against one
 * shared deadline. IsPortInUse probes with a bind. Fd closes each socket when it goes out of
 * scope, so every return path releases it.
 */
#include "platform/Network.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

// Owns one descriptor and closes it once; a negative value, as a failed socket() returns, is never
// closed, and copying is deleted.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Tries one resolved address; true when the connection was established before the deadline.
bool ConnectOne(const addrinfo* ai, std::chrono::steady_clock::time_point deadline) {
    Fd fd(::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol));
    if (fd.get() < 0)
        return false;
    // A connect that completes at once, as can happen on loopback, needs no wait.
    if (::connect(fd.get(), ai->ai_addr, ai->ai_addrlen) == 0)
        return true;
    if (errno != EINPROGRESS)
        return false;
    // The loop repeats only after a poll interrupted by a signal, and recomputes the time left
    // from the deadline each time.
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd.get(), POLLOUT, 0};
        int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        int err = 0;
        socklen_t len = sizeof err;
        // Writability only says the attempt has finished; SO_ERROR tells whether it succeeded or
        // failed, for example with ECONNREFUSED.
        return ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
}

} // namespace

std::vector<std::string> GetLocalIPList() {
    std::vector<std::string> list;
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0)
        return list;
    for (ifaddrs* a = all; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP) ||
            (a->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if ((ntohl(in->sin_addr.s_addr) >> 24) == 127)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            list.emplace_back(text);
    }
    ::freeifaddrs(all);
    return list;
}

int IndexOfLocalIP(const std::string& address) {
    auto list = GetLocalIPList();
    for (size_t i = 0; i < list.size(); ++i)
        if (::strcasecmp(list[i].c_str(), address.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

bool IsLocalHostName(const std::string& text) {
    return text == "localhost" || text == "127.0.0.1";
}

bool CanConnect(const std::string& host, int port, int timeoutMs) {
    try {
        if (host.empty() || port < 0 || port > 65535)
            return false;
        // One deadline covers all resolved addresses: with timeoutMs 5000 and a first address that
        // hangs, the later ones find no time left and fail at once.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* result = nullptr;
        if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &result) != 0)
            return false;
        bool ok = false;
        // Addresses, IPv4 or IPv6, are tried in resolver order, and the first success ends the
        // loop.
        for (addrinfo* ai = result; ai && !ok; ai = ai->ai_next)
            ok = ConnectOne(ai, deadline);
        ::freeaddrinfo(result);
        return ok;
    } catch (...) {
        return false;
    }
}

bool IsPortInUse(int port) {
    if (port < 0 || port > 65535)
        return false;
    Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port 0 lets the kernel pick a free port, so the bind succeeds and the result is false. Other
    // bind failures, such as EACCES on a privileged port, also give false.
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
        return false;
    return errno == EADDRINUSE;
}

} // namespace platform
