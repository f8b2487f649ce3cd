/*
 * Produces the built-in administrator's notice text, both for the window and for the desktop file,
 * inserting the installation's initial password read from the configuration. CloseAccountNotice
 * first advances the guide when guide mode is on. It then joins the file lines with CR LF,
 * converts them to GBK, and writes them atomically into the desktop folder under a name taken from
 * the branding data.
 */
#include "core/org/AccountNotice.h"

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/util/TextUtil.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

namespace core {

namespace {

// The initial password of the built-in administrator is a setting of the installation.
std::string InitialPassword() {
    // The setting is read anew on every call.
    return ReadConfig(cfg::InitialAdminPassword);
}

} // namespace

std::vector<std::string> AccountNoticeLines() {
    return {
        "欢迎使用！",
        "系统为您分配超级管理员：",
        FormatText("帐号：admin   密码：%s", {InitialPassword()}),
        "您可以使用此帐号登录客户端，然后进入",
        "“企业管理”后台，创建组织架构及成员帐号。",
        "系统为您保存了超级管理员账户及说明在本地桌面！",
    };
}

std::vector<std::string> AccountNoticeFileLines() {
    return {
        "系统为您分配超级管理员：",
        FormatText("账号：admin   密码：%s", {InitialPassword()}),
        "您可以使用此帐号登录客户端，然后进入“企业管理”",
        "后台，创建组织架构及成员帐号。",
    };
}

std::string AccountNoticeFileName(const TIMRoot& root) {
    const TKV_OEMMgr& oem = root.Branding();
    // The branded short name is used only when branding data is loaded; otherwise the fixed name
    // is used.
    if (oem.Loaded())
        return FormatText("%s超级管理员账户及说明.txt", {oem.EntRefName()});
    return "Velto超级管理员账户及说明.txt";
}

void CloseAccountNotice(TIMRoot& root, const std::string& desktopFolder) {
    // The guide step is posted before the folder checks, so it happens even when no file is
    // written.
    if (GuideMode())
        root.PostGuideStep(1);
    if (desktopFolder.empty() || !platform::DirectoryExists(desktopFolder))
        return;
    std::string text;
    for (const auto& line : AccountNoticeFileLines())
        text += line + "\r\n";
    platform::WriteFileAtomic(WithTrailingSlash(desktopFolder) + AccountNoticeFileName(root),
                              platform::Utf8ToGbk(text));
}

} // namespace core
