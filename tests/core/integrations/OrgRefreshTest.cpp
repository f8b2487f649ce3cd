// The organisation refresh call, sent to an HTTP listener of the test on loopback.

#include "core/integrations/OrgRefresh.h"
#include "core/app/SuiteCommon.h"
#include "core/config/ConfigStore.h"
#include "core/db/DatabaseAccess.h"
#include "core/integrations/HttpGet.h"
#include "core/integrations/LoopbackHttpServer.h"
#include "support/DbTestSupport.h"
#include "support/TestSupport.h"

#include <ctime>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Writes the refresh URL template into the update config. In it, %s stands first for the account
// id and then for the token, and %% stands for a literal percent sign.
void SetTemplate(const std::string& value) {
    ASSERT_TRUE(core::WriteConfigValue("xampp/htdocs/uc/www/update/IMServerCfg.inf", "SmartZorbWs",
                                       "OrgRefURL", value));
}

// A fixed time point keeps the expected token the same from run to run.
const auto kNoon = std::chrono::system_clock::from_time_t(1781006400); // a fixed moment

// Formats the date as YYYYMMDD in the local time zone. The token is the MD5 of this text, so the
// expectation follows the machine's zone just as the code under test does.
std::string LocalDate(std::chrono::system_clock::time_point t) {
    std::time_t c = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&c, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

TEST(OrgRefresh, UrlCarriesTheAccountAndTheDigestOfTheDate) {
    SampleInstall install;
    SetTemplate("http://127.0.0.1:9/uc/orgrefresh.php?accountid=%s&token=%s&pct=100%%");
    // Worked through: "42" and the digest fill the two %s in that order, and %% becomes a single
    // %.
    EXPECT_EQ(core::OrgRefreshUrl("42", kNoon), "http://127.0.0.1:9/uc/orgrefresh.php?accountid=42&token=" +
                                                    core::MD5(LocalDate(kNoon)) + "&pct=100%");
    // A template with no placeholders comes back unchanged.
    SetTemplate("http://127.0.0.1:9/plain.php");
    EXPECT_EQ(core::OrgRefreshUrl("42", kNoon), "http://127.0.0.1:9/plain.php");
    for (const char* unusable :
         {"http://127.0.0.1:9/a?x=%s&y=%s&z=%s", "http://127.0.0.1:9/a%20b?x=%s", ""}) {
        SetTemplate(unusable);
        EXPECT_FALSE(core::OrgRefreshUrl("42", kNoon)) << unusable;
        EXPECT_FALSE(core::SendOrgRefresh("42", kNoon)) << unusable;
    }
}

TEST(OrgRefresh, SendsOneGetToTheTemplateAddress) {
    SampleInstall install;
    LoopbackHttpServer server;
    // The listener answers only this exact path and query. Any other target gets 404.
    std::string target = "/uc/orgrefresh.php?accountid=7&token=" + core::MD5(LocalDate(kNoon));
    server.Answer(target, {200, "", "ok"});
    SetTemplate("http://127.0.0.1:" + std::to_string(server.port()) +
                "/uc/orgrefresh.php?accountid=%s&token=%s");
    EXPECT_TRUE(core::SendOrgRefresh("7", kNoon));
    // Exactly one request is recorded: a GET of the path and query over HTTP/1.1.
    EXPECT_EQ(server.RequestLines(), std::vector<std::string>{"GET " + target + " HTTP/1.1"});
}

TEST(OrgRefresh, FailuresAreSilent) {
    SampleInstall install;
    // A port from FreeLoopbackPort is expected to have no listener, so the send fails instead of
    // hanging.
    int port = FreeLoopbackPort();
    SetTemplate("http://127.0.0.1:" + std::to_string(port) + "/x?a=%s&b=%s");
    EXPECT_FALSE(core::SendOrgRefresh("7", kNoon));
    // A file URL is refused both through the template and through HttpGet directly, and HttpGet
    // leaves the body empty.
    SetTemplate("file:///etc/passwd?%s%s");
    EXPECT_FALSE(core::SendOrgRefresh("7", kNoon));
    std::string body;
    EXPECT_FALSE(core::HttpGet("file:///etc/hostname", body));
    EXPECT_EQ(body, "");
}

TEST(OrgRefresh, AccountIdComesFromTheOnlyEnterprise) {
    SampleInstall install;
    TestDbServer server;
    ASSERT_NO_FATAL_FAILURE(server = TestServer());
    ASSERT_NO_FATAL_FAILURE(PointDbConfigAt(server));
    core::DatabaseAccess db;
    db.ConfigureFactories();
    std::string id = core::EnterpriseAccountIdForRefresh(db);
    // The id read from the test database must be a non-empty string made only of digits.
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);

    LoopbackHttpServer listener;
    SetTemplate("http://127.0.0.1:" + std::to_string(listener.port()) + "/r?a=%s&t=%s");
    EXPECT_TRUE(core::SendOrgRefresh(db));
    ASSERT_EQ(listener.RequestLines().size(), 1u);
    // rfind with position 0 returns 0 only when the line starts with the GET, the path, the id and
    // the token key.
    EXPECT_EQ(listener.RequestLines()[0].rfind("GET /r?a=" + id + "&t=", 0), 0u)
        << listener.RequestLines()[0];

    // A server that does not answer gives an empty account id, and the call still goes out.
    ASSERT_TRUE(
        core::WriteConfigValue("DBConfig.db", "DBConfig", "Port", std::to_string(FreeLoopbackPort())));
    core::DatabaseAccess offline;
    offline.ConfigureFactories();
    EXPECT_EQ(core::EnterpriseAccountIdForRefresh(offline), "");
}

} // namespace
