/*
 * Holds the fixed table of eight web pages and builds each page's signed URL. GetPageURL reads the
 * signed-in administrator's record from the directory database and passes the login name and
 * stored password to BuildPageURL. BuildPageURL needs both the signing key and the server URL
 * template, chooses the plain or extended query from the page's flag, and fills the template.
 * Every failure becomes "".
 */
#include "core/integrations/WebPages.h"

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/config/ServerConfig.h"
#include "core/integrations/WebLinks.h"
#include "core/util/TextUtil.h"

#include <random>

namespace core {
namespace {

int DrawVer() {
    // The generator is seeded once, on the first call, so successive URLs draw differing ver
    // values.
    static std::mt19937 generator{std::random_device{}()};
    // The range is inclusive at both ends, 0 to 9998.
    std::uniform_int_distribution<int> draw(0, 9998);
    return draw(generator);
}

} // namespace

const std::vector<WebPageInfo>& WebPageTable() {
    // Only the organisation and role pages set extended, so only they go through SignedQueryEx.
    static const std::vector<WebPageInfo> table{
        {PageId::WebOrganisation, "TFrmWebOrg", "组织架构(Web)", "nimbraadmin", true},
        {PageId::WebRole, "TFrmWebOrgAuthority", "组织架构权限设置", "role", true},
        {PageId::WebFileCabinet, "TFrmWebFileArk", "文件柜设置(Web)", "fileArk", false},
        {PageId::WebAppCentre, "TFrmWebMgr", "应用下载中心", "app", false},
        {PageId::WebUserLabel, "TFrmWebUserLabel", "用户标签", "attrs", false},
        {PageId::WebDeparture, "TfrmWebUserDeparture", "人员回收站", "departure", false},
        {PageId::WebPostInterface, "TfrmWebotherinterface", "第三方post接口", "otherinterface", false},
        {PageId::WebAttributeGroup, "TFrmWebRoomLabel", "属性群", "group", false},
    };
    return table;
}

const WebPageInfo* FindWebPage(PageId page) {
    for (const auto& info : WebPageTable())
        if (info.page == page)
            return &info;
    return nullptr;
}

const WebPageInfo* FindWebPageByAction(const std::string& action) {
    // Matching ignores case, so "App" finds the application centre.
    for (const auto& info : WebPageTable())
        if (SameTextIgnoringCase(info.action, action))
            return &info;
    return nullptr;
}

std::string BuildPageURL(const WebPageInfo& page, const std::string& loginName, const std::string& password) {
    // The key is checked first, so the template is not read when the key is missing.
    std::string key = WebSigningKey();
    if (key.empty())
        return std::string();
    std::string templ = ReadImServerUrl();
    if (templ.empty())
        return std::string();
    std::string query;
    if (page.extended) {
        ExtendedQueryFields fields = InstallationQueryFields();
        // ver is drawn on every call, so two URLs for the same page normally differ in their
        // query.
        fields.ver = DrawVer();
        query = SignedQueryEx(loginName, password, page.action, fields, key);
    } else {
        query = SignedQuery(loginName, password, page.action, key);
    }
    return FillUrlTemplate(templ, query);
}

std::string GetPageURL(TIMRoot& root, const WebPageInfo& page) {
    try {
        // An empty administrator id in the process-wide sign-in state means no one is signed in.
        const std::string& pid = CurrentSignIn().adminUserId;
        if (pid.empty())
            return std::string();
        TMySqlDBFac& dir = root.Directory();
        if (!dir.Connect() || !dir.Exec().Query(dir.Sql().SelectUserDetail(pid)))
            return std::string();
        TEditUser user = root.Entity().ReadUser();
        // A record that lacks a PID or a login name is treated as unreadable.
        if (user.PID.empty() || user.LoginName.empty())
            return std::string();
        return BuildPageURL(page, user.LoginName, user.Password);
    } catch (...) {
        return std::string();
    }
}

} // namespace core
