#pragma once
// The logic of the address dialog TUI_Config: per configure button the address it edits, the probes
// before a save, the files and database rows it rewrites, the restarts, and clearing the public address.

#include "core/app/Prompter.h"
#include "core/config/ConfigCatalogue.h"
#include "core/deploy/ServiceControl.h"

#include <functional>
#include <string>

namespace core {

class DatabaseAccess;

namespace address_texts {
inline constexpr const char* kSaveCaption = "保存并连接";
inline constexpr const char* kClearCaption = "取消配置";
inline constexpr const char* kServerTip = "当前服务器IP地址  ";
inline constexpr const char* kPublicTip = "域名 或 公网IP地址  ";
inline constexpr const char* kServerLabel = "IP地址：";
inline constexpr const char* kPublicLabel = "域名或IP：";
inline constexpr const char* kEmptyPublic = "请输入公网能访问到的域名或IP地址";
inline constexpr const char* kEmptyServer = "当前服务器IP地址";
inline constexpr const char* kPingWarning = "输入的地址无效或无法ping通，有可能导致无法连接，请注意风险！";
inline constexpr const char* kLoopbackRefused = "系统不接受此IP：127.0.0.1,请重新输入！";
inline constexpr const char* kAskIMUnreachable = "无法连接即时通讯服务，是否继续？";
inline constexpr const char* kSaving = "正在保存配置，请稍候......";
inline constexpr const char* kDatabaseWriteFailed = "无法写入zorb5数据库！";
inline constexpr const char* kJabberConfigFailed = "修改即时通讯配置失败！";
inline constexpr const char* kRestartingIM = "正在重启即时通讯服务器，请稍候......";
inline constexpr const char* kRestartingFileArk = "正在重启文件柜服务器，请稍候......";
inline constexpr const char* kRestartingConfigServer = "正在重启系统配置服务，请稍候......";
inline constexpr const char* kConfigFailed = "配置失败！";
inline constexpr const char* kLoopback = "127.0.0.1";
} // namespace address_texts

// One configure button of the status page and the address its dialog edits.
struct AddressButton {
    const char* button;
    const char* title;
    const cfg::ConfigKey* key;
    bool publicAddress;
};
// The button's entry, or nothing for a name that has no address dialog.
const AddressButton* FindAddressButton(const std::string& button);

// The statement that stores the enterprise's host in the directory database.
std::string UpdateEnterpriseHostSql(const std::string& host);

// Runs UpdateEnterpriseHostSql on the directory database, connecting it first (a failed connection is
// ignored; the statement then fails). True when the statement ran.
bool UpdateEnterpriseHost(DatabaseAccess& db, const std::string& host);

struct AddressProbes {
    std::function<bool(const std::string& host)> canPing;
    std::function<bool(const std::string& host, int port)> canConnect;
};
// ICMP echo and a TCP connect of 5000 ms.
AddressProbes DefaultAddressProbes();

struct AddressDialogView {
    std::string caption;
    std::string fieldLabel;
    std::string tip;
    std::string address;
    bool clearVisible = false;
    bool saveEnabled = true;
    bool closed = false;
};

class AddressChangeController {
public:
    static constexpr int kMaxLength = 100;
    static constexpr int kWaitSeconds = 30;

    // `refreshPublicAddressFlag` is the root's; `changed` tells the view to show View() again.
    AddressChangeController(const AddressButton& button, Prompter& prompter, ServiceControl& services,
                            DatabaseAccess& db, AddressProbes probes,
                            std::function<void()> refreshPublicAddressFlag = {});

    // "保存并连接" (also Enter in the field). True when the save completed and the dialog closed.
    bool Save(const std::string& text);
    // "取消配置": clears the public address and closes.
    void ClearPublicAddress();

    const AddressDialogView& View() const { return view_; }
    std::function<void()> changed;

private:
    void Tip(const std::string& text);
    // The button's step; false when it stops with the dialog open.
    bool SaveIM(const std::string& address);
    bool SaveFileCabinet(const std::string& address);
    bool SaveTransfer(const std::string& address);
    bool SaveWeb(const std::string& address);
    bool SaveConfigServer(const std::string& address);
    void SavePublic(const std::string& address);
    void RewritePublicDependants();
    void RestartConfigServer();

    const AddressButton& button_;
    Prompter& prompter_;
    ServiceControl& services_;
    DatabaseAccess& db_;
    AddressProbes probes_;
    std::function<void()> refreshPublicAddressFlag_;
    AddressDialogView view_;
};

} // namespace core
