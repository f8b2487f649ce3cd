#pragma once
// The logic of the configuration wizard TUI_IMConfigMain: its pages and step indicator, the two
// database paths, the server address step, the storage folder step and the completion. The window
// shows View() and forwards its buttons.

#include "core/app/Prompter.h"
#include "core/deploy/ServiceGroups.h"
#include "core/deploy/TExcuteProcThread.h"

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace core {

class DatabaseAccess;
class TKV_OEMMgr;

namespace wizard_texts {
inline constexpr const char* kIntro = "为了保障您的整个系统能够正常使用，需要配置向导，完成以下3步设置。";
inline constexpr const char* kStatusIntro =
    "在此可以查看各项功能服务状态，若某服务状态异常需进入服务器端进行修复，以保证整个系统的稳定使用！";
inline constexpr const char* kStatusTip = "温馨提示：在不需要配置操作或查看状态后，请关闭此窗口以节约资源";
inline constexpr const char* kClientDownloadLink = "Velto客户端下载";
inline constexpr const char* kHotlineFormat = "%s：%s";
inline constexpr const char* kHotlineWord = "热线";
inline constexpr const char* kStep1 = "1、安装数据库";
inline constexpr const char* kStep2 = "2、配置服务器";
inline constexpr const char* kStep3 = "3、配置文件路径";
inline constexpr unsigned kStepCurrentRgb = 0xFF8040;
inline constexpr unsigned kStepOtherRgb = 0xC0C0C0;
inline constexpr const char* kUseExisting = "   使用已有的MySQL数据库";
inline constexpr const char* kInstallDefault = "   安装默认的MySQL数据库";
inline constexpr const char* kExistingTitle = "配置我已有的MYSQL数据库";
inline constexpr unsigned kExistingTitleRgb = 0x3C5991;
inline constexpr const char* kExistingTip =
    "  提示：请输入您已有的MYSQL数据库的相关信息，IP地址需确保所有使用客户端的电脑能正常访问。";
inline constexpr const char* kInstalledTitle = "MYSQL数据库已成功安装在本机";
inline constexpr unsigned kInstalledTitleRgb = 0x009966;
inline constexpr const char* kInstalledTip =
    "  提示：请创建数据库帐户并输入相关信息，IP地址需确保所有使用客户端的成员电脑均能正常访问。";
inline constexpr const char* kBusy = "状态：正在配置请稍等......";
inline constexpr const char* kTestConnection = "测试连接";
inline constexpr const char* kSaveAndConnect = "保存并链接";
inline constexpr const char* kBack = "返回";
inline constexpr const char* kBackToConfig = "返回配置";
inline constexpr const char* kNext = "下一步";
inline constexpr const char* kSaveSummary = "保存信息到本地";
inline constexpr const char* kBrowse = "浏览";
inline constexpr const char* kFinish = "完成初始配置";
inline constexpr const char* kSummaryFilter = "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*";
inline constexpr const char* kSummaryFormat =
    "数据库地址  ：%s\r\n端口        ：%s\r\n数据库帐号  ：%s\r\n数据库密码  ：%s";
// Validation of the database fields.
inline constexpr const char* kInvalidDbIp = "输入的IP地址无效！请输入正确IP！";
inline constexpr const char* kLoopbackRefused = "系统不接受此IP：127.0.0.1,请重新输入！";
inline constexpr const char* kNoPort = "请输入端口！";
inline constexpr const char* kNoAccount = "请输入数据库账号！";
inline constexpr const char* kNoPassword = "数据库密码不能为空！";
inline constexpr const char* kTestSucceeded = "测试连接成功! \r\n确定后点击“保存并链接”，完成数据库配置。";
inline constexpr const char* kConnectionError =
    "数据库连接错误，保存失败！请检查您输入的\r\nIP，端口号，用户名，密码是否正确，以及\r\n数据库是否已启动,"
    "数据库是否已开通远程登\r\n录权限？";
inline constexpr const char* kDbSaveFailed = "保存数据库配置失败！";
inline constexpr const char* kNimbradbInitFailed = "nimbradb数据库初始化失败！";
inline constexpr const char* kZorb5InitFailed = "zorb5数据库初始化失败！";
inline constexpr const char* kFileArkConfigFailed = "修改文件柜配置失败！";
inline constexpr const char* kOfflineConfigFailed = "修改离线文件配置失败！";
inline constexpr const char* kXmsConfigFailed = "修改小秘书数据库配置失败！";
inline constexpr const char* kUcDatabaseFailed = "修改组织架构数据库配置失败！";
inline constexpr const char* kNoticeDatabaseFailed = "修改通知公告数据库配置失败！";
inline constexpr const char* kMysqlInstalled = "你已安装MYSQL数据库！";
inline constexpr const char* kMysqlInstallFailed =
    "数据库安装失败！\r\n\r\n可能原因：\r\n1、请关闭本地的杀毒软件或防火墙等，然后再重试。\r\n2、Velto数据库"
    "需要的3310端口，已经被占用！";
// The address step.
inline constexpr const char* kInvalidIp = "输入的IP地址无效！请重新输入！";
inline constexpr const char* kNotThisMachine = "请输入本机IP！";
inline constexpr const char* kAppServerUnreachable = "无法连接应用服务器！请输入本机IP。";
inline constexpr const char* kSaveFailed = "保存配置失败！";
inline constexpr const char* kUcIpFailed = "修改组织架构IP失败！";
inline constexpr const char* kUcInterfaceFailed = "修改组织架构接口IP失败！";
inline constexpr const char* kVerInfoFailed = "配置升级地址失败！";
inline constexpr const char* kJabberConfigFailed = "修改即时通讯配置失败！";
inline constexpr const char* kDatabaseWriteFailed = "无法写入zorb5数据库！";
inline constexpr const char* kAppServerSaved = "应用服务器配置成功";
inline constexpr const char* kAddressLine = "IP地址为：";
inline constexpr const char* kFailTitle = "配置失败！";
inline constexpr const char* kFailTip = "IP地址连接失败，建议您检查此功能的服务器或致电官方客服！";
// The storage folder step.
inline constexpr const char* kBadPath = "请输入正确的路径！";
inline constexpr const char* kPathMissing = "您输入的路径不存在！";
inline constexpr const char* kAskDiskSpace =
    "请先确认该文件夹所在的磁盘是否有\r足够大的空间存放文件，是否继续？";
inline constexpr const char* kClientConfigFailed = "修改客户端配置失败！";
inline constexpr const char* kFileArkInitFailed = "初始化文件柜路径失败！";
// The client download dialog.
inline constexpr const char* kClientUrlHeading = "Velto客户端安装包下载地址:";
inline constexpr const char* kCopyAddress = "复制地址";
} // namespace wizard_texts

// Four dot-separated whole numbers from 0 to 255.
bool IsValidIPv4(const std::string& text);

// The wizard's pages in page order.
enum class WizardPage {
    DBSelect,
    SetDBCfg,
    SetIMCfg,
    SetAppsCfg,
    SetFilePathCfg,
    Connecting,
    ConnectFail,
    ConnectSuccessful,
    DBSuccess,
    ViewStatus,
};
const char* WizardPageCaption(WizardPage page);
// 1 to 3 for the step pages, 0 for the others.
int WizardPageStep(WizardPage page);

// The database fields of the wizard and of the database settings dialog.
struct DbFields {
    std::string ip;
    std::string port = "3306";
    std::string user;
    std::string password;
};

// The first failed check of the database fields (texts of kInvalidDbIp ... kNoPassword), with the
// field to focus ("ip", "port", "user", "password"); an empty text when all pass. A refused loopback
// address clears the field.
struct DbFieldCheck {
    std::string text;
    std::string field;
};
DbFieldCheck CheckDbFields(DbFields& fields);

// The summary of the database settings (password in clear) and its file name for a chosen filter
// (1: the text filter, which appends ".txt" when missing).
std::string DatabaseSummary(const DbFields& fields);
std::string SummaryFileName(const std::string& chosen, int filterIndex);

// The client download address.
std::string ClientDownloadUrl();

// The header's hotline line: the vendor's hotline, or with branding "热线：" and its telephone ("" when
// the branding has none).
std::string WizardHotline(const TKV_OEMMgr& branding);

struct WizardView {
    WizardPage page = WizardPage::DBSelect;
    int step = 1;
    std::string dbTitle;
    unsigned dbTitleRgb = 0;
    std::string dbTip;
    DbFields db;
    std::string appsIp;
    std::string folder;
    std::string failTitle;
    std::string failTip;
    std::string successTitle;
    std::string successLine;
    std::string summary;
    bool testEnabled = true;
    bool saveDbEnabled = true;
    bool saveAppsEnabled = true;
    bool finishEnabled = true;
    bool closedOk = false;
    std::string focus; // the field a failed check focused
};

// What the wizard needs of the machine; every member has a working default.
struct WizardEnvironment {
    std::function<std::vector<std::string>()> localIPs;
    std::function<bool(int port)> isPortInUse;
    std::function<void(int ms)> pause;
    std::function<bool(const std::string& file)> runDbScript;
    std::function<bool(const std::string& file, const std::string& folder)> runScriptAndWait;
    // Signs the administrator in after the completion.
    std::function<void()> autoSignIn;
    // Starts every service; runs on the wizard's worker and must own what it uses.
    std::function<void()> startAllServices;
};
WizardEnvironment DefaultWizardEnvironment();

class WizardController {
public:
    static constexpr int kFirstMysqlPort = 3310;
    static constexpr int kLastMysqlPort = 30001;
    static constexpr int kWaitSeconds = 30;

    WizardController(Prompter& prompter, DatabaseAccess& db, ServiceGroups& groups, WizardEnvironment env);
    // Waits until a background start handed to the worker has begun; the worker then runs it to its end
    // on its own.
    ~WizardController();

    // The wizard is shown: Apache, PHP and MySQL files regenerated, the first page, fields cleared, the
    // log clean-up.
    void OnShow();
    // Step 1 choices.
    void UseExistingDatabase();
    void InstallDefaultDatabase();
    // TabSetDBCfg.
    void TestDatabase();
    bool SaveAndConnectDatabase();
    void Back();
    // TabDBSuccess: "下一步".
    void DatabaseNext();
    // TabSetAppsCfg: "保存并链接".
    bool SaveAppsAddress();
    // TabConnectSuccessful: "下一步"; TabConnectFail: "返回配置".
    void SuccessNext();
    void ReturnToConfig();
    // TabSetFilePathCfg: "完成初始配置". True when the wizard closed with OK.
    bool FinishWizard();

    bool SaveDatabaseSettings(const std::string& ip, const std::string& user, const std::string& port,
                              const std::string& password);
    bool SaveAppServerAddress(const std::string& address);
    bool SaveIMServerAddress(const std::string& address);
    static bool WriteAddressToAllKeys(const std::string& section, const std::string& address);

    WizardView& Fields() { return view_; }
    const WizardView& View() const { return view_; }
    bool DatabaseSaved() const { return databaseSaved_; }
    // Called whenever the view changed (the window repaints).
    std::function<void()> changed;

private:
    void Show(WizardPage page);
    void ShowStepPage(WizardPage page);
    void Fail(const std::string& title = {}, const std::string& tip = {});
    void ShowSummary(const std::string& address);
    bool CheckAppsAddress(const std::string& address, bool requireLocal);
    bool HasLocalAddress(const std::string& address) const;
    bool DatabaseReachable(const char* database);
    bool InitialiseDatabase(const char* script, bool alsoReviewless);

    Prompter& prompter_;
    DatabaseAccess& db_;
    ServiceGroups& groups_;
    WizardEnvironment env_;
    WizardView view_;
    WizardPage lastStepPage_ = WizardPage::DBSelect;
    bool databaseSaved_ = false;
    std::unique_ptr<TExcuteProcThread> worker_;
    // Ready once the worker has begun the background start; the wizard does not go before that.
    std::shared_future<void> backgroundBegun_;
};

} // namespace core
