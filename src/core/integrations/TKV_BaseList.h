#pragma once
// A keyed list that owns its objects, in insertion order: the suite's TKV_BaseList.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace core {

// What the list holds; the list frees it.
class TKV_ListObject {
public:
    virtual ~TKV_ListObject() = default;
};

class TKV_BaseList {
public:
    // Frees the entries from the last to the first.
    void Clear() {
        while (!entries_.empty())
            entries_.pop_back();
    }
    int Count() const { return static_cast<int>(entries_.size()); }
    // Frees the entry's object and removes it; an index out of range does nothing.
    void DeleteAt(int index);
    void Remove(const std::string& key) { DeleteAt(IndexOf(key)); }
    // Position or -1.
    int IndexOf(const std::string& key) const;
    bool Contains(const std::string& key) const { return IndexOf(key) >= 0; }
    // The object, or nullptr when out of range.
    TKV_ListObject* At(int index) const;
    TKV_ListObject* Find(const std::string& key) const { return At(IndexOf(key)); }
    // -1 when the key is empty or the object missing; an existing key keeps its entry (the object given is
    // freed) and gives its index; otherwise appends and gives the new index.
    int Add(const std::string& key, std::unique_ptr<TKV_ListObject> object);

private:
    std::vector<std::pair<std::string, std::unique_ptr<TKV_ListObject>>> entries_;
};

} // namespace core
