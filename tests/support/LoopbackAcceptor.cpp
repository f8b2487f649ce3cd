/*
 * Opens a loopback listening socket on a kernel-chosen port and serves one connection at a time on
 * its thread until the destructor sets the stop flag.
 */
#include "support/LoopbackAcceptor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

LoopbackAcceptor::LoopbackAcceptor(std::function<void(int client)> handler) : handler_(std::move(handler)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // If any step fails, port_ stays 0.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0 && ::listen(fd_, 8) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LoopbackAcceptor::~LoopbackAcceptor() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    ::close(fd_);
}

void LoopbackAcceptor::Serve() {
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // The 50 ms timeout bounds how long the destructor waits for the loop to see stop_.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // The handler runs on the acceptor's thread, and the next connection waits until it
        // returns.
        handler_(client);
        ::close(client);
    }
}

} // namespace testsupport
