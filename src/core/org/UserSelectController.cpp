/*
 * Feeds the user picker. Load lists the offered users once into users_, and the search collection
 * is then built from those rows, keyed by JID and shown by user name. The table's cursor is the
 * current row: chosen items and rebuilds move it by user name, and Accept reads it.
 */
#include "core/org/UserSelectController.h"

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/db/SqlQuote.h"
#include "core/org/OrgText.h"
#include "core/org/TOrgMgr.h"
#include "core/util/TextUtil.h"

namespace core {

// Only the ends of the whole list are trimmed. Each line is lower-cased in ASCII and quoted with
// sql::Q, so "Ann@x\r\nbob@x" becomes the quoted forms of "ann@x" and "bob@x" joined by a comma.
std::string QuotedJidList(const std::string& memberList) {
    std::string trimmed = TrimSpace(memberList);
    if (trimmed.empty())
        return std::string();
    std::string list;
    for (const std::string& line : ListLines(trimmed)) {
        if (!list.empty())
            list += ",";
        list += sql::Q(ToLowerAscii(line));
    }
    return list;
}

UserSelectController::UserSelectController(TIMRoot& root, std::string memberList)
    : root_(root), memberList_(std::move(memberList)) {}

void UserSelectController::Load() {
    root_.ConferMgr().ListUsers(CurrentSignIn().accountId, QuotedJidList(memberList_), users_);
    // A chosen item moves the cursor by its user name, not by its key or position.
    collection_.OnSelect([this](const TDataCollectionItem& item) { Locate(item.Data().UserName); });
    collection_.OnFill([this] { RebuildItems(); });
    collection_.SetPlaceholder(userselect_texts::kPlaceholder);
    RebuildItems();
}

void UserSelectController::RebuildItems() {
    // The current user's name is saved before Clear so the cursor can be set back once the items
    // are remade; the users themselves are not reloaded.
    std::string current;
    if (users_.cursor >= 0 && users_.cursor < static_cast<int>(users_.rows.size()))
        current = users_.rows[users_.cursor].UserName;
    collection_.Clear();
    for (const TTranUserRcd& user : users_.rows)
        collection_.AddItem(user.JID, user.UserName, user);
    if (!current.empty())
        Locate(current);
}

void UserSelectController::Locate(const std::string& userName) {
    // With duplicate names the first row wins; an unknown name leaves the cursor where it was.
    for (size_t i = 0; i < users_.rows.size(); ++i) {
        if (users_.rows[i].UserName == userName) {
            users_.cursor = static_cast<int>(i);
            return;
        }
    }
}

void UserSelectController::SelectRow(int row) {
    if (row >= 0 && row < static_cast<int>(users_.rows.size()))
        users_.cursor = row;
}

bool UserSelectController::Accept(TTranUserRcd& picked) const {
    // On false, `picked` is left untouched.
    if (!users_.open || users_.cursor < 0 || users_.cursor >= static_cast<int>(users_.rows.size()))
        return false;
    picked = users_.rows[users_.cursor];
    return true;
}

} // namespace core
