#pragma once
// A throwaway OpenLDAP server on a free loopback port for the LDAP tests: its own configuration and
// database in a temporary folder, loaded with the entries the test gives, stopped at destruction.

#include "support/TestSupport.h"

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testsupport {

// One directory entry: its DN and its attributes (UTF-8; every value is written base64-encoded).
struct LdapEntry {
    std::string dn;
    std::vector<std::pair<std::string, std::string>> attributes;
};

class SlapdServer {
public:
    static constexpr const char* kSuffix = "dc=velto,dc=test";
    static constexpr const char* kAdminDn = "cn=admin,dc=velto,dc=test";
    static constexpr const char* kAdminPassword = "ldap-secret-7";

    // Loads the suffix entry and `entries` offline, then starts slapd on 127.0.0.1. Started() tells.
    explicit SlapdServer(const std::vector<LdapEntry>& entries);
    ~SlapdServer();
    SlapdServer(const SlapdServer&) = delete;
    SlapdServer& operator=(const SlapdServer&) = delete;

    bool Started() const { return pid_ > 0; }
    int Port() const { return port_; }
    // What went wrong while starting.
    const std::string& Error() const { return error_; }

private:
    TempDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
    std::string error_;
};

// A small organisation: units 总部 > 研发中心 > 软件部, 总部 > 市场部 and 总部 > 财务部, and four people
// with Chinese names (李明 liming in 软件部, 王芳 wangfang in 市场部, 陈静 chenjing in 总部, 周洁 zhoujie
// in 财务部).
std::vector<LdapEntry> SampleDirectory();

} // namespace testsupport
