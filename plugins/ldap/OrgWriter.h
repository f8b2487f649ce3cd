#pragma once
// Writes the directory's units and people into the suite's organisation database zorb5.

#include "DirectoryReader.h"
#include "ProviderFiles.h"

#include <set>
#include <string>

namespace ldapprovider {

struct SyncReport {
    int departments = 0;
    int users = 0;
    int removed = 0; // users marked deleted because they left the directory
    std::string message;
    // After a successful run: the enterprise's AccountID and the logins to remember for it.
    std::string account;
    std::set<std::string> synced;
};

// In one transaction: the units become departments (matched by parent and name), the people users of
// the enterprise of `adminAccount` (matched by login name; super administrators are never changed), the
// enterprise's users that `previous` names for it and that are no longer among the directory's people
// are marked deleted, and the enterprise's organisation version goes up by one. `adminAccount` must be a
// super administrator.
//
// When no person of the directory has a login name, nobody is marked deleted and `report.synced` keeps
// the enterprise's earlier logins; otherwise it holds the logins written by this run.
bool WriteOrganisation(const DatabaseSettings& db, const DirectorySettings& directory,
                       const DirectoryContent& content, const std::string& adminAccount,
                       const SyncedLogins& previous, SyncReport& report);

} // namespace ldapprovider
