// The LDAP provider plug-in against a real slapd on loopback and a MariaDB server of the test's own:
// the connection test, the schedule, and the synchronisation of units and people into zorb5.

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/config/ConfigStore.h"
#include "core/deploy/ServiceFakes.h"
#include "core/integrations/LdapPageController.h"
#include "core/integrations/LdapSettings.h"
#include "core/integrations/LdapSync.h"
#include "core/integrations/TKV_LDAPDLL.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedPrompter.h"
#include "support/SlapdServer.h"

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// The plug-in as the installation holds it: a copy in the sample's LDAP folder, which it reads.
std::string InstallProvider(const SampleInstall& install) {
    // The built plug-in is copied from the build tree into the sample's LDAP folder, overwriting
    // any earlier copy, and the copy's path is returned for Load.
    std::string target = install.appServer() + "LDAP/libLDAPCfgProvider.so";
    fs::copy_file(std::string(IMCFG_BINARY_DIR) + "/LDAP/libLDAPCfgProvider.so", target,
                  fs::copy_options::overwrite_existing);
    return target;
}

void PointLdapIniAt(const SlapdServer& slapd, const std::string& password,
                    const std::string& filter = "(objectClass=inetOrgPerson)") {
    core::TLDAPInfo info;
    info.server = "127.0.0.1";
    // The test server listens on loopback on a port of its own, so the port is read from the
    // running instance.
    info.port = std::to_string(slapd.Port());
    info.baseDn = SlapdServer::kSuffix;
    info.filter = filter;
    info.adminDn = SlapdServer::kAdminDn;
    info.adminPassword = password;
    // A fatal assertion in a void helper only returns from the helper, so each caller wraps the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(core::WriteLdapIni(info, true));
}

// Counts one statement's single value on the private server.
std::string Value(const TestDbServer& server, const std::string& sql) {
    // The mariadb client runs with --no-defaults so that no option file changes its behaviour; -N
    // drops the column header and -B prints plain tab-separated rows. The statement is put inside
    // double quotes, so it must not contain any.
    std::string command = "mariadb --no-defaults -N -B -h127.0.0.1 -P" + server.port + " -u" + server.user +
                          " -p" + server.password + " zorb5 -e \"" + sql + "\"";
    std::string out;
    // If the client cannot be started the result is empty, and the caller's comparison then fails.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    // Trailing line ends are removed so that a one-row, one-column result compares equal to a
    // plain string such as "1".
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// Waits for the completion that the provider reports on its own thread.
struct Completion {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<bool> outcomes;

    // Called on the provider's thread; the outcome is appended under the lock and every waiter is
    // woken.
    void Record(bool ok) {
        std::lock_guard guard(lock);
        outcomes.push_back(ok);
        changed.notify_all();
    }
    // Waits until the total number of outcomes reaches count, not count new ones, so callers pass
    // the size they saw before starting plus one. Gives false after 60 seconds.
    bool WaitFor(size_t count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(60), [&] { return outcomes.size() >= count; });
    }
};

TEST(LdapProvider, TheConnectionTestBindsWithTheSavedSettings) {
    SampleInstall install;
    SlapdServer slapd(SampleDirectory());
    ASSERT_TRUE(slapd.Started()) << slapd.Error();
    core::TKV_LDAPDLL library;
    // LoadError explains a failed load in the assertion message.
    ASSERT_TRUE(library.Load(InstallProvider(install))) << library.LoadError();
    std::string message;
    ASSERT_NO_FATAL_FAILURE(PointLdapIniAt(slapd, SlapdServer::kAdminPassword));
    // TestConnection reads ldap.ini each time; only the file changes between the two calls.
    EXPECT_TRUE(library.TestConnection(message)) << message;
    ASSERT_NO_FATAL_FAILURE(PointLdapIniAt(slapd, "wrong"));
    EXPECT_FALSE(library.TestConnection(message));
    // With the wrong password the message carries the directory's "Invalid credentials" text.
    EXPECT_NE(message.find("Invalid credentials"), std::string::npos) << message;
}

TEST(LdapProvider, TheScheduleAndTheSwitchAreKeptBetweenInterfaces) {
    SampleInstall install;
    std::string provider = InstallProvider(install);
    {
        core::TKV_LDAPDLL library;
        ASSERT_TRUE(library.Load(provider));
        int hour = -1;
        bool on = true;
        ASSERT_TRUE(library.GetScheduleHour(hour));
        ASSERT_TRUE(library.GetAutoSync(on));
        // A fresh installation starts with hour 0 and automatic synchronisation off.
        EXPECT_EQ(hour, 0);
        EXPECT_FALSE(on);
        ASSERT_TRUE(library.SetScheduleHour(7));
        ASSERT_TRUE(library.SetAutoSync(true));
    }
    core::TKV_LDAPDLL again;
    ASSERT_TRUE(again.Load(provider));
    int hour = 0;
    bool on = false;
    again.GetScheduleHour(hour);
    again.GetAutoSync(on);
    // A second instance reads back the hour and the switch, so both are kept outside the loaded
    // instance.
    EXPECT_EQ(hour, 7);
    EXPECT_TRUE(on);
}

TEST(LdapProvider, WithoutTheLibraryNothingIsCalled) {
    SampleInstall install;
    core::TKV_LDAPDLL library;
    // Load without a path finds no provider in the fresh sample.
    EXPECT_FALSE(library.Load());
    int hour = 5;
    bool on = true;
    EXPECT_FALSE(library.GetScheduleHour(hour));
    EXPECT_FALSE(library.GetAutoSync(on));
    // The getters fail but still reset their outputs, so 5 and true become 0 and false.
    EXPECT_EQ(hour, 0);
    EXPECT_FALSE(on);
    // StartSync refuses without a library, so no completion is ever reported.
    EXPECT_FALSE(library.StartSync("admin"));
}

class LdapSynchronisation : public ::testing::Test {
protected:
    void SetUp() override {
        // The private database is started first and the configuration store points at it, so the
        // provider writes there and not to a shared server.
        ASSERT_TRUE(database_.Start());
        ASSERT_NO_FATAL_FAILURE(PointDbConfigAt(database_.Server()));
        ASSERT_TRUE(slapd_.Started()) << slapd_.Error();
        ASSERT_NO_FATAL_FAILURE(PointLdapIniAt(slapd_, SlapdServer::kAdminPassword));
        ASSERT_TRUE(library_.Load(InstallProvider(install_))) << library_.LoadError();
        // Every completion is recorded from the provider's thread; Sync and the tests wait on
        // completion_.
        library_.SetSyncHandler([this](bool ok) { completion_.Record(ok); });
    }

    std::string Db(const std::string& sql) { return Value(database_.Server(), sql); }

    struct Outcome {
        bool ok = false;
        std::string message;
        int departments = 0;
        int users = 0;
    };
    // One synchronisation started as the console does, waited for to its end.
    Outcome Sync(const std::string& account = "admin") {
        Outcome outcome;
        size_t before = completion_.outcomes.size();
        if (!library_.StartSync(account) || !completion_.WaitFor(before + 1)) {
            outcome.message = "the synchronisation did not end";
            return outcome;
        }
        outcome.ok = completion_.outcomes.back();
        // Called after the completion, WaitForSync fills the run's summary text and its counts of
        // departments and users.
        library_.WaitForSync(outcome.message, outcome.departments, outcome.users);
        return outcome;
    }

    // The IsDelete flag of each user of the sample enterprise, as "login=flag ..." in login order.
    std::string DeleteFlags() {
        // Lists login and IsDelete for each user of enterprise 1, sorted by login and separated by
        // spaces, so a whole set of flags compares as one string.
        return Db("select group_concat(concat(LoginName, '=', IsDelete) order by LoginName separator ' ') "
                  "from t_user where AccountID = 1");
    }

    // The list of people synchronised by the last successful run, one "1<tab>login" line each, as
    // kFirstRun shows.
    std::string SyncedFile() const { return install_.appServer() + "LDAP/ldapsynced.lst"; }

    SampleInstall install_;
    PrivateDbServer database_;
    SlapdServer slapd_{SampleDirectory()};
    core::TKV_LDAPDLL library_;
    Completion completion_;
};

TEST_F(LdapSynchronisation, UnitsAndPeopleArriveWithTheirChineseNamesAndASecondRunAddsNothing) {
    std::string usersBefore = Db("select count(*) from t_user");
    std::string version = Db("select OrganizeVersion from t_enterprise where AccountID = 1");
    // Both runs report 5 departments and 4 users; the second finds every one of them already
    // present.
    for (size_t run = 1; run <= 2; ++run) {
        ASSERT_TRUE(library_.StartSync("admin"));
        ASSERT_TRUE(completion_.WaitFor(run));
        EXPECT_TRUE(completion_.outcomes.back());
        std::string message;
        int departments = 0, users = 0;
        ASSERT_TRUE(library_.WaitForSync(message, departments, users));
        EXPECT_EQ(departments, 5) << message;
        EXPECT_EQ(users, 4) << message;
    }
    // wangfang was a member already: she keeps her record.
    EXPECT_EQ(std::stoi(Db("select count(*) from t_user")), std::stoi(usersBefore) + 3);
    // The member taken over keeps the PID she already had, 4.
    EXPECT_EQ(Db("select PID from t_user where LoginName = 'wangfang'"), "4");
    // The existing units are matched by name below their parent; 财务部 is new under 总部.
    EXPECT_EQ(Db("select count(*) from t_enterprise_dept where Name = '总部'"), "1");
    EXPECT_EQ(Db("select count(*) from t_enterprise_dept where Name = '市场部'"), "1");
    // ParentID = 1 finds the new unit below the existing top unit.
    std::string finance = Db("select ID from t_enterprise_dept where Name = '财务部' and ParentID = 1");
    ASSERT_FALSE(finance.empty());
    // The mapping is the parent's ID followed by the unit's own ID, with level 2; a new unit with
    // ID 7 gives "1,7|2".
    EXPECT_EQ(Db("select concat(Mapping, '|', Level) from t_enterprise_dept where ID = " + finance),
              "1," + finance + "|2");
    EXPECT_EQ(Db("select concat(UserName, '|', DepartmentID, '|', DepartmentMapping) from t_user "
                 "where LoginName = 'zhoujie'"),
              "周洁|" + finance + "|1," + finance);
    EXPECT_EQ(Db("select concat(UserName, '|', DepartmentID, '|', DepartmentMapping, '|', JID) from t_user "
                 "where LoginName = 'liming'"),
              "李明|3|1,2,3|liming@qinghe.local");
    EXPECT_EQ(Db("select concat(UserName, '|', DepartmentID) from t_user where LoginName = 'wangfang'"),
              "王芳|5");
    EXPECT_EQ(
        Db("select concat(Title, '|', Mobile, '|', Email) from t_user_info i join t_user u on u.PID = i.PID "
           "where u.LoginName = 'chenjing'"),
        "行政主管|13900000003|chenjing@velto.test");
    // Without a mapped password attribute a new member gets the suite's default member password.
    EXPECT_EQ(Db("select concat(Password, '|', IMPassword) from t_user where LoginName = 'liming'"),
              "284713|284713");
    // OrganizeVersion rises by one for each of the two runs.
    EXPECT_EQ(std::stoi(Db("select OrganizeVersion from t_enterprise where AccountID = 1")),
              std::stoi(version) + 2);
}

TEST_F(LdapSynchronisation, OnlyASuperAdministratorMaySynchronise) {
    std::string usersBefore = Db("select count(*) from t_user");
    std::string member = Db("select LoginName from t_user where superadmin = 0 limit 1");
    ASSERT_FALSE(member.empty());
    // A member who is not a super administrator, an unknown login and a login containing quotes
    // are all refused the same way.
    for (const std::string& account : {member, std::string("nobody"), std::string("x' or '1'='1")}) {
        size_t before = completion_.outcomes.size();
        // StartSync still returns true: the account is checked inside the run, and the refusal
        // arrives as a failed completion.
        ASSERT_TRUE(library_.StartSync(account));
        ASSERT_TRUE(completion_.WaitFor(before + 1));
        EXPECT_FALSE(completion_.outcomes.back()) << account;
        std::string message;
        int departments = 0, users = 0;
        library_.WaitForSync(message, departments, users);
        EXPECT_NE(message.find("not a super administrator"), std::string::npos) << message;
    }
    // No user row is added by any of the three refusals.
    EXPECT_EQ(Db("select count(*) from t_user"), usersBefore);
}

TEST_F(LdapSynchronisation, TheDirectoryUnreachableFailsWithoutTouchingTheDatabase) {
    std::string usersBefore = Db("select count(*) from t_user");
    // Only ldap.ini changes; the provider reads the wrong password at the next run.
    ASSERT_NO_FATAL_FAILURE(PointLdapIniAt(slapd_, "wrong password"));
    ASSERT_TRUE(library_.StartSync("admin"));
    ASSERT_TRUE(completion_.WaitFor(1));
    EXPECT_FALSE(completion_.outcomes[0]);
    // The bind fails before anything is written, so the user count stays the same.
    EXPECT_EQ(Db("select count(*) from t_user"), usersBefore);
}

TEST_F(LdapSynchronisation, ThePageStartsTheRunAndItsCompletionReloadsTheButton) {
    testsupport::ScriptedPrompter prompter;
    core::TIMRoot root(prompter);
    deploytest::FakeServiceManager manager;
    deploytest::CountingClock clock;
    core::ServiceControl control(manager, clock);
    // The page starts the run for the signed-in administrator's login; the sign-in is reset at the
    // end so that later tests start signed out.
    core::CurrentSignIn().adminLoginName = "admin";
    core::LdapPageController page(root, control, library_);
    page.OnShow();
    // Set again after OnShow so that the completion reaches completion_.
    library_.SetSyncHandler([&](bool ok) { completion_.Record(ok); });
    prompter.Script({core::PromptAnswer::Ok});
    // The scripted Ok answers the confirmation, and the run starts on the fixture's loaded
    // provider.
    ASSERT_TRUE(page.SyncNow());
    // The button stays disabled while the run is in progress.
    EXPECT_FALSE(page.SyncEnabled());
    ASSERT_TRUE(completion_.WaitFor(1));
    // The user-interface thread handles the completion.
    core::LdapSyncFinished(root, completion_.outcomes[0]);
    EXPECT_TRUE(page.SyncEnabled());
    // A successful run ends with the success message and the button enabled again.
    EXPECT_EQ(prompter.Texts().back(), "LDAP同步成功");
    EXPECT_EQ(Db("select UserName from t_user where LoginName = 'liming'"), "李明");
    core::CurrentSignIn() = core::SignInState{};
}

// The sample directory without the people of the given uids.
std::vector<LdapEntry> DirectoryWithout(const std::vector<std::string>& uids) {
    std::vector<LdapEntry> entries = SampleDirectory();
    // Only entries whose DN begins "uid=<uid>," are removed, so the units and everybody else stay
    // in the directory.
    std::erase_if(entries, [&](const LdapEntry& e) {
        return std::any_of(uids.begin(), uids.end(),
                           [&](const std::string& uid) { return e.dn.starts_with("uid=" + uid + ","); });
    });
    return entries;
}

// ldapsynced.lst after a run of the whole sample directory.
const char* const kFirstRun = "1\tchenjing\n1\tliming\n1\twangfang\n1\tzhoujie\n";

struct LeavingCase {
    // Name of the case, used as the test's name and in its printed form.
    const char* name;
    std::vector<std::string> gone; // people no longer in the directory at the second run
    const char* filter;            // the second run's filter
    int users;                     // people written by the second run
    // People whose IsDelete the second run sets to 1.
    int removed;
    const char* flags;  // DeleteFlags() after the second run
    const char* synced; // ldapsynced.lst after the second run
};

// Before: admin (super administrator), zhangwei, lina, wangfang and zhaolei active, liuyang deleted by
// hand; the first run adds chenjing, liming and zhoujie and takes wangfang over.
const LeavingCase kLeavingCases[] = {
    {"OnePersonLeft",
     {"zhoujie"},
     "(objectClass=inetOrgPerson)",
     3,
     1,
     "admin=0 chenjing=0 liming=0 lina=0 liuyang=1 wangfang=0 zhangwei=0 zhaolei=0 zhoujie=1",
     "1\tchenjing\n1\tliming\n1\twangfang\n"},
    {"AMemberTakenOverLeft",
     {"wangfang", "liming"},
     "(objectClass=inetOrgPerson)",
     2,
     2,
     "admin=0 chenjing=0 liming=1 lina=0 liuyang=1 wangfang=1 zhangwei=0 zhaolei=0 zhoujie=0",
     "1\tchenjing\n1\tzhoujie\n"},
    {"OnlyTheUnitsAreLeft",
     {"liming", "wangfang", "chenjing", "zhoujie"},
     "(objectClass=inetOrgPerson)",
     0,
     0,
     "admin=0 chenjing=0 liming=0 lina=0 liuyang=1 wangfang=0 zhangwei=0 zhaolei=0 zhoujie=0",
     kFirstRun},
    {"TheFilterFindsNobody",
     {},
     "(uid=nobody-by-that-name)",
     0,
     0,
     "admin=0 chenjing=0 liming=0 lina=0 liuyang=1 wangfang=0 zhangwei=0 zhaolei=0 zhoujie=0",
     kFirstRun},
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const LeavingCase& c, std::ostream* out) {
    *out << c.name;
}

// Every case gets its own fixture, so each one starts from a fresh database, directory and
// installation.
class Leavers : public LdapSynchronisation, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(Leavers, OnlyTheSynchronisedWhoLeftAreMarkedDeleted) {
    const LeavingCase& c = GetParam();
    std::string version = Db("select OrganizeVersion from t_enterprise where AccountID = 1");
    // The first run synchronises the whole sample directory, so the starting point is the same for
    // every case.
    Outcome first = Sync();
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(first.message, "synchronised 5 departments and 4 users, 0 removed");
    EXPECT_EQ(ReadFile(SyncedFile()), kFirstRun);

    // A second directory server holds the reduced sample; ldap.ini is pointed at it while the
    // fixture's server keeps running.
    SlapdServer later(DirectoryWithout(c.gone));
    ASSERT_TRUE(later.Started()) << later.Error();
    ASSERT_NO_FATAL_FAILURE(PointLdapIniAt(later, SlapdServer::kAdminPassword, c.filter));
    Outcome second = Sync();
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(second.departments, 5);
    // When the second run finds no people at all, it removes nobody and leaves ldapsynced.lst as
    // the first run wrote it, as the last two cases show.
    EXPECT_EQ(second.users, c.users);
    EXPECT_EQ(second.message, "synchronised 5 departments and " + std::to_string(c.users) + " users, " +
                                  std::to_string(c.removed) + " removed");
    // Only people in the last synced list who are missing now are flagged; the member deleted by
    // hand keeps IsDelete 1 and the members never synchronised keep 0.
    EXPECT_EQ(DeleteFlags(), c.flags);
    // Marked deleted, never removed.
    EXPECT_EQ(
        Db("select count(*) from t_user where LoginName in ('liming', 'wangfang', 'chenjing', 'zhoujie')"),
        "4");
    // OrganizeVersion rises by one for each successful run, even when the second run finds nobody.
    EXPECT_EQ(std::stoi(Db("select OrganizeVersion from t_enterprise where AccountID = 1")),
              std::stoi(version) + 2);
    // The list is rewritten with only the people this run found.
    EXPECT_EQ(ReadFile(SyncedFile()), c.synced);
}

// The suffix comes from the case name, so the tests read as Ldap/Leavers.OnePersonLeft/...
INSTANTIATE_TEST_SUITE_P(Ldap, Leavers, ::testing::ValuesIn(kLeavingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LdapSynchronisation, APersonWhoComesBackIsActiveAgain) {
    ASSERT_TRUE(Sync().ok);
    {
        SlapdServer without(DirectoryWithout({"liming"}));
        ASSERT_TRUE(without.Started()) << without.Error();
        ASSERT_NO_FATAL_FAILURE(PointLdapIniAt(without, SlapdServer::kAdminPassword));
        Outcome gone = Sync();
        ASSERT_TRUE(gone.ok) << gone.message;
        EXPECT_EQ(gone.message, "synchronised 5 departments and 3 users, 1 removed");
        // The person missing from the second run is flagged and taken off the synced list.
        ASSERT_EQ(Db("select IsDelete from t_user where LoginName = 'liming'"), "1");
        EXPECT_EQ(ReadFile(SyncedFile()).find("\tliming\n"), std::string::npos);
    }
    ASSERT_NO_FATAL_FAILURE(PointLdapIniAt(slapd_, SlapdServer::kAdminPassword));
    Outcome back = Sync();
    ASSERT_TRUE(back.ok) << back.message;
    EXPECT_EQ(back.message, "synchronised 5 departments and 4 users, 0 removed");
    // The person is back and active again, in the same row: IsDelete returns to 0 and there is
    // still only one row.
    EXPECT_EQ(Db("select concat(IsDelete, '|', UserName) from t_user where LoginName = 'liming'"), "0|李明");
    EXPECT_EQ(Db("select count(*) from t_user where LoginName = 'liming'"), "1");
    // Back on the synced list, the person could be flagged again by a later run.
    EXPECT_NE(ReadFile(SyncedFile()).find("1\tliming\n"), std::string::npos);
}

TEST_F(LdapSynchronisation, AFailedRunNeitherRemovesNorForgetsAnybody) {
    ASSERT_TRUE(Sync().ok);
    // The first run's list; every failed run below must leave it exactly as it is.
    std::string remembered = ReadFile(SyncedFile());
    ASSERT_FALSE(remembered.empty());
    SlapdServer without(DirectoryWithout({"zhoujie"}));
    ASSERT_TRUE(without.Started()) << without.Error();

    struct Failure {
        const char* name;
        const char* account;
        const char* password;
        // An empty string means nothing is run.
        const char* breakSql; // run before, undone by undoSql after
        const char* undoSql;
    };
    const Failure failures[] = {
        {"not a super administrator", "zhangwei", SlapdServer::kAdminPassword, "", ""},
        {"the directory refuses the bind", "admin", "wrong password", "", ""},
        // The last statement of the transaction fails after the removal: everything is rolled back.
        {"the organisation version cannot be raised", "admin", SlapdServer::kAdminPassword,
         "alter table t_enterprise change OrganizeVersion OrganizeVersionGone int not null default 0",
         "alter table t_enterprise change OrganizeVersionGone OrganizeVersion int not null default 0"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        ASSERT_NO_FATAL_FAILURE(PointLdapIniAt(without, f.password));
        if (*f.breakSql)
            Db(f.breakSql);
        Outcome failed = Sync(f.account);
        // Undone straight after the run, even if it failed, so the next case and the final run use
        // the normal table.
        if (*f.undoSql)
            Db(f.undoSql);
        EXPECT_FALSE(failed.ok) << failed.message;
        // The person gone from the directory stays active after every failure, whether it comes
        // before the bind, at the bind or at the end of the transaction.
        EXPECT_EQ(Db("select IsDelete from t_user where LoginName = 'zhoujie'"), "0");
        EXPECT_EQ(ReadFile(SyncedFile()), remembered);
    }
    // What the first run wrote is still known: zhoujie goes once the run succeeds.
    ASSERT_NO_FATAL_FAILURE(PointLdapIniAt(without, SlapdServer::kAdminPassword));
    Outcome later = Sync();
    ASSERT_TRUE(later.ok) << later.message;
    // The successful run still knows the first run's list, so it removes one person and flags
    // them.
    EXPECT_EQ(later.message, "synchronised 5 departments and 3 users, 1 removed");
    EXPECT_EQ(Db("select IsDelete from t_user where LoginName = 'zhoujie'"), "1");
}

TEST(LdapAutomaticSynchronisation, RunsOnceAtTheScheduledHourForTheLastAdministrator) {
    SampleInstall install;
    PrivateDbServer database;
    ASSERT_TRUE(database.Start());
    ASSERT_NO_FATAL_FAILURE(PointDbConfigAt(database.Server()));
    SlapdServer slapd(SampleDirectory());
    ASSERT_TRUE(slapd.Started()) << slapd.Error();
    ASSERT_NO_FATAL_FAILURE(PointLdapIniAt(slapd, SlapdServer::kAdminPassword));
    // The schedule is looked at every second in this test.
    WriteFile(install.appServer() + "LDAP/ldapsync.ini", "[schedule]\r\nauto=0\r\nhour=0\r\ncheck=1\r\n");
    core::TKV_LDAPDLL library;
    ASSERT_TRUE(library.Load(InstallProvider(install)));
    Completion completion;
    library.SetSyncHandler([&](bool ok) { completion.Record(ok); });
    // Started by hand with the admin account, as the account an automatic run then uses.
    ASSERT_TRUE(library.StartSync("admin")); // by hand: the account is remembered
    ASSERT_TRUE(completion.WaitFor(1));
    ASSERT_TRUE(completion.outcomes[0]);
    // A synchronised user is deleted so that an automatic run shows itself by adding the user
    // again.
    Value(database.Server(), "delete from t_user where LoginName = 'liming'");
    ASSERT_EQ(Value(database.Server(), "select count(*) from t_user where LoginName = 'liming'"), "0");

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Near an hour's end the test waits until the next hour starts, so the hour it sets is still
    // the current hour while it waits: at 14:59:45 it sleeps until 15:00:06 and sets hour 15.
    if (local.tm_min == 59 && local.tm_sec > 40) { // not across the hour's end
        std::this_thread::sleep_for(std::chrono::seconds(21));
        now = std::time(nullptr);
        localtime_r(&now, &local);
    }
    char today[16];
    // Formatted as year-month-day, as the lastrun value is checked in ldapsync.ini.
    std::strftime(today, sizeof today, "%Y-%m-%d", &local);
    ASSERT_TRUE(library.SetScheduleHour(local.tm_hour));
    // Only now is the automatic run switched on, for the current hour.
    ASSERT_TRUE(library.SetAutoSync(true));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits up to 60 seconds for the automatic run to bring the deleted user back.
    while (std::chrono::steady_clock::now() < deadline &&
           Value(database.Server(), "select count(*) from t_user where LoginName = 'liming'") != "1")
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Value(database.Server(), "select UserName from t_user where LoginName = 'liming'"), "李明");
    std::string schedule = ReadFile(install.appServer() + "LDAP/ldapsync.ini");
    // The run stamps today's date as lastrun, and that stamp keeps it from running again on the
    // same day.
    EXPECT_NE(schedule.find(std::string("lastrun=") + today), std::string::npos) << schedule;
    // Once a day: deleted again, the member stays away.
    Value(database.Server(), "delete from t_user where LoginName = 'liming'");
    // Three seconds cover several checks of the schedule, one per second, so a second run would
    // have had time to happen.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(Value(database.Server(), "select count(*) from t_user where LoginName = 'liming'"), "0");
    // Only the run started by hand reported to the handler.
    EXPECT_EQ(completion.outcomes.size(), 1u); // the automatic run reports to no page
}

} // namespace
