#pragma once
// The process-wide states every part of the console shares: sign-in, database, guide mode.

#include <atomic>
#include <string>

namespace core {

// Who is signed in, and for which enterprise. Used on the user-interface thread only.
struct SignInState {
    bool signedIn = false;
    std::string accountId = "-1"; // enterprise account id
    std::string domain;           // enterprise domain, loaded once
    std::string enterpriseName;
    std::string adminUserId; // PID of the signed-in administrator
    std::string adminName;
    std::string adminLoginName;
    int adminSuperFlag = 0;
};

SignInState& CurrentSignIn();
// Back to the start values: not signed in, account id "-1", everything else empty.
void ResetSignIn();

// 0 not tried, 1 connected, 2 connection failed.
enum class DatabaseState : int { NotTried = 0, Connected = 1, Failed = 2 };
DatabaseState CurrentDatabaseState();
void SetDatabaseState(DatabaseState state);

// True while the new-enterprise guide is active.
bool GuideMode();
void SetGuideMode(bool on);

} // namespace core
