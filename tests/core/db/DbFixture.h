/*
 * Gives each database test a sample installation whose DBConfig points at the test server and a
 * fresh DatabaseAccess built from it. Tests read KVDebug.log through Log to see which statements
 * failed.
 */
#pragma once
// A sample installation pointed at the test server, with the console's database access on it.

#include "core/app/ProcessState.h"
#include "core/db/DatabaseAccess.h"
#include "support/DbTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        server = TestServer();
        ASSERT_FALSE(server.host.empty()) << "the test database is required";
        ASSERT_NO_FATAL_FAILURE(PointDbConfigAt(server));
        // The database state is reset before DatabaseAccess is built, so that a state left by an
        // earlier test does not carry over into this one.
        core::SetDatabaseState(core::DatabaseState::NotTried);
        db = std::make_unique<core::DatabaseAccess>();
        db->ConfigureFactories();
    }
    void TearDown() override { db.reset(); }

    std::string LogPath() const { return install.appServer() + "KVDebug.log"; }
    std::string Log() const { return ReadFile(LogPath()); }

    SampleInstall install;
    TestDbServer server;
    std::unique_ptr<core::DatabaseAccess> db;
};

} // namespace testsupport
