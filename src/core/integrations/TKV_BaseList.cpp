/*
 * Stores key/object pairs in a vector, so lookups are linear scans and indices are positions that
 * shift after a deletion.
 */
#include "core/integrations/TKV_BaseList.h"

namespace core {

// Out-of-range indices, including -1 from IndexOf, are ignored, so Remove of an absent key does
// nothing.
void TKV_BaseList::DeleteAt(int index) {
    if (index >= 0 && index < Count())
        entries_.erase(entries_.begin() + index);
}

int TKV_BaseList::IndexOf(const std::string& key) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first == key)
            return static_cast<int>(i);
    return -1;
}

TKV_ListObject* TKV_BaseList::At(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return entries_[static_cast<size_t>(index)].second.get();
}

int TKV_BaseList::Add(const std::string& key, std::unique_ptr<TKV_ListObject> object) {
    if (key.empty() || !object)
        return -1;
    int existing = IndexOf(key);
    // The rejected object is destroyed when the parameter goes out of scope.
    if (existing >= 0)
        return existing;
    entries_.emplace_back(key, std::move(object));
    return Count() - 1;
}

} // namespace core
