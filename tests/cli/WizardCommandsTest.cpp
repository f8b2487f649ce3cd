// imcfg wizard, status, address, filepath and db settings. The two wizard paths run end to end inside a
// network namespace of the test's own, where this machine has the single address 192.0.2.10: a real
// MariaDB server (the installation's NimbraMysql service) and the installation's real local services.

#include "core/config/ConfigStore.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testsupport;

namespace {

constexpr const char* kAddress = "192.0.2.10";

int Shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class WizardInNamespace : public ::testing::Test {
protected:
    void SetUp() override {
        name_ = "imcfg-wiz-" + std::to_string(::getpid());
        ASSERT_EQ(Shell("ip netns add " + name_), 0)
            << "cannot create a network namespace (needs root and iproute2)";
        created_ = true;
        if (Shell(Exec("ip link add imcfg0 type dummy")) != 0) {
            ASSERT_EQ(Shell(Exec("ip link add imcfg0 type veth peer name imcfg0p")), 0);
        }
        ASSERT_EQ(Shell(Exec(std::string("ip addr add ") + kAddress + "/24 dev imcfg0")), 0);
        for (const char* link : {"lo", "imcfg0"})
            ASSERT_EQ(Shell(Exec(std::string("ip link set up dev ") + link)), 0);
        Shell(Exec("ip link set up dev imcfg0p"));
        // The installation's service programs other than MariaDB are the demo service.
        ::setenv("IMCFG_DEMO_SERVICE",
                 (std::string(IMCFG_BINARY_DIR) + "/tools/demo-service/imcfg-demo-service").c_str(), 1);
        // The installation's MariaDB listens on the address of DBConfig.db.
        core::WriteConfig(core::cfg::DbIp, kAddress);
        ASSERT_EQ(Shell("mkdir -p " + Quote(store_.path())), 0);
    }
    void TearDown() override {
        if (!created_)
            return;
        Imcfg({"services", "stop-all"});
        Imcfg({"service", "stop", "NimbraMysql"});
        Shell("ip netns pids " + name_ + " | xargs -r kill -9");
        Shell("ip netns del " + name_);
        ::unsetenv("IMCFG_DEMO_SERVICE");
    }

    std::string Exec(const std::string& command) const { return "ip netns exec " + name_ + " " + command; }

    // Runs imcfg in the namespace with the input as its standard input.
    CommandResult Imcfg(const std::vector<std::string>& args, const std::string& input = "") const {
        std::string command = Exec(Quote(IMCFG_CLI)) + " --root " + Quote(install_.appServer());
        for (const auto& a : args)
            command += " " + Quote(a);
        TempDir out;
        WriteFile(out.path() + "in", input);
        command += " < " + Quote(out.path() + "in") + " > " + Quote(out.path() + "out") + " 2> " +
                   Quote(out.path() + "err");
        CommandResult r;
        int status = std::system(command.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(out.path() + "out");
        r.err = ReadFile(out.path() + "err");
        return r;
    }

    // One value from the installation's database server inside the namespace.
    std::string Sql(const std::string& statement) const {
        TempDir out;
        std::string command =
            Exec("sh -c " + Quote("MYSQL_PWD=mabrel735946 mariadb --no-defaults -h " + std::string(kAddress) +
                                  " -P 3310 -u root -N -B -e " + Quote(statement))) +
            " > " + Quote(out.path() + "out") + " 2>&1";
        int rc = std::system(command.c_str());
        (void)rc;
        std::string text = ReadFile(out.path() + "out");
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }

    void ExpectConfigured() {
        EXPECT_EQ(core::ReadConfig(core::cfg::FirstTime), "false");
        for (const auto* key : {&core::cfg::JabberIp, &core::cfg::ConfigServerIp, &core::cfg::FileArkIp,
                                &core::cfg::Apache22Ip, &core::cfg::MysqlIp, &core::cfg::DbIp})
            EXPECT_EQ(core::ReadConfig(*key), kAddress) << key->key;
        EXPECT_EQ(core::ReadConfig(core::cfg::DbPort), "3310");
        EXPECT_EQ(core::ReadConfig(core::cfg::WjgFilePath), store_.path());
        EXPECT_EQ(Sql("select Host from zorb5.t_enterprise limit 1"), kAddress);
        EXPECT_EQ(Sql("select count(*) from information_schema.schemata where schema_name in "
                      "('zorb5','nimbradb','smsdb')"),
                  "3");
        auto config = Imcfg({"service", "status", "NimbraConfigServer"});
        EXPECT_EQ(config.out, "running\n") << config.err;
        auto status = Imcfg({"status"});
        EXPECT_EQ(status.exitCode, 0) << status.err;
        EXPECT_NE(status.out.find("Btn_db\t数据库服务\t当前状态：运行正常\n"), std::string::npos)
            << status.out;
        EXPECT_NE(status.out.find("Btn_IM\t即时通讯服务\t"), std::string::npos);
        auto check = Imcfg({"address", "check"});
        EXPECT_EQ(check.out,
                  std::string("unchanged\nconfigured\t") + kAddress + "\nlocal\t" + kAddress + "\n");
    }

    SampleInstall install_;
    TempDir store_;
    std::string name_;
    bool created_ = false;
};

TEST_F(WizardInNamespace, DefaultDatabaseInstallsItAndCompletes) {
    auto r = Imcfg({"wizard", "--db", "default", "--address", kAddress, "--folder", store_.path()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("数据库地址  ：192.0.2.10\r\n端口        ：3310\r\n数据库帐号  ：root\r\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(core::ReadConfig(core::cfg::DBSetInstall), "0");
    ExpectConfigured();

    // The configuration server's row on the real service: stopped through its button, it stays stopped
    // at the next evaluation; started again, it runs normally.
    auto stop = Imcfg({"row", "stop", "Btn_sys"});
    EXPECT_EQ(stop.exitCode, 0) << stop.out << stop.err;
    EXPECT_EQ(stop.out, "Btn_sys\t系统配置服务\t当前状态：服务已停止\n");
    EXPECT_NE(Imcfg({"status"}).out.find("Btn_sys\t系统配置服务\t当前状态：服务已停止\n"), std::string::npos);
    auto start = Imcfg({"row", "start", "Btn_sys"});
    EXPECT_EQ(start.exitCode, 0) << start.out << start.err;
    EXPECT_NE(Imcfg({"status"}).out.find("Btn_sys\t系统配置服务\t当前状态：运行正常\n"), std::string::npos);

    // The configuration server's address: the probe answers on this machine's address.
    auto address = Imcfg({"address", "set", "Btn_syscfg", kAddress});
    EXPECT_EQ(address.exitCode, 0) << address.out << address.err;
    auto unanswered = Imcfg({"address", "set", "Btn_syscfg", "192.0.2.99"});
    EXPECT_EQ(unanswered.exitCode, 1);
    EXPECT_NE(unanswered.err.find("配置失败！"), std::string::npos) << unanswered.err;
    EXPECT_EQ(core::ReadConfig(core::cfg::ConfigServerIp), kAddress);

    // The machine's address changes: the watcher notices, and every row is abnormal.
    ASSERT_EQ(Shell(Exec("ip addr add 192.0.2.11/32 dev imcfg0")), 0);
    ASSERT_EQ(Shell(Exec(std::string("ip addr del ") + kAddress + "/24 dev imcfg0")), 0);
    EXPECT_EQ(Imcfg({"address", "check"}).out,
              std::string("changed\nconfigured\t") + kAddress + "\nlocal\t192.0.2.11\n");
    auto changed = Imcfg({"status"});
    EXPECT_EQ(changed.exitCode, 0);
    size_t abnormal = 0;
    for (size_t at = 0; (at = changed.out.find("\t服务运行异常，不能正常使用\n", at)) != std::string::npos;
         ++at)
        ++abnormal;
    EXPECT_EQ(abnormal, 6u) << changed.out;
}

TEST_F(WizardInNamespace, ExistingDatabaseIsInitialisedAndCompletes) {
    // An empty MariaDB server that the administrator already runs on this machine.
    ASSERT_EQ(Shell(Exec("sh -c " + Quote("cd " + Quote(install_.appServer() + "xampp/mysql") +
                                          " && sh mysql_installservice.bat"))),
              0);
    ASSERT_EQ(Imcfg({"service", "start", "NimbraMysql"}).out, "running\n");
    ASSERT_EQ(Sql("select count(*) from information_schema.schemata where schema_name='zorb5'"), "0");

    auto refused =
        Imcfg({"wizard", "--db", "existing", "--db-ip", "127.0.0.1", "--db-port", "3310", "--db-user", "root",
               "--db-password", "mabrel735946", "--address", kAddress, "--folder", store_.path()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("系统不接受此IP：127.0.0.1,请重新输入！"), std::string::npos) << refused.err;

    // The password comes from standard input, out of the process list.
    auto r = Imcfg({"wizard", "--db", "existing", "--db-ip", kAddress, "--db-port", "3310", "--db-user",
                    "root", "--db-password", "-", "--address", kAddress, "--folder", store_.path()},
                   "mabrel735946\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    ExpectConfigured();

    // The database settings dialog's save on the same server: the files follow and the services restart.
    core::WriteConfig(core::cfg::DbPsw, "stale");
    auto wrong = Imcfg({"db", "settings", kAddress, "3310", "root", "wrong"});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("数据库连接错误，保存失败！"), std::string::npos) << wrong.err;
    EXPECT_EQ(core::ReadConfig(core::cfg::DbPsw), "stale");
    auto saved = Imcfg({"db", "settings", kAddress, "3310", "root", "-"}, "mabrel735946\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
    EXPECT_EQ(core::ReadConfig(core::cfg::DbPsw), "mabrel735946");
    EXPECT_EQ(Imcfg({"service", "status", "NimbraFileArkServer"}).out, "running\n");
}

} // namespace
