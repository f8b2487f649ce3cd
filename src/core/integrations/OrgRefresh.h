#pragma once
// The organisation refresh call that tells the web application to reload the organisation tree.

#include <chrono>
#include <optional>
#include <string>

namespace core {

class DatabaseAccess;

// The call's URL: the OrgRefURL template of the update folder's IMServerCfg.inf filled with the
// enterprise's account id and the MD5 of the local date ("yyyymmdd") of `now`. Nothing when the
// template is missing or is not a format of at most two "%s" (and "%%").
std::optional<std::string> OrgRefreshUrl(const std::string& accountId,
                                         std::chrono::system_clock::time_point now);

// Sends the call for the account id; every failure is silent. True when a response arrived.
bool SendOrgRefresh(const std::string& accountId,
                    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// The enterprise's account id from the directory database: the only row of t_enterprise, or "" when
// the table has no row, more than one, or cannot be read.
std::string EnterpriseAccountIdForRefresh(DatabaseAccess& db);

// The call with the account id read from the directory database.
bool SendOrgRefresh(DatabaseAccess& db);

} // namespace core
