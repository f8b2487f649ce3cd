#pragma once
// The logic of the video conference wizard TUI_V2Oper: four steps, the checks of each, the interface
// check, saving with the restart of the configuration server, and removing the configuration.

#include "core/app/Prompter.h"
#include "core/deploy/ServiceControl.h"
#include "core/integrations/V2Config.h"

#include <functional>
#include <string>

namespace core {

namespace v2_texts {
inline constexpr const char* kCaption = "视频会议室配置";
inline constexpr const char* kHeader = "配置您视频会议相关的信息，如何配置视频会议插件请";
inline constexpr const char* kHelpLink = "点击我";
inline constexpr const char* kServerLabel = "服务器地址：";
inline constexpr const char* kPortLabel = "端口：";
inline constexpr const char* kServerNote = "(客户端访问视频会议服务器需要的地址)";
inline constexpr const char* kApiLabel = "接口访问地址：";
inline constexpr const char* kApiNote = "(服务器管理中心调用视频会议室接口地址)";
inline constexpr const char* kApiHint = "(如检测失败，请尝试使用内网IP来验证)";
inline constexpr const char* kUserLabel = "用户名：";
inline constexpr const char* kPasswordLabel = "密码：";
inline constexpr const char* kSuccess = "恭喜您，配置成功！";
inline constexpr const char* kSummaryServer = "服务器地址: ";
inline constexpr const char* kSummaryInterface = "接口地址: ";
inline constexpr const char* kSummaryUser = "用户信息: ";
inline constexpr const char* kOpenedUserFormat = "%s  ***";
inline constexpr const char* kSummaryUserFormat = "用户名: %s   密码: ***";
inline constexpr const char* kRemoveLink = "取消当前的视频会议室配置";
inline constexpr const char* kPrevious = "上一步";
inline constexpr const char* kNext = "下一步";
inline constexpr const char* kFinish = "完成";
inline constexpr const char* kClose = "关闭";
inline constexpr const char* kEnterAddress = "请输入服务器IP或接口访问IP";
inline constexpr const char* kEnterPort = "请输入访问端口";
inline constexpr const char* kEnterUser = "请输入用户名";
inline constexpr const char* kEnterPassword = "请输入密码";
inline constexpr const char* kChecking = "正在检测地址是否正常...";
inline constexpr const char* kUnreachable = "接口地址访问失败,请重新配置";
inline constexpr const char* kSaving = "正在保存配置";
inline constexpr const char* kRestarting = "正在重启配置服务";
inline constexpr const char* kSaveFailed = "配置保存失败";
inline constexpr const char* kConfirmRemove = "您确认取消当前的视频会议室配置?";
} // namespace v2_texts

// "http://%s:%s/fmws/services/WsService?wsdl" for the interface address and port.
std::string V2InterfaceCheckUrl(const std::string& address, const std::string& port);
// An HTTP GET of that address, following redirects: reachable when the answer's body is not empty.
// An address that is not a host name or IP address, or a port that is not a number, is unreachable.
bool CheckV2Interface(const std::string& address, const std::string& port);

struct V2OperView {
    enum class Focus { None, ServerIp, ServerPort, ApiIp, ApiPort, User, Password };
    int step = 0;
    TV2ConfigInfo fields;
    std::string message;
    bool messageRed = false;
    bool buttonsEnabled = true;
    bool accountReadOnly = false;
    Focus focus = Focus::None;
    std::string summaryServer;
    std::string summaryInterface;
    std::string summaryUser;
    bool closed = false;

    bool PreviousVisible() const { return step > 0; }
    bool CloseVisible() const { return step != 3; }
    const char* NextCaption() const { return step == 3 ? v2_texts::kFinish : v2_texts::kNext; }
};

class V2OperController {
public:
    static constexpr int kWaitSeconds = 30;

    using InterfaceCheck = std::function<bool(const std::string& address, const std::string& port)>;
    V2OperController(Prompter& prompter, ServiceControl& services, InterfaceCheck check = CheckV2Interface);

    // Opening: the fields from v2.ini; the summary step when an interface address is configured.
    void Open();
    // Any field changed: the message line is cleared.
    void FieldsChanged(const TV2ConfigInfo& fields);
    // "下一步" (or "完成" on the summary) with the fields' texts. True when the wizard moved on or closed.
    bool Next(const TV2ConfigInfo& fields);
    // "上一步".
    void Previous();
    // "关闭".
    void Close();
    // "取消当前的视频会议室配置": after a confirmation, v2.ini is deleted and the client copies blanked.
    // True when the configuration was removed.
    bool RemoveConfig();
    // True when the last save wrote the files (false when nothing changed or it failed).
    bool Saved() const { return saved_; }

    const V2OperView& View() const { return view_; }
    // Called whenever View() changed, so that the wizard can show it before a long step.
    std::function<void()> changed;

private:
    void Message(const std::string& text, bool red);
    bool Refuse(const std::string& text, V2OperView::Focus focus);
    bool CheckInterfaceStep();
    bool Save();
    void Summary(const std::string& userText);

    Prompter& prompter_;
    ServiceControl& services_;
    InterfaceCheck check_;
    V2OperView view_;
    TV2ConfigInfo remembered_;
    bool saved_ = false;
};

} // namespace core
