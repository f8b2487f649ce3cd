/*
 * Drives the service status page. Build seeds rows from stored button states, and the widget's
 * timer Tick calls RefreshAll, which evaluates each row through the ServiceGroups health and
 * running checks; ApplyState then shows the result and stores it. Row buttons start, stop or
 * repair a row's group. The widget only renders Rows() and hears of every change through the
 * changed hook, which is called between steps so the page can repaint during long service waits.
 * Closing runs a stored statement and rewrites the uninstall script.
 */
#include "core/deploy/StatusBoard.h"

#include "core/config/ConfigStore.h"
#include "core/deploy/ComponentWriters.h"
#include "core/deploy/FirewallScripts.h"
#include "core/deploy/ServiceRegistry.h"
#include "core/integrations/SmsServiceSettings.h"
#include "core/integrations/V2Config.h"
#include "core/util/TextUtil.h"

#include <algorithm>

namespace core {

const std::array<StatusRowInfo, 8> kStatusRows{{
    {"即时通讯服务", "即时通讯功能的使用，单人对话、群组等", "Btn_IM", "LblG_IM", "Btn_IMcfg", groups::kIM},
    {"文件柜服务", "组织、个人、群文件柜、离线文件功能", "Btn_wjg", "LblG_wjg", "Btn_wjgcfg",
     groups::kFileCabinetRow},
    {"文件传输服务", "P2P、文件传输，中转功能", "Btn_trans", "LblG_trans", "Btn_transcfg",
     groups::kTransferRow},
    {"WEB应用服务", "组织资讯、客户端升级，下载的等功能", "Btn_web", "LblG_web", "Btn_webcfg", groups::kWeb},
    {"系统配置服务", "客户端登录时，系统配置服务器发送必要的信息到客户端", "Btn_sys", "LblG_sys",
     "Btn_syscfg", groups::kConfigServer},
    {"数据库服务", "整个系统的数据均存储在此数据库服务器中", "Btn_db", "LblG_db", "Btn_dbcfg",
     groups::kDatabase},
    {"文件存放路径", "文件柜文件，离线文件的存放路径", "", "", "Btn_FilePathcfg", 0},
    {"外网登录配置(公网域名或IP)", "非内网用户访问服务器的外网地址，登录客户端，用于端口映射或互联网部署。",
     "", "", "Btn_WLanIPcfg", 0},
}};

namespace {

// Finds the stored-state key whose key name equals the button name; a button without one gives
// nothing, and callers then neither read nor write a stored state.
const cfg::ConfigKey* StoredStateKey(std::string_view button) {
    static const std::array<const cfg::ConfigKey*, 6> keys{&cfg::BtnIMState,    &cfg::BtnWjgState,
                                                           &cfg::BtnTransState, &cfg::BtnWebState,
                                                           &cfg::BtnSysState,   &cfg::BtnDbState};
    for (const cfg::ConfigKey* key : keys)
        if (key->key == button)
            return key;
    return nullptr;
}

// A stored text read as a whole number; nothing when it is not one.
bool ReadNumber(const std::string& text, int& value) {
    // The whole text must be used: "12" gives true with 12, and "12a" gives false even though
    // value already holds 12. stoi throws on empty or out-of-range text, which becomes false.
    try {
        size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

} // namespace

void ReapplyStatusPageConfiguration(const std::function<void()>& refreshPublicAddressFlag) {
    // Each step runs only if the ones before it did not throw; an exception ends the re-apply
    // silently, and the later files are not written.
    try {
        WriteUcAppConfig("config.php");
        if (refreshPublicAddressFlag)
            refreshPublicAddressFlag();
        WriteSmsServiceSettings();
        ReapplyV2Config();
    } catch (...) {
    }
}

// Keys 1, 2 and 4 match the row states, so ApplyState can put a state straight into labelKey.
StatusLabelStyle StatusLabel(int key) {
    switch (key) {
    case kLabelChecking:
        return {"...正在检测服务状态", 0x000000};
    case 1:
        return {"当前状态：服务已停止", 0xF7B300};
    case 2:
        return {"当前状态：运行正常", 0x399F67};
    case 4:
        return {"服务运行异常，不能正常使用", 0xF7B300};
    default:
        return {"等待状态检测", 0x7D7D7D};
    }
}

StatusBoard::StatusBoard(ServiceGroups& groups, Prompter& prompter, TKV_IPAddrChangeMgr& watcher,
                         StatusBoardHooks hooks)
    : groups_(groups), prompter_(prompter), watcher_(watcher), hooks_(std::move(hooks)) {}

void StatusBoard::Changed() {
    if (hooks_.changed)
        hooks_.changed();
}

StatusRow* StatusBoard::FindRow(const std::string& button) {
    for (StatusRow& row : rows_)
        if (button == row.info->button)
            return &row;
    return nullptr;
}

void StatusBoard::Build() {
    // Shown again while a refresh runs (its service waits let the interface work): that refresh goes on
    // with the rows it has.
    if (!refreshEnabled_)
        return;
    // Only the six service rows enter rows_; the file path and public address rows never do.
    rows_.clear();
    for (size_t i = 0; i < kServiceRowCount; ++i) {
        StatusRow row;
        row.info = &kStatusRows[i];
        rows_.push_back(row);
    }
    // The initial states are keyed by the button's caption at this moment.
    for (StatusRow& row : rows_) {
        try {
            std::string value = ReadConfigValue(std::string(cfg::kClientConfigFile),
                                                std::string(cfg::kButtonStatusSection), row.caption);
            if (!value.empty()) {
                int number = 0;
                // A stored value that is not a whole number becomes state 0, the not-evaluated
                // state; an empty value leaves state 0 as well.
                row.state = ReadNumber(value, number) ? number : 0;
            }
        } catch (...) {
        }
    }
    for (StatusRow& row : rows_) {
        row.labelKey = kLabelWaiting;
        row.buttonVisible = true;
        row.buttonEnabled = true;
        // Only a valid stored state sets the caption and writes the stored key; any other value
        // keeps the defaults.
        if (row.state == 1 || row.state == 2 || row.state == 4)
            ApplyState(row, row.state);
        // ApplyState set the label to the state, so it is reset to waiting; no status is shown
        // before the first refresh.
        row.labelKey = kLabelWaiting;
    }
    // The widget reads these flags to run its timer at 500 ms, and the first Tick then performs
    // the pending refresh.
    firstRefreshPending_ = true;
    refreshIntervalMs_ = kFirstRefreshMs;
    refreshTimerActive_ = true;
    refreshEnabled_ = true;
    Changed();
}

void StatusBoard::ReapplyOnShow() {
    if (hooks_.reapplyConfiguration)
        hooks_.reapplyConfiguration();
    std::string push(services::kPushMsgService);
    // A service whose program is present but not running is started, with 30 s allowed; one that
    // is not installed or is already running is left alone.
    if (IsPushServiceInstalled() && !groups_.Control().IsServiceRunning(push))
        groups_.Control().StartOrStopService(push, true, 30);
}

int StatusBoard::EvaluateRow(const StatusRow& row) {
    // A changed local address marks every row abnormal without probing any service.
    if (addressChanged_)
        return 4;
    if (groups_.CheckGroupHealth(row.info->mask))
        return 2;
    const cfg::ConfigKey* key = StoredStateKey(row.info->button);
    // If the health check fails, a row whose stored state is not "1" is abnormal. A row stored as
    // stopped stays stopped only if none of its services run. Example: the file cabinet row 0x30,
    // stored "1", with the offline service still running gives a running mask of 0x20, so the row
    // becomes 4.
    if (!key || ReadConfig(*key) != "1")
        return 4;
    return groups_.RunningGroupMask(row.info->mask) != 0 ? 4 : 1;
}

void StatusBoard::ApplyState(StatusRow& row, int state) {
    const char* caption = nullptr;
    const char* stored = nullptr;
    // Each state stores its own marker: "1" for stopped, "" for running and "-1" for abnormal;
    // EvaluateRow reads back only "1".
    switch (state) {
    case 1:
        caption = status_texts::kStartCaption;
        stored = "1";
        break;
    case 2:
        caption = status_texts::kStopCaption;
        stored = "";
        break;
    case 4:
        caption = status_texts::kRepairCaption;
        stored = "-1";
        break;
    default:
        // Any other state leaves the row and the stored key untouched.
        return;
    }
    row.state = state;
    row.buttonVisible = true;
    row.buttonEnabled = true;
    row.caption = caption;
    if (const cfg::ConfigKey* key = StoredStateKey(row.info->button))
        WriteConfig(*key, stored);
    row.labelKey = state;
}

void StatusBoard::RefreshAll() {
    // refreshEnabled_ also acts as the busy flag. While a pass runs, calls from Tick, Build or a
    // repair press return at once.
    if (!refreshEnabled_)
        return;
    refreshTimerActive_ = false;
    firstRefreshPending_ = false;
    refreshEnabled_ = false;
    if (hooks_.setBusy)
        hooks_.setBusy(true);
    for (StatusRow& row : rows_)
        row.buttonEnabled = false;
    Changed();
    // An exception ends the pass at that row, and the rows after it keep their previous state; the
    // flags below are restored either way.
    try {
        for (StatusRow& row : rows_) {
            row.labelKey = kLabelChecking;
            Changed();
            ApplyState(row, EvaluateRow(row));
            Changed();
        }
    } catch (...) {
    }
    refreshEnabled_ = true;
    refreshTimerActive_ = true;
    if (hooks_.setBusy)
        hooks_.setBusy(false);
    Changed();
}

void StatusBoard::Tick(const std::string& hhmm) {
    // Read on every tick, so any refresh started in this tick marks the rows by the current
    // address state.
    addressChanged_ = watcher_.IsAddressChanged();
    // After the first tick the timer runs once a minute, and a full refresh happens only when the
    // first one is pending or the time reads 06:00.
    refreshIntervalMs_ = kRefreshIntervalMs;
    if (firstRefreshPending_)
        RefreshAll();
    // If the pending first refresh also falls at 06:00, this runs a second full refresh right
    // after it.
    if (hhmm == status_texts::kAutoRefreshTime)
        RefreshAll();
    if (addressChanged_)
        watcher_.ShowAddressChangeNotice();
}

void StatusBoard::PressRowButton(const std::string& button) {
    StatusRow* row = FindRow(button);
    if (!row)
        return;
    // The database row can be started, stopped or repaired only when DbIp equals one of this
    // machine's addresses, letter case ignored. The hook's address list is used in preference to
    // the probe's.
    if (button == "Btn_db") {
        std::string ip = ReadConfig(cfg::DbIp);
        std::vector<std::string> ips = hooks_.localIPs ? hooks_.localIPs() : groups_.Probes().localIPs();
        bool local = std::any_of(ips.begin(), ips.end(),
                                 [&](const std::string& a) { return SameTextIgnoringCase(a, ip); });
        if (!local) {
            prompter_.Error(status_texts::kDatabaseNotLocal);
            return;
        }
    }
    // State 0, never evaluated, does nothing when pressed.
    switch (row->state) {
    case 1:
        row->buttonEnabled = false;
        Changed();
        if (groups_.StartStopGroup(row->info->mask, true)) {
            ApplyState(*row, 2);
        } else {
            prompter_.Error(status_texts::kStartFailed);
            // A failed start leaves the row abnormal, so the next press offers the repair.
            ApplyState(*row, 4);
        }
        row->buttonEnabled = true;
        Changed();
        break;
    case 2:
        row->buttonEnabled = false;
        Changed();
        // A failed stop keeps the row's state and stored key as they were.
        if (groups_.StartStopGroup(row->info->mask, false))
            ApplyState(*row, 1);
        else
            prompter_.Error(status_texts::kStopFailed);
        row->buttonEnabled = true;
        Changed();
        break;
    case 4:
        if (hooks_.repair)
            hooks_.repair(button);
        // The repair's outcome is found by a full refresh rather than assumed; the refresh does
        // nothing if one is already running.
        RefreshAll();
        break;
    default:
        break;
    }
}

void StatusBoard::ResumePrompts() {
    // Holds references to the hook functions, which stay valid for the length of this call.
    struct Resume {
        const cfg::ConfigKey& key;
        const char* question;
        const std::function<void()>& window;
    };
    const Resume resumes[] = {{cfg::BakDone, status_texts::kResumeBackup, hooks_.showBackupWindow},
                              {cfg::ResDone, status_texts::kResumeRestore, hooks_.showRestoreWindow}};
    for (const Resume& r : resumes) {
        int done = 1;
        // The question is asked only when the stored value is 0; a missing or non-numeric value,
        // or any other number, skips it.
        if (!ReadNumber(ReadConfig(r.key), done) || done != 0)
            continue;
        if (prompter_.Ask(prompt_titles::kWarning, r.question, PromptButtons::YesNo, PromptAnswer::Yes)) {
            if (r.window)
                r.window();
        } else {
            // Declining marks the job done, so the question is not asked again.
            WriteConfig(r.key, "1");
        }
    }
}

void StatusBoard::Close() {
    // The rows are cleared first. The statement runs only when it is not blank after trimming and
    // a runStatement hook is set.
    rows_.clear();
    std::string sql = ReadConfig(cfg::SqlStr6);
    if (!std::string(TrimBlanks(sql)).empty() && hooks_.runStatement)
        hooks_.runStatement(sql);
    RefreshUninstallScript();
}

} // namespace core
