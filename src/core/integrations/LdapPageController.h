#pragma once
// The logic of the LDAP page TUI_LDAPOper: connection settings, the authentication switch, the column
// map, the schedule of the automatic synchronisation and "立刻同步".

#include "core/deploy/ServiceControl.h"
#include "core/integrations/LdapSettings.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace core {

class TIMRoot;
class TKV_LDAPDLL;

namespace ldap_texts {
inline constexpr const char* kCaption = "LDAP设置";
inline constexpr const char* kSyncTab = "LDAP同步选项";
inline constexpr const char* kAdvancedTab = "高级选项";
inline constexpr const char* kAuthBox = "使用LDAP进行身份验证";
inline constexpr const char* kAuthHint = "勾选次项,组织架构将不可增删改";
inline constexpr const char* kAutoSync = "自动同步";
inline constexpr const char* kOk = "确定";
inline constexpr const char* kReset = "重置";
inline constexpr const char* kSaveColumns = "保存";
inline constexpr const char* kSyncNow = "立刻同步";
inline constexpr const char* kIntroduction = "LDAP同步介绍";
inline constexpr const char* kIntroductionPath = "/down/faqcon/26";
inline constexpr const char* kNoServer = "请您输入服务器名称";
inline constexpr const char* kNoPort = "请您输入服务器端口";
inline constexpr const char* kNoBaseDn = "请您输入Base_DN";
inline constexpr const char* kNoFilter = "请您输入Filter";
inline constexpr const char* kNoAdminDn = "请您输入用户DN";
inline constexpr const char* kNoPassword = "请您输入密码";
inline constexpr const char* kSaving = "正在保存LDAP相关配置信息";
inline constexpr const char* kRestarting = "正在重启配置服务";
inline constexpr const char* kSaved = "LDAP配置保存成功!";
inline constexpr const char* kSaveFailed = "LDAP配置保存失败!";
inline constexpr const char* kSyncQuestion = "同步操作将会丢失您对已经同步过的节点的修改,确定要同步吗?";
} // namespace ldap_texts

// The entry whose label shows a validation message.
enum class LdapField { None, Server, Port, BaseDn, Filter, AdminDn, Password };

struct LdapPageView {
    bool authEnabled = false; // "使用LDAP进行身份验证"
    TLDAPInfo entries;        // what the fields show
    bool entriesEnabled = false;
    int scheduleHour = 0; // 0..23
    bool autoSync = false;
    std::vector<std::pair<std::string, std::string>> grid; // label, attribute
    int tab = 0;
    bool busy = false;
    std::string status;
    LdapField errorField = LdapField::None;
    std::string errorText;
};

class LdapPageController {
public:
    static constexpr int kWaitSeconds = 30;
    static constexpr int kMaxPasswordLength = 50;
    static constexpr int kMaxPortLength = 15;

    LdapPageController(TIMRoot& root, ServiceControl& services, TKV_LDAPDLL& library);

    // Fills the page from the stored settings, the files and the provider; the first tab is selected.
    void OnShow();
    // The authentication box was ticked or cleared: the entries follow.
    void SetAuthEnabled(bool on);
    // "确定". True when the settings were saved.
    bool Save();
    // "重置": the page again from the stored settings.
    void Reset() { OnShow(); }
    // "保存" of the column grid. True when saved.
    bool SaveColumns();
    // "立刻同步": asks, then starts. True when a synchronisation started.
    bool SyncNow();
    // "LDAP同步介绍".
    void OpenIntroduction();

    bool SyncEnabled() const;
    // The pick list of the attribute cells.
    std::vector<std::string> AttributeChoices() const { return ReadLdapFieldList(); }

    LdapPageView& Fields() { return view_; }
    const LdapPageView& View() const { return view_; }
    // Told whenever the view changed during a long operation.
    std::function<void()> changed;

private:
    // First failed check of the entries, or None.
    LdapField Validate(std::string& message) const;
    void SetBusy(bool busy, const std::string& status);
    void Notify();

    TIMRoot& root_;
    ServiceControl& services_;
    TKV_LDAPDLL& library_;
    LdapPageView view_;
};

// True when the port is a positive whole number (blanks around it ignored).
bool IsValidLdapPort(const std::string& port);

} // namespace core
