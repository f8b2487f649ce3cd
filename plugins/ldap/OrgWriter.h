#pragma once
// Writes the directory's units and people into the suite's organisation database zorb5.

#include "DirectoryReader.h"
#include "ProviderFiles.h"

#include <string>

namespace ldapprovider {

struct SyncReport {
    int departments = 0;
    int users = 0;
    std::string message;
};

// In one transaction: the units become departments (matched by parent and name), the people users of
// the enterprise of `adminAccount` (matched by login name; super administrators are never changed), and
// the enterprise's organisation version goes up by one. `adminAccount` must be a super administrator.
bool WriteOrganisation(const DatabaseSettings& db, const DirectorySettings& directory,
                       const DirectoryContent& content, const std::string& adminAccount, SyncReport& report);

} // namespace ldapprovider
