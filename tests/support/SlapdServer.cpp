/*
 * Starts a throwaway OpenLDAP server for a test. The constructor writes slapd.conf with an mdb
 * database in a temporary folder, and stores the suffix entry and the given entries as LDIF with
 * every value base64-encoded. slapadd loads that file offline, and slapd is then forked on a free
 * loopback port. The constructor polls until slapd accepts TCP connections. Failures are recorded
 * in error_ and never thrown. The destructor ends slapd with SIGTERM, or with SIGKILL if it is
 * still running after the wait.
 */
#include "support/SlapdServer.h"

#include "support/DbTestSupport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {
namespace {

// Standard base64 with '=' padding. One leftover byte gives two digits and "==", so "M" becomes
// "TQ==". Two leftover bytes give three digits and "=", so "Ma" becomes "TWE=".
std::string Base64(const std::string& bytes) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // The loop handles only full groups of three bytes. The 0, 1 or 2 bytes left over are handled
    // below.
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// A double colon after a name marks a base64 value in LDIF, so non-ASCII names and values pass
// unchanged. A blank line ends each entry.
std::string Ldif(const std::vector<LdapEntry>& entries) {
    std::string text;
    for (const LdapEntry& e : entries) {
        text += "dn:: " + Base64(e.dn) + "\n";
        for (const auto& [name, value] : e.attributes)
            text += name + ":: " + Base64(value) + "\n";
        text += "\n";
    }
    return text;
}

// Runs a program to its end; its output goes to `log`. The exit status, or -1.
int RunToEnd(const std::vector<std::string>& argv, const std::string& log) {
    // The child sends its stdout and stderr to the log and exits 127 if exec fails.
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execv does not search PATH, so the first argument must be a full path.
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    // A failed fork, a failed wait and death by signal all give -1.
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// True once a TCP connection to the port succeeds.
bool Answers(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (fd >= 0)
        close(fd);
    return ok;
}

} // namespace

SlapdServer::SlapdServer(const std::vector<LdapEntry>& entries) {
    const std::string dir = dir_.path();
    // Puts a placeholder in data, the folder the configuration names as the database directory.
    WriteFile(dir + "data/.keep", "");
    // The configuration loads three schemas and the mdb module, and declares one database. That
    // database has a 10 MiB map size, the test suffix, an admin DN and password, and a folder in
    // the temporary directory.
    std::string conf = "include /etc/ldap/schema/core.schema\n"
                       "include /etc/ldap/schema/cosine.schema\n"
                       "include /etc/ldap/schema/inetorgperson.schema\n"
                       "pidfile " +
                       dir +
                       "slapd.pid\n"
                       "argsfile " +
                       dir +
                       "slapd.args\n"
                       "modulepath /usr/lib/ldap\n"
                       "moduleload back_mdb\n"
                       "database mdb\n"
                       "maxsize 10485760\n"
                       "suffix \"" +
                       std::string(kSuffix) +
                       "\"\n"
                       "rootdn \"" +
                       std::string(kAdminDn) +
                       "\"\n"
                       "rootpw " +
                       std::string(kAdminPassword) +
                       "\n"
                       "directory " +
                       dir + "data\n";
    WriteFile(dir + "slapd.conf", conf);
    // The suffix entry comes first, since slapadd needs each parent entry before its children.
    // Given entries must follow that order too.
    std::vector<LdapEntry> all{{kSuffix,
                                {{"objectClass", "top"},
                                 {"objectClass", "dcObject"},
                                 {"objectClass", "organization"},
                                 {"dc", "velto"},
                                 {"o", "Velto Test"}}}};
    all.insert(all.end(), entries.begin(), entries.end());
    WriteFile(dir + "data.ldif", Ldif(all));
    // The database is filled before slapd starts.
    if (RunToEnd({"/usr/sbin/slapadd", "-f", dir + "slapd.conf", "-l", dir + "data.ldif"},
                 dir + "slapadd.log") != 0) {
        error_ = "slapadd failed: " + ReadFile(dir + "slapadd.log");
        return;
    }
    // The port may be taken before slapd binds it. slapd then ends, and the loop below reports it.
    port_ = FreeLoopbackPort();
    std::string url = "ldap://127.0.0.1:" + std::to_string(port_) + "/";
    pid_ = fork();
    if (pid_ == 0) {
        int fd = open((dir + "slapd.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        // "-d 0" keeps slapd in the foreground, so pid_ is slapd itself and waitpid can see it
        // end.
        execl("/usr/sbin/slapd", "slapd", "-f", (dir + "slapd.conf").c_str(), "-h", url.c_str(), "-d", "0",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid_ < 0) {
        error_ = "cannot start slapd";
        return;
    }
    // Up to 200 tries, 50 ms apart, give slapd about 10 seconds to answer.
    for (int i = 0; i < 200; ++i) {
        if (Answers(port_))
            return;
        int status = 0;
        // A slapd that has already ended is reaped here. pid_ is cleared so the destructor sends
        // it no signals.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error_ = "slapd ended: " + ReadFile(dir + "slapd.log");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // pid_ is still set here, so the destructor ends the silent slapd.
    error_ = "slapd does not answer on port " + std::to_string(port_);
}

SlapdServer::~SlapdServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // About 5 seconds of polling for a clean exit before SIGKILL and a blocking wait.
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
}

// Builds a small directory tree under the suffix: organizational units and inetOrgPerson users.
// Each user's password is "pw-" followed by the uid.
std::vector<LdapEntry> SampleDirectory() {
    auto unit = [](const std::string& dn, const std::string& name) {
        return LdapEntry{dn, {{"objectClass", "organizationalUnit"}, {"ou", name}}};
    };
    auto person = [](const std::string& dn, const std::string& uid, const std::string& cn,
                     const std::string& sn, const std::string& title, const std::string& mail,
                     const std::string& mobile) {
        return LdapEntry{dn,
                         {{"objectClass", "inetOrgPerson"},
                          {"uid", uid},
                          {"cn", cn},
                          {"sn", sn},
                          {"title", title},
                          {"mail", mail},
                          {"mobile", mobile},
                          {"userPassword", "pw-" + uid}}};
    };
    const std::string base = SlapdServer::kSuffix;
    // Parents are listed before children so slapadd accepts the entries.
    return {unit("ou=总部," + base, "总部"),
            unit("ou=研发中心,ou=总部," + base, "研发中心"),
            unit("ou=软件部,ou=研发中心,ou=总部," + base, "软件部"),
            unit("ou=市场部,ou=总部," + base, "市场部"),
            unit("ou=财务部,ou=总部," + base, "财务部"),
            person("uid=liming,ou=软件部,ou=研发中心,ou=总部," + base, "liming", "李明", "李", "软件工程师",
                   "liming@velto.test", "13900000001"),
            person("uid=wangfang,ou=市场部,ou=总部," + base, "wangfang", "王芳", "王", "市场经理",
                   "wangfang@velto.test", "13900000002"),
            person("uid=chenjing,ou=总部," + base, "chenjing", "陈静", "陈", "行政主管",
                   "chenjing@velto.test", "13900000003"),
            person("uid=zhoujie,ou=财务部,ou=总部," + base, "zhoujie", "周洁", "周", "会计",
                   "zhoujie@velto.test", "13900000004")};
}

} // namespace testsupport
