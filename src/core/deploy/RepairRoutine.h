#pragma once
// The repair of one status-page row: what it does per row, and the texts the repair dialog shows.

#include "core/deploy/ServiceGroups.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {

class TKV_OEMMgr;

namespace repair_texts {
inline constexpr const char* kCaption = "立即修复";
inline constexpr const char* kCancel = "取消";
// Label2 until an outcome or the timeout replaces it; the vendor hotline follows.
inline constexpr const char* kInitialPrefix = "服务修复失败！建议您检查此功能的服务器或致电Velto客服：";
inline constexpr const char* kSuccess = "服务修复成功了！您现在可以正常使用了";
// The failure text: the vendor hotline and "。" follow.
inline constexpr const char* kFailurePrefix = "修复失败！请重试或致电官方客服:";
inline constexpr const char* kFailureSuffix = "。";
inline constexpr const char* kOemFailureFormat = "修复失败！请重试或致电官方客服:%s。";
inline constexpr const char* kOemFailureNoPhone = "修复失败！请您稍后重试。";
inline constexpr const char* kDatabaseNotLocal =
    "系统检测此IP的数据库不在本机，数据库无法修复。建议您检查此功能的服务器或致电官方客服";
inline constexpr const char* kTimeoutFileCabinet =
    "连接超时，服务修复失败！请检测此服务的配置是否正常，数据库是否已经启动？";
inline constexpr const char* kTimeout = "连接超时，服务修复失败！";
} // namespace repair_texts

// The wait text of a row by its button name ("Btn_IM", ...), or nothing for an unknown button.
std::optional<std::string> RepairWaitText(std::string_view button);

// Label2's text when the dialog opens.
std::string RepairInitialText(const std::string& hotline);
// The failure outcome's text: with the hotline, or the branding's telephone when branding is active.
std::string RepairFailureText(const std::string& hotline, const TKV_OEMMgr* branding);
// The text the timeout puts into Label2 for a row.
std::string RepairTimeoutText(std::string_view button);

struct RepairOutcome {
    enum class Kind {
        Success,  // Label2 shows the success text, the dialog closes
        Failure,  // Label2 shows `text`, the dialog stays open
        ShowHeld, // Label2 is shown with the text it already holds
        NotLocal, // Label2 shows `text` (the database is not on this machine)
    };
    Kind kind = Kind::ShowHeld;
    std::string text; // empty for ShowHeld
};

class RepairRoutine {
public:
    // `failureText` is the text of a failure outcome (RepairFailureText).
    RepairRoutine(ServiceGroups& groups, std::string failureText);

    // Runs the repair of the row; an unknown button or an unexpected error gives ShowHeld.
    RepairOutcome Run(std::string_view button);

private:
    RepairOutcome RepairIM();
    RepairOutcome RepairPair(std::string_view first, std::string_view second);
    RepairOutcome RepairWeb();
    RepairOutcome RepairConfigServer();
    RepairOutcome RepairDatabase();
    bool Restart(std::string_view service);
    RepairOutcome SuccessIf(bool ok) const;

    ServiceGroups& groups_;
    std::string failureText_;
};

} // namespace core
