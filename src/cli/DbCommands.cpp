// imcfg commands of the database access: db test, db save, sql-text.

#include "cli/Cli.h"
#include "core/db/DatabaseAccess.h"
#include "core/db/TMySqlText.h"

#include <charconv>
#include <stdexcept>

namespace cli {
namespace {

// A whole decimal number, or an error naming the text.
int32_t Int(const std::string& text) {
    // from_chars in base 10 accepts a leading minus but no plus sign, spaces or other bases.
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, a value outside int32_t and trailing characters all throw: "12" gives 12, while
    // "12MB" and "3000000000" throw.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("not a whole number: " + text);
    return value;
}

// The catalogue operations whose arguments are plain values; ":int" marks a whole number.
struct SqlTextOperation {
    // The operation name, matched exactly and case-sensitively against the first word after
    // sql-text.
    const char* name;
    // The parameter names only serve the listing and the count check; their number must equal the
    // number of words given after the name.
    std::vector<const char*> params;
    // Builds the SQL text from a catalogue and the words after the name, a[0] being the first
    // parameter; whole-number parameters are converted inside it, so a bad number throws while the
    // text is being built.
    std::string (*build)(const core::TMySqlText&, const Args&);
};

// The catalogue of operations that sql-text can print, looked up by name.
const std::vector<SqlTextOperation>& Operations() {
    // Built once on first use and kept for the rest of the run; the order of the entries is the
    // order of --list and of the lookup.
    static const std::vector<SqlTextOperation> operations = {
    {"SelectFirstAccount", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.SelectFirstAccount(); }},
    {"SelectUserList", {"Keyword", "AccountID", "Mapping"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectUserList(a[0], a[1], a[2]); }},
    {"SelectDeptsWithUserCount", {"AccountID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectDeptsWithUserCount(a[0]); }},
    {"UpdateDeptName", {"AccountID", "ID", "Name"}, [](const core::TMySqlText& t, const Args& a) { return t.UpdateDeptName(a[0], a[1], a[2]); }},
    {"SelectDeptByName", {"AccountID", "ParentID", "Name"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectDeptByName(a[0], a[1], a[2]); }},
    {"InsertDept", {"AccountID", "ParentID", "Name"}, [](const core::TMySqlText& t, const Args& a) { return t.InsertDept(a[0], a[1], a[2]); }},
    {"UpdateDeptMapping", {"ID", "Mapping", "Level"}, [](const core::TMySqlText& t, const Args& a) { return t.UpdateDeptMapping(a[0], a[1], a[2]); }},
    {"SelectDeptAdminNames", {"Mapping", "AccountID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectDeptAdminNames(a[0], a[1]); }},
    {"SelectLastInsertId", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.SelectLastInsertId(); }},
    {"SelectDeptUsers", {"Mapping", "AccountID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectDeptUsers(a[0], a[1]); }},
    {"DeleteDeptTree", {"Mapping", "AccountID"}, [](const core::TMySqlText& t, const Args& a) { return t.DeleteDeptTree(a[0], a[1]); }},
    {"DeleteUsers", {"PidList"}, [](const core::TMySqlText& t, const Args& a) { return t.DeleteUsers(a[0]); }},
    {"DeleteUserInfos", {"PidList"}, [](const core::TMySqlText& t, const Args& a) { return t.DeleteUserInfos(a[0]); }},
    {"DeleteVcardTemps", {"PidList"}, [](const core::TMySqlText& t, const Args& a) { return t.DeleteVcardTemps(a[0]); }},
    {"InsertDeletedUser", {"PID", "JID"}, [](const core::TMySqlText& t, const Args& a) { return t.InsertDeletedUser(a[0], a[1]); }},
    {"MoveUsers", {"PidList", "DeptID", "DeptMapping"}, [](const core::TMySqlText& t, const Args& a) { return t.MoveUsers(a[0], a[1], a[2]); }},
    {"ChangeUsersDept", {"PidList", "DeptID", "DeptMapping"}, [](const core::TMySqlText& t, const Args& a) { return t.ChangeUsersDept(a[0], a[1], a[2]); }},
    {"UpdateVcardOwner", {"PID", "OwnerJID"}, [](const core::TMySqlText& t, const Args& a) { return t.UpdateVcardOwner(a[0], a[1]); }},
    {"InsertVcardTemp", {"PID", "OwnerJID"}, [](const core::TMySqlText& t, const Args& a) { return t.InsertVcardTemp(a[0], a[1]); }},
    {"SelectPidByLoginName", {"AccountID", "LoginName"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectPidByLoginName(a[0], a[1]); }},
    {"SelectPidByUserName", {"AccountID", "UserName"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectPidByUserName(a[0], a[1]); }},
    {"SelectOtherPidByEmail", {"AccountID", "Email", "PID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectOtherPidByEmail(a[0], a[1], a[2]); }},
    {"SelectPidByEmail", {"AccountID", "Email"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectPidByEmail(a[0], a[1]); }},
    {"SelectUserDetail", {"PID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectUserDetail(a[0]); }},
    {"SelectPidByPassword", {"PID", "Password"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectPidByPassword(a[0], a[1]); }},
    {"SelectSuperAdmin", {"PID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectSuperAdmin(a[0]); }},
    {"SelectDeptPath", {"AccountID", "DeptID", "Mapping"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectDeptPath(a[0], a[1], a[2]); }},
    {"SelectDomain", {"AccountID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectDomain(a[0]); }},
    {"SelectAccountByLoginName", {"LoginName"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectAccountByLoginName(a[0]); }},
    {"SelectActiveUsers", {"AccountID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectActiveUsers(a[0]); }},
    {"SelectProvinces", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.SelectProvinces(); }},
    {"SelectCities", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.SelectCities(); }},
    {"SelectAreas", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.SelectAreas(); }},
    {"SelectIndustries", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.SelectIndustries(); }},
    {"SelectSubIndustries", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.SelectSubIndustries(); }},
    {"SelectUserExport", {"AccountID", "Mapping"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectUserExport(a[0], a[1]); }},
    {"SelectEntInfo", {"AccountID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectEntInfo(a[0]); }},
    {"SelectChildDepts", {"AccountID", "Mapping"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectChildDepts(a[0], a[1]); }},
    {"SelectOnlineUsers", {"AccountID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectOnlineUsers(a[0]); }},
    {"CountUsers", {"AccountID"}, [](const core::TMySqlText& t, const Args& a) { return t.CountUsers(a[0]); }},
    {"SelectRooms", {"Domain", "Keyword"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectRooms(a[0], a[1]); }},
    {"SelectUsersByJid", {"AccountID", "JidList"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectUsersByJid(a[0], a[1]); }},
    {"SelectRoomRoles", {"RoomID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectRoomRoles(a[0]); }},
    {"SelectRoom", {"RoomID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectRoom(a[0]); }},
    {"SelectFileArkConfig", {"AccountID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectFileArkConfig(a[0]); }},
    {"CountUserFileArks", {"AccountID"}, [](const core::TMySqlText& t, const Args& a) { return t.CountUserFileArks(a[0]); }},
    {"CountRoomFileArks", {"AccountID", "Domain"}, [](const core::TMySqlText& t, const Args& a) { return t.CountRoomFileArks(a[0], a[1]); }},
    {"SelectUserFileArksOver", {"AccountID", "SizeMB:int"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectUserFileArksOver(a[0], Int(a[1])); }},
    {"SelectRoomFileArksOver", {"Domain", "SizeMB:int"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectRoomFileArksOver(a[0], Int(a[1])); }},
    {"SetUserFileArkSize", {"AccountID", "SizeMB:int"}, [](const core::TMySqlText& t, const Args& a) { return t.SetUserFileArkSize(a[0], Int(a[1])); }},
    {"UpdateFileArkQuota", {"AccountID", "EachPersonMB:int", "PersonCount:int", "EachRoomMB:int", "RoomCount:int"}, [](const core::TMySqlText& t, const Args& a) { return t.UpdateFileArkQuota(a[0], Int(a[1]), Int(a[2]), Int(a[3]), Int(a[4])); }},
    {"SetRoomFileArkSize", {"Domain", "SizeMB:int"}, [](const core::TMySqlText& t, const Args& a) { return t.SetRoomFileArkSize(a[0], Int(a[1])); }},
    {"SelectUserFileArkSize", {"PID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectUserFileArkSize(a[0]); }},
    {"SelectUserProduct", {"PID", "OrderTypeID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectUserProduct(a[0], a[1]); }},
    {"CountFileArkOfOwner", {"OwnerJID"}, [](const core::TMySqlText& t, const Args& a) { return t.CountFileArkOfOwner(a[0]); }},
    {"SelectFreeFileArk", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.SelectFreeFileArk(); }},
    {"AddUsedPersonFileArk", {"AccountID"}, [](const core::TMySqlText& t, const Args& a) { return t.AddUsedPersonFileArk(a[0]); }},
    {"AssignFileArk", {"ID", "OwnerJID", "TotalSize:int"}, [](const core::TMySqlText& t, const Args& a) { return t.AssignFileArk(a[0], a[1], Int(a[2])); }},
    {"SubUsedPersonFileArk", {"AccountID"}, [](const core::TMySqlText& t, const Args& a) { return t.SubUsedPersonFileArk(a[0]); }},
    {"ReleaseFileArk", {"OwnerJID"}, [](const core::TMySqlText& t, const Args& a) { return t.ReleaseFileArk(a[0]); }},
    {"SelectFileArkOrderType", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.SelectFileArkOrderType(); }},
    {"SelectSupplierChannel", {"AccountID", "OrderType"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectSupplierChannel(a[0], a[1]); }},
    {"InsertUserChannel", {"AccountID", "PID", "ChannelID", "OrderTypeID"}, [](const core::TMySqlText& t, const Args& a) { return t.InsertUserChannel(a[0], a[1], a[2], a[3]); }},
    {"DeleteUserChannel", {"AccountID", "PID", "OrderTypeID"}, [](const core::TMySqlText& t, const Args& a) { return t.DeleteUserChannel(a[0], a[1], a[2]); }},
    {"ChangeDomain", {"AccountID", "Domain"}, [](const core::TMySqlText& t, const Args& a) { return t.ChangeDomain(a[0], a[1]); }},
    {"ChangeFileArkDomain", {"AccountID", "Domain"}, [](const core::TMySqlText& t, const Args& a) { return t.ChangeFileArkDomain(a[0], a[1]); }},
    {"ChangeEnterpriseCopyDomain", {"AccountID", "Domain"}, [](const core::TMySqlText& t, const Args& a) { return t.ChangeEnterpriseCopyDomain(a[0], a[1]); }},
    {"ChangeVcardDomain", {"OldDomain", "NewDomain"}, [](const core::TMySqlText& t, const Args& a) { return t.ChangeVcardDomain(a[0], a[1]); }},
    {"ChangeUserJidDomain", {"OldDomain", "NewDomain"}, [](const core::TMySqlText& t, const Args& a) { return t.ChangeUserJidDomain(a[0], a[1]); }},
    {"ChangeOnlineJidDomain", {"OldDomain", "NewDomain"}, [](const core::TMySqlText& t, const Args& a) { return t.ChangeOnlineJidDomain(a[0], a[1]); }},
    {"ChangeFileArkOwner", {"OldOwner", "NewOwner"}, [](const core::TMySqlText& t, const Args& a) { return t.ChangeFileArkOwner(a[0], a[1]); }},
    {"ChangePrivateDomain", {"OldDomain", "NewDomain"}, [](const core::TMySqlText& t, const Args& a) { return t.ChangePrivateDomain(a[0], a[1]); }},
    {"PingDirectory", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.PingDirectory(); }},
    {"PingIMDatabase", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.PingIMDatabase(); }},
    {"SelectOrgGuide", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.SelectOrgGuide(); }},
    {"InsertOrgGuide", {"Index:int"}, [](const core::TMySqlText& t, const Args& a) { return t.InsertOrgGuide(Int(a[0])); }},
    {"UpdateOrgGuide", {"Index:int"}, [](const core::TMySqlText& t, const Args& a) { return t.UpdateOrgGuide(Int(a[0])); }},
    {"ChangeRoomDomain", {"OldDomain", "NewDomain"}, [](const core::TMySqlText& t, const Args& a) { return t.ChangeRoomDomain(a[0], a[1]); }},
    {"ChangeRoomRoleDomain", {"OldDomain", "NewDomain"}, [](const core::TMySqlText& t, const Args& a) { return t.ChangeRoomRoleDomain(a[0], a[1]); }},
    {"ChangeRoomArea", {"OldArea", "NewArea"}, [](const core::TMySqlText& t, const Args& a) { return t.ChangeRoomArea(a[0], a[1]); }},
    {"SelectEntName", {"Name", "AccountID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectEntName(a[0], a[1]); }},
    {"RenameEnterprise", {"Name", "AccountID"}, [](const core::TMySqlText& t, const Args& a) { return t.RenameEnterprise(a[0], a[1]); }},
    {"DeleteRoom", {"RoomID"}, [](const core::TMySqlText& t, const Args& a) { return t.DeleteRoom(a[0]); }},
    {"DeleteRoomRoles", {"RoomID"}, [](const core::TMySqlText& t, const Args& a) { return t.DeleteRoomRoles(a[0]); }},
    {"SelectRoomOwner", {"RoomID"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectRoomOwner(a[0]); }},
    {"SetRoomOwner", {"RoomID", "OwnerJID"}, [](const core::TMySqlText& t, const Args& a) { return t.SetRoomOwner(a[0], a[1]); }},
    {"DeleteRoomRole", {"RoomID", "UserJID"}, [](const core::TMySqlText& t, const Args& a) { return t.DeleteRoomRole(a[0], a[1]); }},
    {"InsertRoomRole", {"RoomID", "UserJID"}, [](const core::TMySqlText& t, const Args& a) { return t.InsertRoomRole(a[0], a[1]); }},
    {"UpdateEntNames", {"AccountID", "Name", "NameExt"}, [](const core::TMySqlText& t, const Args& a) { return t.UpdateEntNames(a[0], a[1], a[2]); }},
    {"CheckPassword", {"PID", "Password"}, [](const core::TMySqlText& t, const Args& a) { return t.CheckPassword(a[0], a[1]); }},
    {"SetUserPassword", {"PID", "Password"}, [](const core::TMySqlText& t, const Args& a) { return t.SetUserPassword(a[0], a[1]); }},
    {"SelectSmsParam1", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.SelectSmsParam1(); }},
    {"SelectSmsParam", {"Key"}, [](const core::TMySqlText& t, const Args& a) { return t.SelectSmsParam(a[0]); }},
    {"UpdateSmsParam", {"Key", "Value"}, [](const core::TMySqlText& t, const Args& a) { return t.UpdateSmsParam(a[0], a[1]); }},
    {"SelectPwdType", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.SelectPwdType(); }},
    {"ResetPasswords", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.ResetPasswords(); }},
    {"EncryptPasswords", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.EncryptPasswords(); }},
    {"InsertPwdType", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.InsertPwdType(); }},
    {"SetPwdType", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.SetPwdType(); }},
    {"DeletePwdType", {}, [](const core::TMySqlText& t, const Args& a) { (void)a; return t.DeletePwdType(); }},
    };
    // A reference to the static table is returned, never a copy.
    return operations;
}

// The name followed by each parameter, separated by spaces, e.g. "SelectDomain AccountID"; an
// operation without parameters gives only its name.
std::string Signature(const SqlTextOperation& op) {
    std::string s = op.name;
    for (const char* p : op.params)
        s += std::string(" ") + p;
    return s;
}

int RunSqlText(const CommandGroup& self, const Args& a) {
    if (a.empty())
        return Usage(self, false);
    // --list works only when it stands alone; with further words it is looked up as an operation
    // name and reported as unknown.
    if (a[0] == "--list" && a.size() == 1) {
        for (const auto& op : Operations())
            Print(Signature(op));
        return 0;
    }
    // A linear search by name; the first entry with that name wins.
    for (const auto& op : Operations()) {
        if (a[0] != op.name)
            continue;
        // rest drops the name, so the build sees only the parameters, e.g. SelectUserList k 7 m
        // gives rest {k, 7, m}.
        Args rest(a.begin() + 1, a.end());
        // A wrong count prints the operation's own signature rather than the group's usage.
        if (rest.size() != op.params.size())
            return Fail("usage: imcfg sql-text " + Signature(op));
        // The text is only printed, from a default-constructed catalogue; nothing is sent to a
        // database. E.g. sql-text SelectDomain 5 prints the SelectDomain text built for account 5.
        return Print(op.build(core::TMySqlText(), rest));
    }
    // The hint points at --list, which shows every name and its parameters.
    return Fail("unknown operation " + a[0] + " (see imcfg sql-text --list)");
}

int RunDb(const CommandGroup& self, const Args& a) {
    // test takes nothing or --database NAME; without a name, an empty database name is passed.
    if (!a.empty() && a[0] == "test" && (a.size() == 1 || (a.size() == 3 && a[1] == "--database"))) {
        core::DatabaseAccess db;
        // The factories are set up before ConfigDB is read, and the test uses its IP, user,
        // password and port.
        db.ConfigureFactories();
        const core::TConfigDB& c = db.ConfigDB();
        // The failure message adds the last error of the test connection.
        if (!db.TestConnection(c.IP, c.DBUserName, c.DBPsw, c.Port, a.size() == 3 ? a[2] : ""))
            return Fail("cannot connect to the database server: " +
                        db.Module().UniConn_MySqlTest.LastError());
        return Print("ok");
    }
    if (!a.empty() && a[0] == "save" && a.size() == 5) {
        // The password is copied so that a - can be replaced by the line from standard input; IP,
        // port and user are passed as typed, with the port not checked here.
        std::string password = a[4];
        if (!ResolveSecret(password))
            return 1;
        // A false result means DBConfig.db or its published copy could not be written.
        if (!core::SaveDbConfig(a[1], a[2], a[3], password))
            return Fail("cannot write DBConfig.db or its published copy");
        return Print("ok");
    }
    // Every other form, an empty call included, gives the group's usage.
    return Usage(self, false);
}

} // namespace

// db and sql-text both go through AddGroup, so their handlers can print their own usage on a wrong
// call.
void RegisterDbCommands(std::vector<CommandGroup>& groups) {
    AddGroup(groups, "db",
             "  db test [--database NAME]\n"
             "  db save IP PORT USER PASSWORD\n",
             RunDb);

    AddGroup(groups, "sql-text",
             "  sql-text OPERATION [ARG ...]\n"
             "  sql-text --list\n",
             RunSqlText);
}

} // namespace cli
