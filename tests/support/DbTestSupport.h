#pragma once
// Test helpers for the database: the test server of ./test.sh, a private server that a test may stop
// and start, and a sample installation whose DBConfig.db points at a server.

#include "support/TestSupport.h"

#include <string>

namespace testsupport {

// The server that ./test.sh started (IMCFG_TEST_DB_HOST/PORT/USER/PASSWORD/SOCKET).
struct TestDbServer {
    std::string host;
    std::string port;
    std::string user;
    std::string password;
    std::string socket;
};

// The test server's settings. Fails the current test (a fatal failure that the caller propagates with
// ASSERT_NO_FATAL_FAILURE) when the variables are missing: database tests never skip.
TestDbServer TestServer();

// Writes the server's address, port, user and password into the installation's DBConfig.db.
void PointDbConfigAt(const TestDbServer& server);

// A free TCP port on 127.0.0.1 at the time of the call.
int FreeLoopbackPort();

// A MariaDB server of the test's own (tools/test-db.sh) on a free loopback port, loaded with the
// sample databases, with the test server's user and password. Stopped and removed at destruction.
class PrivateDbServer {
public:
    PrivateDbServer();
    ~PrivateDbServer();
    PrivateDbServer(const PrivateDbServer&) = delete;
    PrivateDbServer& operator=(const PrivateDbServer&) = delete;

    // Starts a new server process (any running one is stopped first). True when it runs and answers.
    bool Start();
    // Stops the running server, if any.
    void Stop();
    const TestDbServer& Server() const { return server_; }

private:
    TempDir dir_;
    TestDbServer server_;
    std::string current_; // folder of the running server
    int starts_ = 0;
};

} // namespace testsupport
