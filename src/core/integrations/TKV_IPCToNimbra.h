#pragma once
// One channel to the IM client: the answers it has given, recorded per registered peer window.

#include "core/integrations/TKV_BaseList.h"

#include <cstdint>
#include <functional>
#include <string>

namespace core {

// The answer codes: the data tag of a copy-data record from the IM client.
namespace ipc_codes {
inline constexpr std::uint32_t kHandshake = 0xC2001;
inline constexpr std::uint32_t IPC_AnswerLogined = 0xC2002;
inline constexpr std::uint32_t IPC_AnswerLoginID = 0xC2003;
inline constexpr std::uint32_t IPC_AnswerTalkTo = 0xC2004;
inline constexpr std::uint32_t IPC_AnswerGetVer = 0xC2005;
inline constexpr std::uint32_t IPC_AnswerDeleteMeetRoom = 0xC2101;
inline constexpr std::uint32_t IPC_AnswerChangeMeetRoom = 0xC2102;
inline constexpr std::uint32_t IPC_AnswerCommitOrgChange = 0xC2103;
} // namespace ipc_codes

class TKV_IPCToNimbra : public TKV_ListObject {
public:
    using RoomHandler = std::function<void(TKV_IPCToNimbra& channel, const std::string& roomId)>;

    explicit TKV_IPCToNimbra(std::int64_t peerWindow) : peerWindow(peerWindow) {}

    // Applies one answer (payload in UTF-8); an unknown code changes nothing. The flags only go from false
    // to true. An error inside a room handler is caught and ignored.
    void Apply(std::uint32_t code, const std::string& payload);

    bool handshakeAnswered = false;
    bool loginedAnswered = false;
    bool loginIdAnswered = false;
    bool talkToAnswered = false;
    bool versionAnswered = false;
    bool deleteRoomAnswered = false;
    bool changeRoomAnswered = false;
    bool logined = false;
    std::string loginId;
    std::string version;
    std::int64_t peerWindow = 0;
    std::int64_t replyWindow = 0;
    RoomHandler changeRoomHandler;
    RoomHandler deleteRoomHandler;
};

// "true"/"false" (any case) or a whole number (not 0 is true); anything else is false.
bool ReadIpcBoolean(const std::string& text);

} // namespace core
