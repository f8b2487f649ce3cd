#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests: it answers each path with a fixed reply and
// records the request lines.

#include "support/LoopbackAcceptor.h"

#include <map>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace testsupport {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string extraHeaders; // each line ending in CR LF
        std::string body;
    };

    int port() const { return acceptor_.port(); }
    // The reply for a path with its query ("/a?b"); other paths get 404 with an empty body.
    void Answer(const std::string& target, Reply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_[target] = std::move(reply);
    }
    std::vector<std::string> RequestLines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    void Respond(int client) {
        std::string request;
        char buffer[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<size_t>(n));
        }
        std::string line = request.substr(0, request.find("\r\n"));
        size_t first = line.find(' ');
        size_t last = line.rfind(' ');
        std::string target =
            first != std::string::npos && last > first ? line.substr(first + 1, last - first - 1) : "";
        Reply reply{404, "", ""};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
            auto it = replies_.find(target);
            if (it != replies_.end())
                reply = it->second;
        }
        std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\n" + reply.extraHeaders +
                             "Content-Length: " + std::to_string(reply.body.size()) +
                             "\r\nConnection: close\r\n\r\n" + reply.body;
        ssize_t written = ::write(client, answer.data(), answer.size());
        (void)written;
    }

    std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> lines_;
    LoopbackAcceptor acceptor_{[this](int client) { Respond(client); }};
};

} // namespace testsupport
