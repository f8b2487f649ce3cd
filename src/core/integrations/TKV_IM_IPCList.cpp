/*
 * Wraps TKV_BaseList so that every entry is a TKV_IPCToNimbra created by AddPeer, which lets Find
 * cast the stored objects back.
 */
#include "core/integrations/TKV_IM_IPCList.h"

#include <charconv>

namespace core {

bool TKV_IM_IPCList::AddPeer(const std::string& key, std::int64_t replyWindow) {
    if (list_.Contains(key))
        return false;
    std::int64_t handle = 0;
    // from_chars rejects a leading space or '+', and the end check rejects trailing text, so "12a"
    // fails.
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), handle);
    if (key.empty() || error != std::errc() || end != key.data() + key.size())
        return false;
    auto channel = std::make_unique<TKV_IPCToNimbra>(handle);
    channel->replyWindow = replyWindow;
    return list_.Add(key, std::move(channel)) >= 0;
}

TKV_IPCToNimbra* TKV_IM_IPCList::Find(const std::string& key) const {
    return static_cast<TKV_IPCToNimbra*>(list_.Find(key));
}

} // namespace core
