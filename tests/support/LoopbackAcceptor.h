#pragma once
// The listening half of the tests' small loopback servers: accepts connections on a kernel-chosen
// port of 127.0.0.1 on a thread of its own and hands each connected socket to the handler.

#include <atomic>
#include <functional>
#include <thread>

namespace testsupport {

class LoopbackAcceptor {
public:
    // The handler reads and answers one connection; the socket is closed when it returns.
    explicit LoopbackAcceptor(std::function<void(int client)> handler);
    // Stops accepting and waits for the thread. Declare the acceptor after everything its handler
    // uses, so that it stops first.
    ~LoopbackAcceptor();
    LoopbackAcceptor(const LoopbackAcceptor&) = delete;
    LoopbackAcceptor& operator=(const LoopbackAcceptor&) = delete;

    int port() const { return port_; }

private:
    void Serve();

    std::function<void(int)> handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace testsupport
