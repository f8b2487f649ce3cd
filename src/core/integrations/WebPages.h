#pragma once
// The embedded web administration pages: their captions, action words and query forms, and their URLs.

#include "core/app/Navigation.h"

#include <string>
#include <vector>

namespace core {

class TIMRoot;

inline constexpr const char* kWebLoadingText = "正在加载页面信息，请稍后......";
inline constexpr const char* kWebLoadFailedText = "数据加载失败，请稍后重试！";
inline constexpr const char* kWebAppCentreHeader =
    "应用管理 - 在此为组织所有用户统一添加集成应用（支持单点登录）";
inline constexpr const char* kWebSmsButton = "短信配置";
inline constexpr const char* kWebVideoButton = "视频会议配置";
inline constexpr const char* kWebGuideNextButton = "下一步";

struct WebPageInfo {
    PageId page;
    const char* className;
    const char* caption;
    const char* action; // the action word of the query
    bool extended;      // the extended query form
};

// The eight pages in the order of the console's table.
const std::vector<WebPageInfo>& WebPageTable();
// The page with that id, or nullptr.
const WebPageInfo* FindWebPage(PageId page);
// The page whose action word is `action` (letter case ignored), or nullptr.
const WebPageInfo* FindWebPageByAction(const std::string& action);

// The page's URL for the signed-in administrator (the sign-in state's administrator PID): the
// installation's NimbraURL template filled with the signed query of the page's form. "" when the
// administrator's record cannot be read, the template is missing or empty, or no signing key is set.
std::string GetPageURL(TIMRoot& root, const WebPageInfo& page);

// The same for a known user record (login name and stored password), without the database.
std::string BuildPageURL(const WebPageInfo& page, const std::string& loginName, const std::string& password);

} // namespace core
