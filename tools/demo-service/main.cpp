// imcfg-demo-service: stands in for one of the suite's server programs. It listens on TCP ports (given
// as numbers or as keys of the installation's configuration files), accepts connections and closes
// them at once, and ends on SIGTERM or SIGINT.
//
//   imcfg-demo-service [--root DIR] [--port N]... [--port-of FILE SECTION KEY DEFAULT]...
//                      [--ready-file PATH] [--start-delay-ms N] [--ignore-term]
//
//   --root DIR          installation folder the FILE of --port-of is relative to
//   --ready-file PATH   created once every port listens (the local supervisor's start-pending ends)
//   --start-delay-ms N  waits before listening (a slow start)
//   --ignore-term       ignores SIGTERM (a program that does not obey a stop)

#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) {
    stopRequested = 1;
}

int Listen(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int ToPort(const std::string& text) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value <= 0 || value > 65535)
        return -1;
    return static_cast<int>(value);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<int> ports;
    std::string readyFile;
    int startDelayMs = 0;
    bool ignoreTerm = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--root" && i + 1 < args.size()) {
            core::SetInstallFolder(args[++i]);
        } else if (a == "--port" && i + 1 < args.size()) {
            ports.push_back(ToPort(args[++i]));
        } else if (a == "--port-of" && i + 4 < args.size()) {
            std::string value = core::ReadConfigValue(args[i + 1], args[i + 2], args[i + 3]);
            int port = ToPort(value);
            ports.push_back(port > 0 ? port : ToPort(args[i + 4]));
            i += 4;
        } else if (a == "--ready-file" && i + 1 < args.size()) {
            readyFile = args[++i];
        } else if (a == "--start-delay-ms" && i + 1 < args.size()) {
            startDelayMs = std::atoi(args[++i].c_str());
        } else if (a == "--ignore-term") {
            ignoreTerm = true;
        } else {
            std::fprintf(stderr, "imcfg-demo-service: unknown argument %s\n", a.c_str());
            return 2;
        }
    }

    struct sigaction action {};
    action.sa_handler = OnSignal;
    ::sigaction(SIGINT, &action, nullptr);
    if (ignoreTerm)
        ::signal(SIGTERM, SIG_IGN);
    else
        ::sigaction(SIGTERM, &action, nullptr);

    if (startDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(startDelayMs));

    std::vector<pollfd> listeners;
    for (int port : ports) {
        int fd = port > 0 ? Listen(port) : -1;
        if (fd < 0) {
            std::fprintf(stderr, "imcfg-demo-service: cannot listen on port %d: %s\n", port, std::strerror(errno));
            return 1;
        }
        listeners.push_back({fd, POLLIN, 0});
        std::printf("listening on port %d\n", port);
    }
    std::fflush(stdout);
    if (!readyFile.empty()) {
        int fd = ::open(readyFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }

    while (!stopRequested) {
        int n = ::poll(listeners.data(), listeners.size(), 200);
        if (n <= 0)
            continue;
        for (auto& l : listeners) {
            if (!(l.revents & POLLIN))
                continue;
            int client = ::accept4(l.fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                ::close(client);
        }
    }
    for (auto& l : listeners)
        ::close(l.fd);
    if (!readyFile.empty())
        ::unlink(readyFile.c_str());
    return 0;
}
