#pragma once
// The logic of the group page TFrmConference "会议室管理": the room list with its search, deleting a
// room and handing a room over to another member.

#include "core/org/TConferMgr.h"

#include <functional>
#include <string>

namespace core {

class TIMRoot;
class UserPicker;

namespace conference_texts {
inline constexpr const char* kCaption = "会议室管理";
inline constexpr const char* kHeader = "在此可以删除一些不需要的群组，以及设置群组的群主（为群组的拥有者）。";
inline constexpr const char* kDeleteButton = "删除群组";
inline constexpr const char* kHandOverButton = "转让群主";
inline constexpr const char* kSearchLabel = "群组名称或创建人：";
inline constexpr const char* kSearchButton = "查询";
inline constexpr const char* kBackButton = "返回列表";
inline constexpr const char* kLoading = "正在加载数据，请稍后...";
inline constexpr const char* kCountLine = "当前群组个数: %d个";
inline constexpr const char* kColumnName = "名称";
inline constexpr const char* kColumnOwner = "创建人";
inline constexpr const char* kColumnCreated = "创建时间";
inline constexpr const char* kColumnLastUsed = "最后使用时间";
inline constexpr const char* kRoomGone = "当前群组已经不存在!";
inline constexpr const char* kAskDelete = "您确认删除群组 [%s]?";
inline constexpr const char* kDeleting = "正在进行群组删除操作，请稍后...";
inline constexpr const char* kNoMembers = "当前群组还无成员信息,无法进行转让操作!";
inline constexpr const char* kSameOwner = "转让的成员不能与原创建人相同, 请您重新选择!";
inline constexpr const char* kAskHandOver = "您确认将当前群组的群主转让给 [%s]?";
inline constexpr const char* kHandingOver = "正在进行群组转让操作，请稍后...";
} // namespace conference_texts

// The most characters of the search field.
inline constexpr size_t kRoomSearchLimit = 32;

class ConferenceController {
public:
    // The count line starts at 0 rooms and the work-status panel is hidden.
    ConferenceController(TIMRoot& root, UserPicker& picker);

    // Loads the list (backquotes removed from the keyword) and sets the buttons and the count line.
    void LoadList(const std::string& keyword);
    // "查询" (or Enter in the search field): the trimmed text as keyword.
    void Search(const std::string& text);
    // "返回列表".
    void BackToList() { LoadList(std::string()); }

    // "删除群组" and "转让群主" on the current row. True when the room was deleted or handed over.
    bool DeleteRoom();
    bool HandOverRoom();

    // Makes `row` the current row of the list (ignored outside the list).
    void SelectRow(int row);

    const RoomTable& Rooms() const { return rooms_; }
    const std::string& CountLine() const { return countLine_; }
    bool ActionsEnabled() const { return actionsEnabled_; }
    bool SearchEnabled() const { return searchEnabled_; }
    bool BackEnabled() const { return backEnabled_; }
    bool Loading() const { return loading_; }
    // The work-status panel's line; "" while the panel is hidden.
    const std::string& WorkStatus() const { return workStatus_; }

    // Called whenever what the page shows has changed within an operation (the page repaints).
    std::function<void()> onChange;

private:
    void Changed();
    bool CurrentRoom(RoomRow& room) const;
    // Checks that the room still exists; otherwise the warning and the list reloaded.
    bool RoomStillThere(const std::string& roomId, std::string& members);
    void ShowWork(const std::string& text);

    TIMRoot& root_;
    UserPicker& picker_;
    RoomTable rooms_;
    std::string countLine_;
    bool actionsEnabled_ = false;
    bool searchEnabled_ = true;
    bool backEnabled_ = true;
    bool loading_ = false;
    std::string workStatus_;
};

// Formats the count line for a number of rooms.
std::string RoomCountLine(int count);

} // namespace core
