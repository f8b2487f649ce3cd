/*
 * Implements the wire format and the process-wide caller for message exchange with the IM client.
 * Records are length-prefixed little-endian frames, and TakeCopyDataRecord consumes them one at a
 * time from a growing buffer. The singleton caller owns a reply window made by an injectable
 * factory and a channel list that RegisterPeer resets to a single peer. Payloads arriving from
 * that peer are decoded from GBK and handed to its channel.
 */
#include "core/integrations/TKV_IPCCaller.h"

#include "core/config/ConfigStore.h"
#include "core/util/TextUtil.h"
#include "platform/TextCodec.h"

#include <charconv>
#include <unistd.h>

namespace core {
namespace {

std::function<std::int64_t()>& WindowFactory() {
    static std::function<std::int64_t()> factory;
    return factory;
}

TKV_IPCCaller*& ExistingCaller() {
    static TKV_IPCCaller* caller = nullptr;
    return caller;
}

void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t GetLittleEndian(const std::string& in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

} // namespace

std::string CopyDataEndpointName() {
    // The user id suffix gives each local user a separate endpoint name.
    return std::string(kCopyDataEndpoint) + "-" + std::to_string(::getuid());
}

std::int64_t ImClientWindowHandle() {
    std::string text(TrimBlanks(ReadConfigOrDefault(ImClientWindowHandleKey)));
    std::int64_t handle = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), handle);
    // Non-numeric text, trailing characters, and zero or negative values all give 0.
    return error == std::errc() && end == text.data() + text.size() && handle > 0 ? handle : 0;
}

// The frame is a 4-byte body length followed by the sender (8 bytes), the code (4 bytes) and the
// payload; a 2-byte payload gives a body of 14 and a frame of 18 bytes.
std::string EncodeCopyDataRecord(const CopyDataRecord& record) {
    std::string body;
    PutLittleEndian(body, static_cast<std::uint64_t>(record.sender), 8);
    PutLittleEndian(body, record.code, 4);
    body += record.payload;
    std::string out;
    PutLittleEndian(out, body.size(), 4);
    return out + body;
}

std::optional<CopyDataRecord> TakeCopyDataRecord(std::string& buffer, bool& valid) {
    valid = true;
    if (buffer.size() < 4)
        return std::nullopt;
    std::size_t length = GetLittleEndian(buffer, 0, 4);
    // A length under 12 cannot hold the sender and code, so the stream is marked invalid. A buffer
    // that is merely short returns nothing with valid still true, which means waiting for more
    // bytes.
    if (length < 12 || length > kMaxCopyDataRecord) {
        valid = false;
        return std::nullopt;
    }
    if (buffer.size() < 4 + length)
        return std::nullopt;
    CopyDataRecord record;
    record.sender = static_cast<std::int64_t>(GetLittleEndian(buffer, 4, 8));
    record.code = static_cast<std::uint32_t>(GetLittleEndian(buffer, 12, 4));
    record.payload = buffer.substr(16, length - 12);
    // Erasing the consumed frame lets the caller loop until nothing is returned.
    buffer.erase(0, 4 + length);
    return record;
}

std::string EncodeCopyDataResult(std::int32_t result) {
    std::string out;
    PutLittleEndian(out, static_cast<std::uint32_t>(result), 4);
    return out;
}

TKV_IPCCaller& TKV_IPCCaller::Instance() {
    static TKV_IPCCaller caller;
    // The first call records the instance so that a later SetWindowFactory can create its window;
    // the factory may be set before or after this call.
    if (!ExistingCaller()) {
        ExistingCaller() = &caller;
        caller.EnsureWindow();
    }
    return caller;
}

void TKV_IPCCaller::SetWindowFactory(std::function<std::int64_t()> factory) {
    WindowFactory() = std::move(factory);
    if (ExistingCaller())
        ExistingCaller()->EnsureWindow();
}

void TKV_IPCCaller::EnsureWindow() {
    // The window is created only once; a later factory does not replace a nonzero handle.
    if (replyWindow_ == 0 && WindowFactory())
        replyWindow_ = WindowFactory()();
}

void TKV_IPCCaller::RegisterPeer(std::int64_t peerWindow) {
    channels_.Clear();
    channels_.AddPeer(std::to_string(peerWindow), replyWindow_);
}

std::int32_t TKV_IPCCaller::Receive(std::int64_t sender, std::uint32_t code, const std::string& payloadGbk) {
    if (TKV_IPCToNimbra* channel = channels_.Find(std::to_string(sender))) {
        // The text stops at the first NUL. Unknown senders are ignored, and the result is always
        // 0.
        std::string text = payloadGbk.substr(0, payloadGbk.find('\0'));
        channel->Apply(code, platform::GbkToUtf8(text));
    }
    return 0;
}

TKV_IPCToNimbra* TKV_IPCCaller::Channel(std::int64_t peerWindow) const {
    return channels_.Find(std::to_string(peerWindow));
}

bool IpcPeerRegistrar::Register(std::int64_t peerWindow) {
    // Registering the same window again does not rebuild the channel list.
    if (peerWindow == last_)
        return false;
    last_ = peerWindow;
    TKV_IPCCaller::Instance().RegisterPeer(peerWindow);
    return true;
}

} // namespace core
