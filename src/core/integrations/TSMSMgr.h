#pragma once
// The SMS binding: checks an account with the provider, stores or clears it in smsdb, and builds the
// link to the provider's account portal.

#include <chrono>
#include <string>

namespace core {

class DatabaseAccess;

// Where the provider lives and the two texts of its portal link (IMConfigMgr.ini [SMS]).
struct SmsProviderSettings {
    std::string serviceUrl;   // the SOAP endpoint, .../Service_Zorb3rd.asmx
    std::string portalUrl;    // the account portal's site
    std::string siteUrl;      // the provider's web site (registration)
    std::string portalWord;   // 5 lower-case letters
    std::string portalSecret; // 17 characters
    static SmsProviderSettings Load();
};

namespace sms_keys {
inline constexpr const char* kUserName = "username";
inline constexpr const char* kPassword = "password";
inline constexpr const char* kParam1 = "Param1";
} // namespace sms_keys

class TSMSMgr {
public:
    using Clock = std::chrono::system_clock;

    TSMSMgr(DatabaseAccess& db, SmsProviderSettings provider = SmsProviderSettings::Load());

    // Asks the provider whether the login name and password are an account (with a digest of the
    // local time `now`). False when the provider cannot be reached or does not accept it.
    bool CheckAccount(const std::string& loginName, const std::string& password,
                      Clock::time_point now = Clock::now());
    // Stores the login name and the digest of login name + password + Param1 in one transaction.
    // False (nothing changed) when Param1 is empty or a statement fails.
    bool SaveBinding(const std::string& loginName, const std::string& password);
    // Empties the login name and the digest in one transaction.
    bool ClearBinding();
    // The stored value of a key; "" when the SMS database cannot be reached or the key is missing.
    std::string ReadParam(const std::string& key);
    // The provider's account number for the stored binding, or -1.
    int QueryAccountPID(const std::string& loginName, const std::string& storedDigest,
                        const std::string& param1);
    // The portal's sign-in address for the account number, stamped with `now`.
    std::string PortalLink(int accountNumber, Clock::time_point now = Clock::now()) const;
    // The provider's registration and forgotten-password pages.
    std::string RegisterLink() const;
    std::string ForgetPasswordLink() const;

    const SmsProviderSettings& Provider() const { return provider_; }

private:
    bool SetParams(const std::string& userName, const std::string& password);

    DatabaseAccess& db_;
    SmsProviderSettings provider_;
};

// Local time of `now` as "yyyymmddhhnnss".
std::string SmsTimeStamp(std::chrono::system_clock::time_point now);
// The seconds since 1970 of the local wall-clock time of `now`, less 28800, as decimal text.
std::string SmsPortalTime(std::chrono::system_clock::time_point now);

} // namespace core
