/*
 * Builds and sends the organisation refresh request. OrgRefreshUrl fills a URL template from the
 * update configuration with the account id and an MD5 digest of the local date, using a restricted
 * printf-like expansion. SendOrgRefresh issues a GET, discards the body and turns every exception
 * into false. The database overload first reads the account id; an empty id still goes into the
 * URL.
 */
#include "core/integrations/OrgRefresh.h"

#include "core/app/SuiteCommon.h"
#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/db/DatabaseAccess.h"
#include "core/integrations/HttpGet.h"

#include <ctime>
#include <vector>

namespace core {
namespace {

// Every enterprise row: the id counts only when there is exactly one.
constexpr const char* kSelectAccountIds = "select AccountID from t_enterprise";

// Formats in the local time zone as eight digits (year, month, day), so the digest changes at
// local midnight; the 16-byte buffer leaves room for the terminator.
std::string LocalDate(std::chrono::system_clock::time_point now) {
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

// The suite's format rule for this template: "%s" takes the next argument, "%%" is a percent sign;
// any other directive, or more "%s" than arguments, makes the format unusable.
std::optional<std::string> FormatStrings(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    size_t next = 0;
    // For "a%sb%%c" with the args X and Y this yields "aXb%c". "%S" also takes an argument and
    // unused args are ignored, while a trailing lone "%" or a third "%s" gives nothing.
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out.push_back(format[i]);
            continue;
        }
        if (i + 1 >= format.size())
            return std::nullopt;
        char directive = format[++i];
        if (directive == '%')
            out.push_back('%');
        else if ((directive == 's' || directive == 'S') && next < args.size())
            out += args[next++];
        else
            return std::nullopt;
    }
    return out;
}

} // namespace

std::optional<std::string> OrgRefreshUrl(const std::string& accountId,
                                         std::chrono::system_clock::time_point now) {
    std::string templ =
        ReadUpdateConfigValue(std::string(cfg::OrgRefUrl.section), std::string(cfg::OrgRefUrl.key));
    if (templ.empty())
        return std::nullopt;
    // The argument order is fixed: the first "%s" receives the account id and the second the
    // digest.
    return FormatStrings(templ, {accountId, MD5(LocalDate(now))});
}

bool SendOrgRefresh(const std::string& accountId, std::chrono::system_clock::time_point now) {
    try {
        auto url = OrgRefreshUrl(accountId, now);
        if (!url || url->empty())
            return false;
        std::string body; // read and discarded
        return HttpGet(*url, body);
    } catch (...) {
        return false;
    }
}

std::string EnterpriseAccountIdForRefresh(DatabaseAccess& db) {
    try {
        if (!db.Directory().Connect() || !db.Directory().Exec().Query(kSelectAccountIds))
            return std::string();
        return db.Entity().ReadValue(0);
    } catch (...) {
        return std::string();
    }
}

bool SendOrgRefresh(DatabaseAccess& db) {
    return SendOrgRefresh(EnterpriseAccountIdForRefresh(db));
}

} // namespace core
