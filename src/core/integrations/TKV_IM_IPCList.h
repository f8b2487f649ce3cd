#pragma once
// The channels to the IM client, keyed by the peer window handle in decimal.

#include "core/integrations/TKV_BaseList.h"
#include "core/integrations/TKV_IPCToNimbra.h"

#include <cstdint>
#include <string>

namespace core {

class TKV_IM_IPCList {
public:
    // Fails when the key is present or is not a decimal handle; otherwise adds a channel for the peer
    // with the reply window.
    bool AddPeer(const std::string& key, std::int64_t replyWindow);
    void Clear() { list_.Clear(); }
    int Count() const { return list_.Count(); }
    TKV_IPCToNimbra* Find(const std::string& key) const;

private:
    TKV_BaseList list_;
};

} // namespace core
