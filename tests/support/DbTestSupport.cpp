/*
 * Gives database tests their server. TestServer reads the settings of the shared test server from
 * IMCFG_TEST_DB_* variables, and PointDbConfigAt writes them into the installation's
 * configuration. PrivateDbServer runs tools/test-db.sh through the shell on a free loopback port.
 * Each Start stops the previous server and launches a new one in a fresh numbered folder. Every
 * path and password is single-quoted for the shell.
 */
#include "support/DbTestSupport.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

// An unset variable reads as empty.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Wraps a word in single quotes and turns each ' into '\''. For example, it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) {
        if (c == '\'')
            out += "'\\''";
        else
            out.push_back(c);
    }
    return out + "'";
}

} // namespace

TestDbServer TestServer() {
    TestDbServer s{Env("IMCFG_TEST_DB_HOST"), Env("IMCFG_TEST_DB_PORT"), Env("IMCFG_TEST_DB_USER"),
                   Env("IMCFG_TEST_DB_PASSWORD"), Env("IMCFG_TEST_DB_SOCKET")};
    // The settings are still returned, with empty fields, after the failure is reported.
    if (s.host.empty() || s.port.empty() || s.user.empty())
        ADD_FAILURE() << "no test database: run the tests through ./test.sh (IMCFG_TEST_DB_* not set)";
    return s;
}

void PointDbConfigAt(const TestDbServer& server) {
    // On a failed write, ASSERT returns from this function only; the caller must check for the
    // failure.
    ASSERT_TRUE(core::WriteConfig(core::cfg::DbIp, server.host));
    ASSERT_TRUE(core::WriteConfig(core::cfg::DbPort, server.port));
    ASSERT_TRUE(core::WriteConfig(core::cfg::DbUserName, server.user));
    ASSERT_TRUE(core::WriteConfig(core::cfg::DbPsw, server.password));
}

// Binding to port 0 makes the kernel pick a free port, which getsockname then reads. The socket is
// closed before returning, so the port is only likely to stay free. Any failure gives 0.
int FreeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// The host is loopback, the user is root and the port is free; only the password comes from the
// shared server. The socket stays empty.
PrivateDbServer::PrivateDbServer() {
    TestDbServer shared = TestServer();
    server_.host = "127.0.0.1";
    server_.port = std::to_string(FreeLoopbackPort());
    server_.user = "root";
    server_.password = shared.password;
}

PrivateDbServer::~PrivateDbServer() {
    Stop();
}

bool PrivateDbServer::Start() {
    Stop();
    // Each start is a new server process on the same port with the same accounts and a freshly loaded
    // copy of the sample databases: for a client that is a restarted server.
    current_ = dir_.path() + "db" + std::to_string(++starts_);
    // The port is all digits and needs no quoting. Output and errors go to a log next to the
    // folder.
    std::string cmd = "sh " + Quoted(SourcePath("tools/test-db.sh")) + " start " + Quoted(current_) + " " +
                      server_.port + " " + Quoted(server_.password) + " " +
                      Quoted(SourcePath("sample-install/NimbraAppServer/dbscript/sql")) + " >" +
                      Quoted(current_ + ".log") + " 2>&1";
    // True only when the shell command exits 0.
    return std::system(cmd.c_str()) == 0;
}

void PrivateDbServer::Stop() {
    // With nothing running, Stop does nothing, so calling it twice and then destructing is
    // harmless.
    if (current_.empty())
        return;
    std::string cmd =
        "sh " + Quoted(SourcePath("tools/test-db.sh")) + " stop " + Quoted(current_) + " >/dev/null 2>&1";
    // The result is ignored: the server counts as stopped either way.
    int rc = std::system(cmd.c_str());
    (void)rc;
    current_.clear();
}

} // namespace testsupport
