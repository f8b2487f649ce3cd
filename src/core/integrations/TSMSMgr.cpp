/*
 * Binds the console to an SMS provider account. CheckAccount asks the provider's SOAP service with
 * a time-stamped digest. SaveBinding and ClearBinding write a user name and a digest to smsdb
 * through SetParams, and QueryAccountPID sends the provider query again with the stored digest.
 * The link builders use the trimmed settings from SmsProviderSettings::Load, and each returns an
 * empty text when its site setting is empty.
 */
#include "core/integrations/TSMSMgr.h"

#include "core/app/SuiteCommon.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/db/DatabaseAccess.h"
#include "core/integrations/SmsSoap.h"
#include "core/integrations/WebLinks.h"
#include "core/util/TextUtil.h"

#include <ctime>

namespace core {
namespace {

constexpr const char* kPortalTarget = "index.php?m=acc&a=index";
constexpr const char* kPortalJump = "/index.php?m=jump&a=entlogin&tourl=%s";
constexpr const char* kRegisterPage = "/index.php?m=regist&a=index";
constexpr const char* kForgetPage = "/index.php?m=regist&a=forget";

std::string Setting(const cfg::ConfigKey& key) {
    return std::string(TrimBlanks(ReadConfig(key)));
}

// A site address without its trailing slashes, so that a page path can follow.
std::string SiteBase(const std::string& url) {
    // Every trailing slash is removed: "site//" becomes "site", so the page path that follows
    // starts with exactly one slash.
    std::string base = url;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

std::tm LocalTime(std::chrono::system_clock::time_point now) {
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

} // namespace

SmsProviderSettings SmsProviderSettings::Load() {
    SmsProviderSettings s;
    s.serviceUrl = Setting(cfg::SmsServiceUrl);
    s.portalUrl = Setting(cfg::SmsPortalUrl);
    s.siteUrl = Setting(cfg::SmsSiteUrl);
    s.portalWord = Setting(cfg::SmsPortalWord);
    s.portalSecret = Setting(cfg::SmsPortalSecret);
    return s;
}

std::string SmsTimeStamp(std::chrono::system_clock::time_point now) {
    std::tm local = LocalTime(now);
    char text[32];
    // The 14 digits and the terminator fit easily into the 32-byte buffer.
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

std::string SmsPortalTime(std::chrono::system_clock::time_point now) {
    std::tm local = LocalTime(now);
    // timegm reads the local broken-down time as if it were UTC, so the count includes the local
    // zone's offset. In a zone two hours ahead of UTC it is 7200 more than to_time_t(now) before
    // the subtraction.
    long long wallClock = static_cast<long long>(timegm(&local));
    return std::to_string(wallClock - 28800);
}

TSMSMgr::TSMSMgr(DatabaseAccess& db, SmsProviderSettings provider)
    : db_(db), provider_(std::move(provider)) {}

bool TSMSMgr::CheckAccount(const std::string& loginName, const std::string& password, Clock::time_point now) {
    try {
        std::string stamp = SmsTimeStamp(now);
        std::string digest = MD5(loginName + password + stamp);
        auto result =
            CallModuleAuth(provider_.serviceUrl, SmsAuthXml(loginName, digest, stamp), SmsInfoXml());
        // An unreachable provider, an empty result and any exception all give false.
        return result && IsAcceptedReply(*result);
    } catch (...) {
        return false;
    }
}

std::string TSMSMgr::ReadParam(const std::string& key) {
    try {
        TMySqlDBFac& sms = db_.Sms();
        // A failed connection or query gives an empty text, and so does any exception; otherwise
        // the value comes from ReadValue(0).
        if (!sms.Connect() || !sms.Exec().Query(sms.Sql().SelectSmsParam(key)))
            return std::string();
        return db_.Entity().ReadValue(0);
    } catch (...) {
        return std::string();
    }
}

bool TSMSMgr::SetParams(const std::string& userName, const std::string& password) {
    try {
        TMySqlDBFac& sms = db_.Sms();
        if (!sms.Connect())
            return false;
        MySqlConnection& connection = db_.Connection();
        if (!connection.StartTransaction())
            return false;
        bool done = false;
        // The updates and the commit are chained with &&, so the first failure skips the rest. Any
        // failure, including a thrown statement caught here, rolls the transaction back and leaves
        // both keys as they were.
        try {
            done = sms.Exec().ExecSql(sms.Sql().UpdateSmsParam(sms_keys::kUserName, userName)) &&
                   sms.Exec().ExecSql(sms.Sql().UpdateSmsParam(sms_keys::kPassword, password)) &&
                   connection.Commit();
        } catch (...) {
            done = false;
        }
        if (!done)
            connection.Rollback();
        return done;
    } catch (...) {
        return false;
    }
}

bool TSMSMgr::SaveBinding(const std::string& loginName, const std::string& password) {
    std::string param1 = ReadParam(sms_keys::kParam1);
    if (param1.empty())
        return false;
    // The password itself is never stored, only MD5 of login name, password and Param1. That is
    // the formula CheckAccount uses, with Param1 in the place of the time stamp.
    return SetParams(loginName, MD5(loginName + password + param1));
}

bool TSMSMgr::ClearBinding() {
    return SetParams("", "");
}

int TSMSMgr::QueryAccountPID(const std::string& loginName, const std::string& storedDigest,
                             const std::string& param1) {
    try {
        // The stored digest and Param1 take the digest and stamp places of the same request
        // CheckAccount sends, which matches how SaveBinding built the digest.
        auto result =
            CallModuleAuth(provider_.serviceUrl, SmsAuthXml(loginName, storedDigest, param1), SmsInfoXml());
        if (!result || !IsAcceptedReply(*result))
            return -1;
        return ReplyPID(*result);
    } catch (...) {
        return -1;
    }
}

std::string TSMSMgr::PortalLink(int accountNumber, Clock::time_point now) const {
    if (provider_.portalUrl.empty())
        return std::string();
    std::string t = SmsPortalTime(now);
    std::string n = std::to_string(accountNumber);
    // Traced for account 42: u is "42", t is the portal time, c is the first 10 characters of
    // MD5(t + portalWord), and h is MD5("42" + c + t + portalSecret). q joins them as
    // "&h=…&u=42&t=…&c=…". Its Base64 form follows "&hash=" after the percent-encoded target, and
    // that text fills the %s of the jump path.
    std::string c = MD5(t + provider_.portalWord).substr(0, 10);
    std::string h = MD5(n + c + t + provider_.portalSecret);
    std::string q = "&h=" + h + "&u=" + n + "&t=" + t + "&c=" + c;
    std::string tourl = PercentEncode(kPortalTarget) + "&hash=" + Base64(q);
    return SiteBase(provider_.portalUrl) + FormatText(kPortalJump, {tourl});
}

std::string TSMSMgr::RegisterLink() const {
    if (provider_.siteUrl.empty())
        return std::string();
    return SiteBase(provider_.siteUrl) + kRegisterPage;
}

std::string TSMSMgr::ForgetPasswordLink() const {
    if (provider_.siteUrl.empty())
        return std::string();
    return SiteBase(provider_.siteUrl) + kForgetPage;
}

} // namespace core
