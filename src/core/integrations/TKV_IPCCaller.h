#pragma once
// The receiver of the IM client's answers: one per run, created on first use, with the channel list and
// the copy-data endpoint TUI_FrameCopyData that the user interface provides. Also the record format of
// that endpoint and the IM client's window handle of IMConfigMgr.ini.

#include "core/config/ConfigCatalogue.h"
#include "core/integrations/TKV_IM_IPCList.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace core {

inline constexpr const char* kCopyDataEndpoint = "TUI_FrameCopyData";
// The endpoint's socket name for this user ("TUI_FrameCopyData-UID").
std::string CopyDataEndpointName();

// The IM client's window handle (IMConfigMgr.ini [IMClient] WindowHandle, 0 when unset). On this system a
// peer's handle is its process id, which the endpoint checks against the connection's credentials.
inline constexpr cfg::ConfigKey ImClientWindowHandleKey{cfg::kConsoleSettingsFile, "IMClient", "WindowHandle",
                                                        "0"};
std::int64_t ImClientWindowHandle();

// One copy-data record: sender handle, code (the data tag) and payload bytes (zero-terminated text in
// GBK). On the wire: a 4-byte little-endian length of what follows, the sender (8 bytes), the code (4
// bytes), the payload. The answer is a 4-byte little-endian result.
struct CopyDataRecord {
    std::int64_t sender = 0;
    std::uint32_t code = 0;
    std::string payload;
};
inline constexpr std::size_t kMaxCopyDataRecord = 64 * 1024;
std::string EncodeCopyDataRecord(const CopyDataRecord& record);
// Takes one whole record from the front of `buffer`: nothing while it is incomplete; false in `valid`
// when the length is impossible (the connection is then to be dropped).
std::optional<CopyDataRecord> TakeCopyDataRecord(std::string& buffer, bool& valid);
std::string EncodeCopyDataResult(std::int32_t result);

class TKV_IPCCaller {
public:
    // The one instance, created on first use (it then asks the window factory for its window).
    static TKV_IPCCaller& Instance();
    // The user interface's maker of the endpoint window; gives the window's handle. A caller that exists
    // without a window gets one at once.
    static void SetWindowFactory(std::function<std::int64_t()> factory);

    // Clears all channels and adds one for the handle with this caller's window as reply window.
    void RegisterPeer(std::int64_t peerWindow);
    // A record that reached the window from a checked sender: applied to the sender's channel, ignored
    // when it has none. Always answered with 0.
    std::int32_t Receive(std::int64_t sender, std::uint32_t code, const std::string& payloadGbk);

    TKV_IPCToNimbra* Channel(std::int64_t peerWindow) const;
    std::int64_t ReplyWindow() const { return replyWindow_; }
    int ChannelCount() const { return channels_.Count(); }

private:
    TKV_IPCCaller() = default;
    void EnsureWindow();

    TKV_IM_IPCList channels_;
    std::int64_t replyWindow_ = 0;
};

// What the organisation lookups and the group manager keep: the handle they registered last (0 at
// creation); they register only a handle that differs from it.
class IpcPeerRegistrar {
public:
    // True when the handle was registered now.
    bool Register(std::int64_t peerWindow);

private:
    std::int64_t last_ = 0;
};

} // namespace core
