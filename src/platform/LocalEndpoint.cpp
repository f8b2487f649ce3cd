/*
 * Talks to a local stream socket that lives under the temporary folder. It connects, sends the
 * whole message, then reads exactly the requested reply length. Before each send and each read it
 * waits with poll for up to timeoutMs. The first failure sets error, stops the exchange and closes
 * the socket.
 */
#include "platform/LocalEndpoint.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// Retries a poll interrupted by a signal with the full timeout again. The result is true only when
// the socket became ready before the timeout.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    return rc > 0;
}

} // namespace

std::string LocalEndpointPath(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    // Trailing slashes are trimmed, but a lone "/" is kept, so "/tmp//" gives "/tmp/name" and "/"
    // gives "/name".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + "/" + name;
}

bool ExchangeWithLocalEndpoint(const std::string& name, const std::string& bytes, std::size_t replySize,
                               std::string& reply, std::string& error, int timeoutMs) {
    reply.clear();
    std::string path = LocalEndpointPath(name);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // ">=" leaves room for the terminating NUL that memcpy copies along with the path.
    if (path.size() >= sizeof addr.sun_path) {
        error = "the endpoint path is too long: " + path;
        return false;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // The timeout covers sending and receiving but not this connect, which blocks.
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (!ok)
        error = "no endpoint " + name + " answers: " + std::strerror(errno);
    for (std::size_t sent = 0; ok && sent < bytes.size();) {
        // MSG_NOSIGNAL makes a peer that has closed return an error instead of raising SIGPIPE.
        ssize_t n = WaitFor(fd, POLLOUT, timeoutMs)
                        ? ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL)
                        : -1;
        if (n <= 0) {
            error = "the endpoint did not take the message";
            ok = false;
        } else {
            sent += static_cast<std::size_t>(n);
        }
    }
    // A reply size of 0 skips reading. A peer that closes before sending replySize bytes (recv
    // returns 0) counts as no answer.
    while (ok && reply.size() < replySize) {
        char buffer[256];
        // Never asks for more than is still missing, so bytes after the reply stay unread.
        std::size_t want = std::min(sizeof buffer, replySize - reply.size());
        ssize_t n = WaitFor(fd, POLLIN, timeoutMs) ? ::recv(fd, buffer, want, 0) : -1;
        if (n <= 0) {
            error = "the endpoint did not answer";
            ok = false;
        } else {
            reply.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return ok;
}

} // namespace platform
