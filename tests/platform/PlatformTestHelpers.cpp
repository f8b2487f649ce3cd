/*
 * Implements the socket helpers declared in PlatformTestHelpers.h. Both FreePort and Listener go
 * through BindLoopback, which lets the kernel choose a loopback port. FreePort closes the socket
 * right away and returns its port. Listener keeps the socket listening until it is destroyed.
 */
#include "PlatformTestHelpers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace platformtest {
namespace {

// The address is zeroed, so sin_port is 0 and the kernel picks the port; getsockname reads the
// chosen port back. A failed socket, bind or lookup throws.
int BindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("cannot bind a loopback socket");
    port = ntohs(addr.sin_port);
    return fd;
}

} // namespace

// The port was free when the socket closed; nothing holds it afterwards.
int FreePort() {
    int port = 0;
    ::close(BindLoopback(port));
    return port;
}

Listener::Listener() {
    fd_ = BindLoopback(port_);
    // Backlog of 16 pending connections.
    if (::listen(fd_, 16) != 0)
        throw std::runtime_error("cannot listen");
}

Listener::~Listener() {
    ::close(fd_);
}

} // namespace platformtest
