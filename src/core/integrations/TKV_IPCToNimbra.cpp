/*
 * Records the IM client's answers on one channel. Apply maps each answer code to its flag, and for
 * the login state, login id and version it also stores the payload. The two room answers pass the
 * payload to the channel's matching room handler. ReadIpcBoolean turns the text of the login
 * answer into a flag.
 */
#include "core/integrations/TKV_IPCToNimbra.h"

#include "core/util/TextUtil.h"

#include <cstdlib>
#include <exception>

namespace core {

bool ReadIpcBoolean(const std::string& text) {
    std::string value(TrimBlanks(text));
    if (SameTextIgnoringCase(value, "true"))
        return true;
    if (value.empty() || SameTextIgnoringCase(value, "false"))
        return false;
    char* end = nullptr;
    // Trimmed text that is neither "true" nor "false" is read as a base-10 number: "1" and "-3"
    // give true, "0" gives false, and "2x" gives false because strtoll stops before the end of the
    // text.
    long long number = std::strtoll(value.c_str(), &end, 10);
    return end && *end == '\0' && number != 0;
}

namespace {

void CallHandler(const TKV_IPCToNimbra::RoomHandler& handler, TKV_IPCToNimbra& channel,
                 const std::string& room) {
    if (!handler)
        return;
    try {
        handler(channel, room);
    } catch (...) {
        // A failing handler does not disturb the receiver.
    }
}

} // namespace

void TKV_IPCToNimbra::Apply(std::uint32_t code, const std::string& payload) {
    switch (code) {
    case ipc_codes::kHandshake:
        handshakeAnswered = true;
        break;
    case ipc_codes::IPC_AnswerLogined:
        loginedAnswered = true;
        logined = ReadIpcBoolean(payload);
        break;
    case ipc_codes::IPC_AnswerLoginID:
        loginIdAnswered = true;
        loginId = payload;
        break;
    case ipc_codes::IPC_AnswerTalkTo:
        talkToAnswered = true;
        break;
    case ipc_codes::IPC_AnswerGetVer:
        versionAnswered = true;
        version = payload;
        break;
    case ipc_codes::IPC_AnswerDeleteMeetRoom:
        deleteRoomAnswered = true;
        CallHandler(deleteRoomHandler, *this, payload);
        break;
    case ipc_codes::IPC_AnswerChangeMeetRoom:
        changeRoomAnswered = true;
        CallHandler(changeRoomHandler, *this, payload);
        break;
    default:
        break; // IPC_AnswerCommitOrgChange and unknown codes change nothing
    }
}

} // namespace core
