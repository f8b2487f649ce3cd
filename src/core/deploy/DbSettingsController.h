#pragma once
// The logic of the database settings dialog TUI_SaveDBConfig: the fields from DBConfig.db, the checks
// of the wizard's database step, the files that follow the database and the restarts.

#include "core/app/Prompter.h"
#include "core/deploy/ServiceGroups.h"
#include "core/deploy/WizardController.h"

#include <functional>
#include <string>

namespace core {

class DatabaseAccess;

namespace dbsettings_texts {
inline constexpr const char* kCaption = "数据库服务";
inline constexpr const char* kIpLabel = "数据库IP：";
inline constexpr const char* kPortLabel = "端口：";
inline constexpr const char* kUserLabel = "数据库账号：";
inline constexpr const char* kPasswordLabel = "数据库密码：";
inline constexpr const char* kSave = "保存并连接";
inline constexpr const char* kSaving = "正在保存配置，请稍候......";
inline constexpr const char* kIMServerCfgFailed = "修改IMServerCfg.inf配置失败！";
inline constexpr const char* kRestartingFileArk = "正在重启文件柜服务器，请稍候......";
inline constexpr const char* kRestartingConfigServer = "正在重启系统配置服务，请稍候......";
inline constexpr const char* kRestartingIM = "正在重启即时通讯服务器，请稍候......";
inline constexpr const char* kRestartingSms = "正在重启短信服务，请稍候......";
} // namespace dbsettings_texts

struct DbSettingsView {
    DbFields fields;
    std::string tip;
    std::string focus;
    bool saveEnabled = true;
    bool closed = false;
};

// What happens around a completed save in the console: sign-out, header, status page.
struct DbSettingsHooks {
    std::function<void()> signOutAndRefreshHeader;
    std::function<void()> refreshStatusPage;
    std::function<void(int ms)> pause;
};

class DbSettingsController {
public:
    static constexpr int kWaitSeconds = 30;

    DbSettingsController(Prompter& prompter, DatabaseAccess& db, ServiceGroups& groups,
                         DbSettingsHooks hooks = {});

    // Fields filled from DBConfig.db.
    void OnShow();
    // "保存并连接"; true when saved and the dialog closed.
    bool Save();

    DbSettingsView& Fields() { return view_; }
    const DbSettingsView& View() const { return view_; }
    std::function<void()> changed;

private:
    void Tip(const std::string& text);

    Prompter& prompter_;
    DatabaseAccess& db_;
    ServiceGroups& groups_;
    DbSettingsHooks hooks_;
    DbSettingsView view_;
};

} // namespace core
