/*
 * Checks whether the configured server address still belongs to this machine and hands both
 * addresses to the notice host, marking the notice open whenever a host receives them.
 */
#include "core/deploy/TKV_IPAddrChangeMgr.h"

#include "core/config/ConfigStore.h"
#include "core/util/TextUtil.h"
#include "platform/Network.h"

namespace core {

TKV_IPAddrChangeMgr::TKV_IPAddrChangeMgr(LocalIPs localIPs) : localIPs_(std::move(localIPs)) {
    if (!localIPs_)
        localIPs_ = [] { return platform::GetLocalIPList(); };
}

std::string TKV_IPAddrChangeMgr::ConfiguredAddress() const {
    return ReadConfig(cfg::ConfigServerIp);
}

bool TKV_IPAddrChangeMgr::IsAddressChanged() {
    std::string configured = ConfiguredAddress();
    if (configured.empty())
        return false;
    // The list is refreshed only when an address is configured, and it is kept so that
    // CurrentAddress can report its first entry later.
    ips_ = localIPs_();
    for (const std::string& ip : ips_)
        if (SameTextIgnoringCase(ip, configured))
            return false;
    return true;
}

void TKV_IPAddrChangeMgr::ShowAddressChangeNotice() {
    if (!noticeHost)
        return;
    noticeOpen_ = true;
    noticeHost(ConfiguredAddress(), CurrentAddress());
}

} // namespace core
