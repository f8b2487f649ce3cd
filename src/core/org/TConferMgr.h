#pragma once
// The group (conference room) work on the IM database: listing the enterprise's rooms with their
// owners, the members of a room, deleting a room and handing it over to another member.

#include "core/db/DbRecords.h"
#include "core/integrations/TKV_IPCCaller.h"

#include <string>
#include <vector>

namespace core {

class TIMRoot;

// One room of the group list. Identifiers are kept whole; the shown texts are cut to their sizes.
struct RoomRow {
    std::string RoomName;    // 100
    std::string RoomOwner;   // 100, the owner's name in the directory ("" when not a directory user)
    std::string CreateDate;  // 30
    std::string LastUseDate; // 30
    std::string RoomID;
    std::string OwnerJID;
};

// The group list: closed until a listing found rooms; `cursor` is the current row.
struct RoomTable {
    bool open = false;
    std::vector<RoomRow> rows;
    int cursor = -1;
};

// One user of the picker (PID, UserName cut to 20 characters, JID kept whole).
struct UserTable {
    bool open = false;
    std::vector<TTranUserRcd> rows;
    int cursor = -1;
};

class TConferMgr {
public:
    explicit TConferMgr(TIMRoot& root) : root_(root) {}

    // The member JIDs of the room, one per line (CR LF); "" without a database.
    std::string RoomMembers(const std::string& roomId);
    // True when the room exists; `members` then holds its member lines.
    bool CheckRoom(const std::string& roomId, std::string& members);
    // The permanent rooms of the domain whose name, or whose owner's JID in the domain, holds the
    // keyword (all of them for an empty keyword). The table is closed when none are found. Each listing
    // first registers the IM client's window as the IPC peer when its handle changed.
    void ListRooms(const std::string& domain, const std::string& keyword, RoomTable& table);
    // The enterprise's active users whose lower-case JID is in the list (quoted JIDs separated by
    // commas; every active user for an empty list), on the directory database.
    void ListUsers(const std::string& accountId, const std::string& jidList, UserTable& table);
    // Deletes the room and its member roles in one transaction. True when the room row was deleted.
    bool RemoveRoom(const std::string& roomId);
    // Makes the JID the room's owner in one transaction: the new owner's member row goes, the old
    // owner gets a member row with role '1'. False when the room has no owner or a step failed.
    bool HandOverRoom(const std::string& roomId, const std::string& newOwnerJid);

private:
    TIMRoot& root_;
    IpcPeerRegistrar peerRegistrar_;
};

// A room id as a LIKE pattern that matches only itself (its '%', '_' and '\' escaped).
std::string ExactLikePattern(const std::string& value);

} // namespace core
