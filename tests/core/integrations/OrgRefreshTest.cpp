// The organisation refresh call, sent to an HTTP listener of the test on loopback.

#include "core/integrations/OrgRefresh.h"
#include "core/app/SuiteCommon.h"
#include "core/config/ConfigStore.h"
#include "core/db/DatabaseAccess.h"
#include "core/integrations/HttpGet.h"
#include "support/DbTestSupport.h"
#include "support/TestSupport.h"

#include <arpa/inet.h>
#include <ctime>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;

namespace {

// Answers one HTTP request on 127.0.0.1 and remembers its request line.
class LoopbackHttp {
public:
    explicit LoopbackHttp(std::string body = "ok") : body_(std::move(body)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 1) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            ADD_FAILURE() << "cannot listen on loopback";
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttp() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        if (thread_.joinable())
            thread_.join();
    }
    int port() const { return port_; }
    // The request line ("GET /path HTTP/1.1") of the request served; "" before one came.
    std::string RequestLine() {
        if (thread_.joinable())
            thread_.join();
        return requestLine_;
    }

private:
    void Serve() {
        int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0)
            return;
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<size_t>(n));
        }
        requestLine_ = request.substr(0, request.find("\r\n"));
        std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
                             "\r\nConnection: close\r\n\r\n" + body_;
        ssize_t written = ::write(client, answer.data(), answer.size());
        (void)written;
        ::close(client);
    }

    std::string body_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string requestLine_;
};

void SetTemplate(const std::string& value) {
    ASSERT_TRUE(core::WriteConfigValue("xampp/htdocs/uc/www/update/IMServerCfg.inf", "SmartZorbWs",
                                       "OrgRefURL", value));
}

const auto kNoon = std::chrono::system_clock::from_time_t(1781006400); // a fixed moment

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
    EXPECT_EQ(core::OrgRefreshUrl("42", kNoon), "http://127.0.0.1:9/uc/orgrefresh.php?accountid=42&token=" +
                                                    core::MD5(LocalDate(kNoon)) + "&pct=100%");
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
    LoopbackHttp server;
    SetTemplate("http://127.0.0.1:" + std::to_string(server.port()) +
                "/uc/orgrefresh.php?accountid=%s&token=%s");
    EXPECT_TRUE(core::SendOrgRefresh("7", kNoon));
    EXPECT_EQ(server.RequestLine(),
              "GET /uc/orgrefresh.php?accountid=7&token=" + core::MD5(LocalDate(kNoon)) + " HTTP/1.1");
}

TEST(OrgRefresh, FailuresAreSilent) {
    SampleInstall install;
    int port = FreeLoopbackPort();
    SetTemplate("http://127.0.0.1:" + std::to_string(port) + "/x?a=%s&b=%s");
    EXPECT_FALSE(core::SendOrgRefresh("7", kNoon));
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
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);

    LoopbackHttp listener;
    SetTemplate("http://127.0.0.1:" + std::to_string(listener.port()) + "/r?a=%s&t=%s");
    EXPECT_TRUE(core::SendOrgRefresh(db));
    EXPECT_TRUE(listener.RequestLine().rfind("GET /r?a=" + id + "&t=", 0) == 0);

    // A server that does not answer gives an empty account id, and the call still goes out.
    ASSERT_TRUE(
        core::WriteConfigValue("DBConfig.db", "DBConfig", "Port", std::to_string(FreeLoopbackPort())));
    core::DatabaseAccess offline;
    offline.ConfigureFactories();
    EXPECT_EQ(core::EnterpriseAccountIdForRefresh(offline), "");
}

} // namespace
