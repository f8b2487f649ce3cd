#pragma once
// The logic of the user picker TFrmUserSelect "人员选择": the users to choose from, the search
// collection over them, and the choice.

#include "core/org/TConferMgr.h"
#include "core/org/TDataCollection.h"

#include <string>

namespace core {

class TIMRoot;

namespace userselect_texts {
inline constexpr const char* kCaption = "人员选择";
inline constexpr const char* kColumn = "用户名";
inline constexpr const char* kOk = "确定";
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kPlaceholder = "查找用户(输入姓名或字母)";
} // namespace userselect_texts

// The member lines as the list the user statement takes: each line lower-cased and quoted (quotes
// doubled), joined with commas; "" for an empty member list.
std::string QuotedJidList(const std::string& memberList);

class UserSelectController {
public:
    // `memberList`: the JIDs to offer, one per line; empty offers every active user of the enterprise.
    UserSelectController(TIMRoot& root, std::string memberList);

    // The load after the picker is shown: the users, then the search set up over them.
    void Load();
    // The search field got the focus: the items are made again from the users, and the current row
    // stays on the user of the same name.
    void RebuildItems();

    const UserTable& Users() const { return users_; }
    void SelectRow(int row);
    int CurrentRow() const { return users_.cursor; }
    TDataCollection& Collection() { return collection_; }

    // "确定": the current user when the list is open (true); nothing otherwise (false).
    bool Accept(TTranUserRcd& picked) const;

private:
    // The first row with that user name becomes the current row.
    void Locate(const std::string& userName);

    TIMRoot& root_;
    std::string memberList_;
    UserTable users_;
    TDataCollection collection_;
};

} // namespace core
