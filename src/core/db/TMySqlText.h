/*
 * Declares the MySQL implementation of the TBaseSqlText statement builder. Every member is a const
 * override that turns its arguments into one statement string and returns it by value.
 * Identifiers, keys, domains and lists travel as std::string, while sizes, counts and indexes
 * travel as int32_t. Whole rows arrive as TUserRcd, TUserInfoRcd, TEntInfo or TFileArkRcd. The
 * class declares no fields of its own, so its members keep no state between calls. Running the
 * returned text, and ordering related statements, is left to whoever holds the TBaseSqlText.
 */
#pragma once
// The SQL statement catalogue for MySQL: every statement the console sends, built from plain values.

#include "core/db/TBaseSqlText.h"

namespace core {

// Login name of the built-in administrator, whom ResetPasswords gives the initial password.
inline constexpr const char* kAdminLoginName = "admin";

// Every operation returns one complete statement (UTF-8) with its values quoted so that each stays
// one value. The default passwords of ResetPasswords come from IMConfigMgr.ini.
class TMySqlText : public TBaseSqlText {
public:
    // Takes no arguments, so its only input is the implementation itself. Because the member is
    // virtual, code that holds a TBaseSqlText reference to this object gets the MySQL text.
    std::string SelectFirstAccount() const override;
    // All three inputs are taken by const reference, so no copy is made on the call and the
    // caller's strings are left unchanged.
    std::string SelectUserList(const std::string& Keyword, const std::string& AccountID,
                               const std::string& Mapping) const override;
    std::string SelectDeptsWithUserCount(const std::string& AccountID) const override;
    // AccountID, ID and Name are all text, including ID, so any numeric check must happen before
    // the call.
    std::string UpdateDeptName(const std::string& AccountID, const std::string& ID,
                               const std::string& Name) const override;
    // Takes the same three arguments as InsertDept below, so a caller can look for a same-named
    // department under a parent before inserting one.
    std::string SelectDeptByName(const std::string& AccountID, const std::string& ParentID,
                                 const std::string& Name) const override;
    std::string InsertDept(const std::string& AccountID, const std::string& ParentID,
                           const std::string& Name) const override;
    // Level is passed as a string like the other two, so a number must already be formatted as
    // text.
    std::string UpdateDeptMapping(const std::string& ID, const std::string& Mapping,
                                  const std::string& Level) const override;
    std::string SelectDeptAdminNames(const std::string& Mapping, const std::string& AccountID) const override;
    std::string SelectLastInsertId() const override;
    std::string SelectDeptUsers(const std::string& Mapping, const std::string& AccountID) const override;
    std::string DeleteDeptTree(const std::string& Mapping, const std::string& AccountID) const override;
    // PidList is one string that holds several PIDs. Its separator and format are not checked
    // here, so the caller must build it in the form the statement expects. The same applies to the
    // two deletes that follow.
    std::string DeleteUsers(const std::string& PidList) const override;
    std::string DeleteUserInfos(const std::string& PidList) const override;
    std::string DeleteVcardTemps(const std::string& PidList) const override;
    // Takes a single PID and JID, unlike the list-based deletes above, so one statement is built
    // for each user.
    std::string InsertDeletedUser(const std::string& PID, const std::string& JID) const override;
    // Has the same parameters as ChangeUsersDept. DeptMapping is supplied alongside DeptID, and
    // this declaration does not look it up.
    std::string MoveUsers(const std::string& PidList, const std::string& DeptID,
                          const std::string& DeptMapping) const override;
    std::string ChangeUsersDept(const std::string& PidList, const std::string& DeptID,
                                const std::string& DeptMapping) const override;
    // The record is taken by const reference, so building the statement does not change it. The
    // same holds for the other record-taking members below.
    std::string UpdateUser(const TUserRcd& user) const override;
    std::string UpdateUserInfo(const TUserInfoRcd& info) const override;
    std::string UpdateVcardOwner(const std::string& PID, const std::string& OwnerJID) const override;
    std::string InsertUser(const TUserRcd& user) const override;
    std::string InsertUserInfo(const TUserInfoRcd& info) const override;
    std::string InsertVcardTemp(const std::string& PID, const std::string& OwnerJID) const override;
    std::string SelectPidByLoginName(const std::string& AccountID,
                                     const std::string& LoginName) const override;
    std::string SelectPidByUserName(const std::string& AccountID, const std::string& UserName) const override;
    // Differs from SelectPidByEmail only by the extra PID argument.
    std::string SelectOtherPidByEmail(const std::string& AccountID, const std::string& Email,
                                      const std::string& PID) const override;
    std::string SelectPidByEmail(const std::string& AccountID, const std::string& Email) const override;
    std::string SelectUserDetail(const std::string& PID) const override;
    // Has the same signature as CheckPassword, so both are built from a PID and a password string.
    std::string SelectPidByPassword(const std::string& PID, const std::string& Password) const override;
    std::string SelectSuperAdmin(const std::string& PID) const override;
    // Takes DeptID and Mapping together, so the caller must pass both for the same department.
    std::string SelectDeptPath(const std::string& AccountID, const std::string& DeptID,
                               const std::string& Mapping) const override;
    std::string SelectDomain(const std::string& AccountID) const override;
    std::string SelectAccountByLoginName(const std::string& LoginName) const override;
    std::string SelectActiveUsers(const std::string& AccountID) const override;
    std::string SelectProvinces() const override;
    std::string SelectCities() const override;
    std::string SelectAreas() const override;
    std::string SelectIndustries() const override;
    std::string SelectSubIndustries() const override;
    std::string SelectUserExport(const std::string& AccountID, const std::string& Mapping) const override;
    std::string SelectEntInfo(const std::string& AccountID) const override;
    // UpdateEnterprise, UpdateEnterpriseInfo and UpdateEnterpriseIndustry take identical
    // arguments. Each builds its own statement from the same TEntInfo.
    std::string UpdateEnterprise(const std::string& AccountID, const TEntInfo& info) const override;
    std::string UpdateEnterpriseInfo(const std::string& AccountID, const TEntInfo& info) const override;
    std::string UpdateEnterpriseIndustry(const std::string& AccountID, const TEntInfo& info) const override;
    std::string SelectChildDepts(const std::string& AccountID, const std::string& Mapping) const override;
    std::string SelectOnlineUsers(const std::string& AccountID) const override;
    std::string CountUsers(const std::string& AccountID) const override;
    std::string SelectRooms(const std::string& Domain, const std::string& Keyword) const override;
    std::string SelectUsersByJid(const std::string& AccountID, const std::string& JidList) const override;
    std::string SelectRoomRoles(const std::string& RoomID) const override;
    std::string SelectRoom(const std::string& RoomID) const override;
    std::string SelectFileArkConfig(const std::string& AccountID) const override;
    std::string InsertFileArkConfig(const TFileArkRcd& rcd) const override;
    std::string CountUserFileArks(const std::string& AccountID) const override;
    std::string CountRoomFileArks(const std::string& AccountID, const std::string& Domain) const override;
    // SizeMB is an int32_t, so it cannot exceed 2147483647 and can be negative. No range is
    // enforced by the type.
    std::string SelectUserFileArksOver(const std::string& AccountID, int32_t SizeMB) const override;
    std::string SelectRoomFileArksOver(const std::string& Domain, int32_t SizeMB) const override;
    std::string SetUserFileArkSize(const std::string& AccountID, int32_t SizeMB) const override;
    // All four int32_t values share one type, so swapping EachPersonMB and PersonCount, or
    // EachRoomMB and RoomCount, compiles and builds a wrong statement.
    std::string UpdateFileArkQuota(const std::string& AccountID, int32_t EachPersonMB, int32_t PersonCount,
                                   int32_t EachRoomMB, int32_t RoomCount) const override;
    std::string SetRoomFileArkSize(const std::string& Domain, int32_t SizeMB) const override;
    std::string SelectUserFileArkSize(const std::string& PID) const override;
    // OrderTypeID is a string even though it names a type, matching InsertUserChannel and
    // DeleteUserChannel below.
    std::string SelectUserProduct(const std::string& PID, const std::string& OrderTypeID) const override;
    std::string CountFileArkOfOwner(const std::string& OwnerJID) const override;
    std::string SelectFreeFileArk() const override;
    std::string AddUsedPersonFileArk(const std::string& AccountID) const override;
    // TotalSize is int32_t while ID and OwnerJID are strings, so only the size gets a numeric
    // type.
    std::string AssignFileArk(const std::string& ID, const std::string& OwnerJID,
                              int32_t TotalSize) const override;
    std::string SubUsedPersonFileArk(const std::string& AccountID) const override;
    std::string ReleaseFileArk(const std::string& OwnerJID) const override;
    std::string SelectFileArkOrderType() const override;
    std::string SelectSupplierChannel(const std::string& AccountID,
                                      const std::string& OrderType) const override;
    // Takes four strings in a fixed order: AccountID, PID, ChannelID, OrderTypeID. Because they
    // share one type, a reordering compiles unnoticed.
    std::string InsertUserChannel(const std::string& AccountID, const std::string& PID,
                                  const std::string& ChannelID,
                                  const std::string& OrderTypeID) const override;
    std::string DeleteUserChannel(const std::string& AccountID, const std::string& PID,
                                  const std::string& OrderTypeID) const override;
    // ChangeDomain, ChangeFileArkDomain and ChangeEnterpriseCopyDomain key on AccountID. The
    // members that follow key on the old domain instead.
    std::string ChangeDomain(const std::string& AccountID, const std::string& Domain) const override;
    std::string ChangeFileArkDomain(const std::string& AccountID, const std::string& Domain) const override;
    std::string ChangeEnterpriseCopyDomain(const std::string& AccountID,
                                           const std::string& Domain) const override;
    // Old and new values are separate parameters of the same type, so swapping them compiles but
    // reverses the change. This holds for every Old/New pair down to ChangeRoomArea.
    std::string ChangeVcardDomain(const std::string& OldDomain, const std::string& NewDomain) const override;
    std::string ChangeUserJidDomain(const std::string& OldDomain,
                                    const std::string& NewDomain) const override;
    std::string ChangeOnlineJidDomain(const std::string& OldDomain,
                                      const std::string& NewDomain) const override;
    std::string ChangeFileArkOwner(const std::string& OldOwner, const std::string& NewOwner) const override;
    std::string ChangePrivateDomain(const std::string& OldDomain,
                                    const std::string& NewDomain) const override;
    // Takes no arguments, so the statement is fixed. Only whether it runs tells the caller
    // anything.
    std::string PingDirectory() const override;
    std::string PingIMDatabase() const override;
    std::string SelectOrgGuide() const override;
    // Index is the only input, as an int32_t. UpdateOrgGuide takes the same argument, so the
    // caller picks insert or update.
    std::string InsertOrgGuide(int32_t Index) const override;
    std::string UpdateOrgGuide(int32_t Index) const override;
    std::string ChangeRoomDomain(const std::string& OldDomain, const std::string& NewDomain) const override;
    std::string ChangeRoomRoleDomain(const std::string& OldDomain,
                                     const std::string& NewDomain) const override;
    std::string ChangeRoomArea(const std::string& OldArea, const std::string& NewArea) const override;
    // Name comes before AccountID here and in RenameEnterprise, the reverse of most members in
    // this class.
    std::string SelectEntName(const std::string& Name, const std::string& AccountID) const override;
    std::string RenameEnterprise(const std::string& Name, const std::string& AccountID) const override;
    std::string DeleteRoom(const std::string& RoomID) const override;
    std::string DeleteRoomRoles(const std::string& RoomID) const override;
    std::string SelectRoomOwner(const std::string& RoomID) const override;
    // SetRoomOwner takes a single owner JID. DeleteRoomRole and InsertRoomRole below take one role
    // pair per statement.
    std::string SetRoomOwner(const std::string& RoomID, const std::string& OwnerJID) const override;
    std::string DeleteRoomRole(const std::string& RoomID, const std::string& UserJID) const override;
    std::string InsertRoomRole(const std::string& RoomID, const std::string& UserJID) const override;
    // NameExt is a separate string from Name, so both are supplied by the caller rather than
    // derived from each other.
    std::string UpdateEntNames(const std::string& AccountID, const std::string& Name,
                               const std::string& NameExt) const override;
    std::string CheckPassword(const std::string& PID, const std::string& Password) const override;
    std::string SetUserPassword(const std::string& PID, const std::string& Password) const override;
    // Takes no key, unlike SelectSmsParam below, which selects by Key.
    std::string SelectSmsParam1() const override;
    std::string SelectSmsParam(const std::string& Key) const override;
    // Takes Key and Value as two strings of the same type, so passing them in the wrong order
    // compiles.
    std::string UpdateSmsParam(const std::string& Key, const std::string& Value) const override;
    std::string SelectPwdType() const override;
    // Takes no arguments, so the caller does not choose the accounts or the passwords it covers.
    std::string ResetPasswords() const override;
    // EncryptPasswords and the three password-type members below take no arguments. Whatever they
    // touch is fixed in the implementation.
    std::string EncryptPasswords() const override;
    std::string InsertPwdType() const override;
    std::string SetPwdType() const override;
    std::string DeletePwdType() const override;
};

} // namespace core
