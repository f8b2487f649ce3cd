#pragma once
// The address-change watcher: notices that the configured server address is no longer one of this
// machine's addresses, and keeps at most one notice about it open.

#include <functional>
#include <string>
#include <vector>

namespace core {

namespace address_notice_texts {
inline constexpr const char* kCaption = "IP地址变更提醒";
inline constexpr const char* kLastIpLabel = "您配置的服务器IP地址为";
inline constexpr const char* kNewIpLabel = "当前的IP地址为";
inline constexpr const char* kWarning = "注意:IP地址变更,将会导致客户端无法登录!";
inline constexpr const char* kAdvice = "您可以：";
inline constexpr const char* kAdviceChangeConfig = "修改配置界面中的IP地址为当前IP地址。";
inline constexpr const char* kAdviceRestoreIp = "或者在系统的网络配置项中，将IP地址还原为之前的IP。";
inline constexpr const char* kAcknowledge = "我知道了";
} // namespace address_notice_texts

class TKV_IPAddrChangeMgr {
public:
    using LocalIPs = std::function<std::vector<std::string>()>;
    // Shows the notice (creating it when none is open) or refreshes the fields of the open one.
    using NoticeHost = std::function<void(const std::string& lastIp, const std::string& newIp)>;

    // `localIPs` lists this machine's IPv4 addresses (the platform's list by default).
    explicit TKV_IPAddrChangeMgr(LocalIPs localIPs = {});

    // Re-reads this machine's addresses and answers true when [appservice] configserver_ip is set and
    // not among them (letter case ignored). An empty configured address never counts as a change.
    bool IsAddressChanged();
    // The notice with the configured address and the first address of the last list ("" when this
    // machine has no IPv4 address at all). Nothing happens without a notice host.
    void ShowAddressChangeNotice();
    // The notice was closed.
    void NoticeClosed() { noticeOpen_ = false; }

    bool NoticeOpen() const { return noticeOpen_; }
    const std::vector<std::string>& LastIPList() const { return ips_; }
    std::string ConfiguredAddress() const;
    std::string CurrentAddress() const { return ips_.empty() ? std::string() : ips_.front(); }

    NoticeHost noticeHost;

private:
    LocalIPs localIPs_;
    std::vector<std::string> ips_;
    bool noticeOpen_ = false;
};

} // namespace core
