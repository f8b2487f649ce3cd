#pragma once
// The logic of the message monitor page TFrmOthers ("信息管理"): the switch of the IM server's
// conversation recording, written into its config.xml, with a restart of the IM server.

#include "core/app/Prompter.h"
#include "core/deploy/ServiceGroups.h"

#include <string>

namespace core {

namespace monitor_texts {
inline constexpr const char* kCaption = "信息管理";
inline constexpr const char* kHeader = "在此可以对信息管理平台用户的对话记录是否进行管理进行设置。   ";
inline constexpr const char* kTitle = "信息安全管理 ";
inline constexpr const char* kTurnOff = "关闭";
inline constexpr const char* kTurnOn = "开启";
inline constexpr const char* kStatusOn = "当前状态：已开启";
inline constexpr const char* kStatusOff = "当前状态：已关闭";
inline constexpr const char* kDescriptionOn =
    "关闭后，平台用户的对话记录都不能进行有效的管理，直到再次开启信息管理平台";
inline constexpr const char* kDescriptionOff =
    "开启后，平台用户的对话记录都可进行有效的管理，直到信息管理平台为关闭状态";
inline constexpr const char* kConfirm = "此操作将会导致重启即时通讯服务，\r\n客户端会暂时掉线，是否继续？";
} // namespace monitor_texts

struct MessageMonitorView {
    bool on = false;
    std::string button;
    std::string status;
    std::string description;
};

class MessageMonitorController {
public:
    MessageMonitorController(Prompter& prompter, ServiceGroups& services);

    // Shows the page from ClientConfig.db [appservice] IsOpenMsgMonitor ("1" is on, anything else off).
    void OnShow();
    // The button: confirms, writes the new value and both config.xml nodes, shows the page again and
    // restarts the IM server. False when cancelled or the value could not be written.
    bool Toggle();
    // The same without the question, to a given state (imcfg monitor on|off). The IM server is restarted
    // only when the value changed.
    bool SetSwitch(bool on);

    const MessageMonitorView& View() const { return view_; }

private:
    bool Apply(bool on);

    Prompter& prompter_;
    ServiceGroups& services_;
    MessageMonitorView view_;
};

} // namespace core
