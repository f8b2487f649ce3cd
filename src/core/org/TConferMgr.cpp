/*
 * Runs the group (conference room) queries and changes through the IM factory; only the user
 * picker queries the directory. Results are read from the root's entity or from the shared
 * UniQuery_MySql query. Deletions and hand-overs run inside InIMTransaction, which expects the
 * caller to have connected already. Listings fill tables owned by the caller.
 */
#include "core/org/TConferMgr.h"

#include "core/app/TIMRoot.h"
#include "core/db/TEntity.h"
#include "core/org/OrgText.h"

#include <exception>
#include <functional>

namespace core {

namespace {

// Runs `work` in one transaction on the shared connection after connecting the IM database:
// committed when it succeeds, rolled back when it fails or throws.
bool InIMTransaction(TIMRoot& root, const std::function<bool(TMySqlDBFac&)>& work) {
    TMySqlDBFac& im = root.IMFactory();
    MySqlConnection& connection = root.Db().Connection();
    // There is no connect here: RemoveRoom and HandOverRoom connect the IM database before
    // calling.
    if (!connection.StartTransaction())
        return false;
    bool done = false;
    try {
        done = work(im) && connection.Commit();
    } catch (const std::exception& e) {
        DebugTrace(e.what());
        done = false;
    }
    if (!done)
        connection.Rollback();
    return done;
}

} // namespace

std::string ExactLikePattern(const std::string& value) {
    std::string pattern;
    for (char c : value) {
        // Each such character gets a backslash in front of it: "a_1%" becomes "a\_1\%".
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

std::string TConferMgr::RoomMembers(const std::string& roomId) {
    TMySqlDBFac& im = root_.IMFactory();
    if (!im.Connect())
        return std::string();
    // The statement compares with LIKE: the room id's own wildcards must not reach other rooms.
    if (!im.Exec().Query(im.Sql().SelectRoomRoles(ExactLikePattern(roomId))))
        return std::string();
    // A failed connect, a failed query and a room without members all give "".
    return root_.Entity().ReadUserIdList();
}

bool TConferMgr::CheckRoom(const std::string& roomId, std::string& members) {
    TMySqlDBFac& im = root_.IMFactory();
    if (!im.Connect() || !im.Exec().Query(im.Sql().SelectRoom(roomId)))
        return false;
    // An empty first value means the room was not found. RoomMembers then runs its own query,
    // which replaces this result.
    if (root_.Entity().ReadValue(0).empty())
        return false;
    members = RoomMembers(roomId);
    return true;
}

void TConferMgr::ListRooms(const std::string& domain, const std::string& keyword, RoomTable& table) {
    // Registered even when the database cannot be reached.
    peerRegistrar_.Register(ImClientWindowHandle());
    TMySqlDBFac& im = root_.IMFactory();
    if (!im.Connect())
        return;
    bool queried = im.Exec().Query(im.Sql().SelectRooms(domain, keyword));
    // The table is reset only after a successful connect. Without a connection the caller's table
    // keeps its old rows. A failed query or an empty result leaves it closed and empty.
    table = RoomTable();
    if (!queried)
        return;
    const MySqlQuery& q = root_.Db().Module().UniQuery_MySql;
    if (q.RecordCount() == 0)
        return;
    table.open = true;
    for (int row = 0; row < q.RecordCount(); ++row) {
        table.rows.push_back(
            {CutToCharacters(q.Text(row, "roomname"), 100), CutToCharacters(q.Text(row, "UserName"), 100),
             CutToCharacters(q.Text(row, "aTime"), 30), CutToCharacters(q.Text(row, "lTime"), 30),
             q.Text(row, "RoomID"), q.Text(row, "owner")});
    }
    // The first row becomes current once rows have been read.
    table.cursor = 0;
}

void TConferMgr::ListUsers(const std::string& accountId, const std::string& jidList, UserTable& table) {
    TMySqlDBFac& dir = root_.Directory();
    if (!dir.Connect())
        return;
    bool queried = dir.Exec().Query(dir.Sql().SelectUsersByJid(accountId, jidList));
    table = UserTable();
    if (!queried)
        return;
    const MySqlQuery& q = root_.Db().Module().UniQuery_MySql;
    if (q.RecordCount() == 0)
        return;
    table.open = true;
    for (int row = 0; row < q.RecordCount(); ++row)
        table.rows.push_back(
            {q.Text(row, "PID"), CutToCharacters(q.Text(row, "UserName"), 20), q.Text(row, "JID")});
    table.cursor = 0;
}

bool TConferMgr::RemoveRoom(const std::string& roomId) {
    if (!root_.IMFactory().Connect())
        return false;
    return InIMTransaction(root_, [&roomId](TMySqlDBFac& im) {
        if (!im.Exec().ExecSql(im.Sql().DeleteRoom(roomId)))
            return false;
        im.Exec().ExecSql(im.Sql().DeleteRoomRoles(roomId)); // a room without roles is deleted all the same
        return true;
    });
}

bool TConferMgr::HandOverRoom(const std::string& roomId, const std::string& newOwnerJid) {
    TMySqlDBFac& im = root_.IMFactory();
    if (!im.Connect() || !im.Exec().Query(im.Sql().SelectRoomOwner(roomId)))
        return false;
    // The old owner is read before the transaction so that it can get a member row afterwards. For
    // example, handing room R from a to b makes b the owner, drops b's member row and inserts one
    // for a.
    std::string oldOwner = root_.Entity().ReadValue(0);
    if (oldOwner.empty())
        return false;
    return InIMTransaction(root_, [&](TMySqlDBFac& f) {
        if (!f.Exec().ExecSql(f.Sql().SetRoomOwner(roomId, newOwnerJid)) ||
            !f.Exec().ExecSql(f.Sql().DeleteRoomRole(roomId, newOwnerJid)))
            return false;
        // The insert's result is not checked, so the hand-over commits even if it fails.
        f.Exec().ExecSql(f.Sql().InsertRoomRole(roomId, oldOwner));
        return true;
    });
}

} // namespace core
