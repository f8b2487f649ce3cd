#pragma once
// Bringing the databases to the installed version's schema with the upgrade scripts of dbscript/.

namespace core {

class DatabaseAccess;

// Reloads the connection settings, tests the directory and IM databases (both tests are always made)
// and, when both answer, writes UpdateSQLScript.bat with the current credentials and runs it; once the
// script has started, sysver.db OldsysVer takes the NewsysVer read at the start. Silent: true when the
// script was started.
bool RunSchemaUpgrade(DatabaseAccess& db);
bool RunSchemaUpgrade();

// The upgrade without the connection tests (after a database restore): writes and runs the script and
// records the version. True when the script was started.
bool RunSchemaUpgradeScript();

// Writes UpdateSQLNotRunByReview.bat and runs it; no test, no bookkeeping. True when it was started.
bool RunReviewlessScript();

} // namespace core
