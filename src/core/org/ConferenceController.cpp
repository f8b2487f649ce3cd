/*
 * Drives the room-management page. LoadList fills the room table for the signed-in enterprise's
 * domain and sets the button flags and the count line. The two actions work on the row chosen by
 * SelectRow: each checks that the room still exists on the server, asks for confirmation, shows a
 * work-status line while the server call runs, then reloads the whole list with an empty keyword.
 * Each visible change goes through Changed, which calls onChange so the page can repaint in the
 * middle of an operation.
 */
#include "core/org/ConferenceController.h"

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/org/OrgText.h"
#include "core/org/TOrgMgr.h"
#include "core/org/UserPicker.h"
#include "core/util/TextUtil.h"

#include <exception>

namespace core {

// Replaces every "%d" in the text, so 3 rooms gives the count line with "3" in place of the
// marker.
std::string RoomCountLine(int count) {
    return ReplaceAll(conference_texts::kCountLine, "%d", std::to_string(count));
}

ConferenceController::ConferenceController(TIMRoot& root, UserPicker& picker)
    : root_(root), picker_(picker), countLine_(RoomCountLine(0)) {}

void ConferenceController::Changed() {
    if (onChange)
        onChange();
}

void ConferenceController::LoadList(const std::string& keyword) {
    // Everything is disabled and Changed is called before the query, so the page shows the loading
    // state while the server is asked.
    root_.SetBusy(true);
    loading_ = true;
    actionsEnabled_ = false;
    searchEnabled_ = false;
    backEnabled_ = false;
    Changed();
    try {
        // Without the enterprise's domain every domain's rooms would match: nothing is listed then.
        SignInState& state = CurrentSignIn();
        if (state.domain.empty())
            state.domain = root_.OrgMgr().GetDomain(state.accountId);
        if (state.domain.empty())
            rooms_ = RoomTable();
        else
            root_.ConferMgr().ListRooms(state.domain, ReplaceAll(keyword, "`", ""), rooms_);
    } catch (const std::exception& e) {
        DebugTrace(e.what());
        // A failed load leaves an empty table, which disables the actions below.
        rooms_ = RoomTable();
    }
    loading_ = false;
    backEnabled_ = true;
    searchEnabled_ = true;
    actionsEnabled_ = rooms_.open;
    // The count line is only rewritten for an open table, so a failed load keeps the previous
    // count.
    if (rooms_.open)
        countLine_ = RoomCountLine(static_cast<int>(rooms_.rows.size()));
    root_.SetBusy(false);
    Changed();
}

void ConferenceController::Search(const std::string& text) {
    searchEnabled_ = false;
    LoadList(TrimSpace(text));
    searchEnabled_ = true;
}

void ConferenceController::SelectRow(int row) {
    // Rows outside the table leave the cursor where it was.
    if (row >= 0 && row < static_cast<int>(rooms_.rows.size()))
        rooms_.cursor = row;
}

bool ConferenceController::CurrentRoom(RoomRow& room) const {
    if (!rooms_.open || rooms_.cursor < 0 || rooms_.cursor >= static_cast<int>(rooms_.rows.size()))
        return false;
    room = rooms_.rows[rooms_.cursor];
    return true;
}

bool ConferenceController::RoomStillThere(const std::string& roomId, std::string& members) {
    if (root_.ConferMgr().CheckRoom(roomId, members))
        return true;
    root_.GetPrompter().ServerWarning(conference_texts::kRoomGone);
    // The reload uses an empty keyword, so any search in force is dropped.
    LoadList(std::string());
    return false;
}

void ConferenceController::ShowWork(const std::string& text) {
    workStatus_ = text;
    Changed();
}

bool ConferenceController::DeleteRoom() {
    RoomRow room;
    if (!CurrentRoom(room))
        return false;
    std::string members;
    if (!RoomStillThere(room.RoomID, members))
        return false;
    // The default answer is No, so accepting the default does not delete.
    if (!root_.GetPrompter().Ask(prompt_titles::kServerManagement,
                                 ReplaceAll(conference_texts::kAskDelete, "%s", room.RoomName),
                                 PromptButtons::YesNo, PromptAnswer::No))
        return false;
    ShowWork(conference_texts::kDeleting);
    bool done = false;
    try {
        done = root_.ConferMgr().RemoveRoom(room.RoomID);
    } catch (const std::exception& e) {
        DebugTrace(e.what());
    }
    // The status line is cleared and the list reloaded whether the removal succeeded, failed or
    // threw.
    ShowWork(std::string());
    LoadList(std::string());
    return done;
}

bool ConferenceController::HandOverRoom() {
    RoomRow room;
    if (!CurrentRoom(room))
        return false;
    std::string members;
    if (!RoomStillThere(room.RoomID, members))
        return false;
    if (members.empty()) {
        root_.GetPrompter().ServerWarning(conference_texts::kNoMembers);
        return false;
    }
    // The current owner is taken out of the candidates: the first member line equal to the owner
    // JID, ignoring case, is removed. Members "a@x" and "b@x" with owner "A@x" leave only "b@x" to
    // pick from.
    std::vector<std::string> lines = ListLines(members);
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (SameTextIgnoringCase(*it, room.OwnerJID)) {
            lines.erase(it);
            break;
        }
    }
    std::string remaining;
    // The remaining lines are joined with CRLF, with no separator before the first one.
    for (const std::string& line : lines)
        remaining += (remaining.empty() ? "" : "\r\n") + line;

    TTranUserRcd picked = picker_.PickUser(remaining);
    // An empty PID is taken as no choice made, and nothing happens.
    if (picked.PID.empty())
        return false;
    if (SameTextIgnoringCase(picked.JID, room.OwnerJID)) {
        root_.GetPrompter().ServerWarning(conference_texts::kSameOwner);
        return false;
    }
    if (!root_.GetPrompter().Ask(prompt_titles::kServerManagement,
                                 ReplaceAll(conference_texts::kAskHandOver, "%s", picked.UserName),
                                 PromptButtons::YesNo, PromptAnswer::Yes))
        return false;
    ShowWork(conference_texts::kHandingOver);
    bool done = false;
    try {
        done = root_.ConferMgr().HandOverRoom(room.RoomID, picked.JID);
    } catch (const std::exception& e) {
        DebugTrace(e.what());
    }
    ShowWork(std::string());
    LoadList(std::string());
    return done;
}

} // namespace core
