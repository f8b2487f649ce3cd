#pragma once
// The super administrator's account in the directory database: sign-in, session, password.

#include "core/db/DbRecords.h"

#include <string>

namespace core {

class TIMRoot;

struct SignInResult {
    bool ok = false;
    std::string message; // empty when the database could not be used
};

// Checks login name, password and the super flag, in that order; on success loads the session.
// `password` is compared as given (the caller digests it when passwords are hashed).
SignInResult SignIn(TIMRoot& root, const std::string& loginName, const std::string& password);

// Fills the enterprise part of the sign-in state and posts the header refresh. Returns the enterprise
// record read (empty when the database could not be used).
TEntInfo LoadSession(TIMRoot& root, const std::string& accountId);

// Signs the built-in administrator "admin" in without a dialog (end of the configuration wizard).
bool AutoSignIn(TIMRoot& root);

// True when `password` is the stored password of the user (an unreachable database counts as true).
bool CheckAdminPassword(TIMRoot& root, const std::string& userId, const std::string& password);

// Stores a new password for the user. False when the statement failed.
bool SetAdminPassword(TIMRoot& root, const std::string& userId, const std::string& password);

} // namespace core
