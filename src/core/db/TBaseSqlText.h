/*
 * Declares the abstract statement catalogue that a TBaseDBFac owns through sqlText_. Each const
 * builder returns the text of one statement, which the caller hands to the factory's
 * TBaseSqlExecute: Query for statements that return rows, ExecSql for the rest. Arguments arrive
 * as plain strings, as the record types of DbRecords.h or as int32_t values. The helpers of
 * SqlQuote.h exist to turn such values into SQL text for the catalogue. Every builder is pure, so
 * a concrete catalogue must override all of them.
 */
#pragma once
// The interface of the SQL statement catalogue: one text builder per statement the console sends.

#include "core/db/DbRecords.h"

#include <cstdint>
#include <string>

namespace core {

class TBaseSqlText {
public:
    // Virtual, so that destroying a concrete catalogue through TBaseDBFac's unique_ptr runs the
    // derived destructor.
    virtual ~TBaseSqlText() = default;

    virtual std::string SelectFirstAccount() const = 0;
    // Keyword, AccountID and Mapping arrive as raw text. Q, E and W turn such text into a literal
    // that a quote or backslash in the value cannot end.
    virtual std::string SelectUserList(const std::string& Keyword, const std::string& AccountID,
                                       const std::string& Mapping) const = 0;
    // Ids are strings throughout the catalogue, so N does not apply to them. R keeps a numeric id
    // unquoted and quotes anything else.
    virtual std::string SelectDeptsWithUserCount(const std::string& AccountID) const = 0;
    virtual std::string UpdateDeptName(const std::string& AccountID, const std::string& ID,
                                       const std::string& Name) const = 0;
    virtual std::string SelectDeptByName(const std::string& AccountID, const std::string& ParentID,
                                         const std::string& Name) const = 0;
    virtual std::string InsertDept(const std::string& AccountID, const std::string& ParentID,
                                   const std::string& Name) const = 0;
    // Level also arrives as text rather than a number.
    virtual std::string UpdateDeptMapping(const std::string& ID, const std::string& Mapping,
                                          const std::string& Level) const = 0;
    virtual std::string SelectDeptAdminNames(const std::string& Mapping,
                                             const std::string& AccountID) const = 0;
    virtual std::string SelectLastInsertId() const = 0;
    virtual std::string SelectDeptUsers(const std::string& Mapping, const std::string& AccountID) const = 0;
    virtual std::string DeleteDeptTree(const std::string& Mapping, const std::string& AccountID) const = 0;
    // PidList is a single comma-separated string, like the PidList of the next two builders and of
    // MoveUsers and ChangeUsersDept. RList is the helper for such lists: it keeps numbers and
    // well-formed single-quoted literals and quotes every other item.
    virtual std::string DeleteUsers(const std::string& PidList) const = 0;
    virtual std::string DeleteUserInfos(const std::string& PidList) const = 0;
    virtual std::string DeleteVcardTemps(const std::string& PidList) const = 0;
    // Takes one PID and its JID rather than a list, so several users need one statement each.
    virtual std::string InsertDeletedUser(const std::string& PID, const std::string& JID) const = 0;
    virtual std::string MoveUsers(const std::string& PidList, const std::string& DeptID,
                                  const std::string& DeptMapping) const = 0;
    virtual std::string ChangeUsersDept(const std::string& PidList, const std::string& DeptID,
                                        const std::string& DeptMapping) const = 0;
    // Builds from a whole TUserRcd. Its CreateDate is already text, unlike TEntInfo's day count.
    // IsAdmin is its only integer field, which N writes in decimal.
    virtual std::string UpdateUser(const TUserRcd& user) const = 0;
    virtual std::string UpdateUserInfo(const TUserInfoRcd& info) const = 0;
    virtual std::string UpdateVcardOwner(const std::string& PID, const std::string& OwnerJID) const = 0;
    virtual std::string InsertUser(const TUserRcd& user) const = 0;
    virtual std::string InsertUserInfo(const TUserInfoRcd& info) const = 0;
    virtual std::string InsertVcardTemp(const std::string& PID, const std::string& OwnerJID) const = 0;
    // The PID lookups by login name, user name and email are all scoped by AccountID. Of these,
    // only SelectOtherPidByEmail also takes a PID.
    virtual std::string SelectPidByLoginName(const std::string& AccountID,
                                             const std::string& LoginName) const = 0;
    virtual std::string SelectPidByUserName(const std::string& AccountID,
                                            const std::string& UserName) const = 0;
    virtual std::string SelectOtherPidByEmail(const std::string& AccountID, const std::string& Email,
                                              const std::string& PID) const = 0;
    virtual std::string SelectPidByEmail(const std::string& AccountID, const std::string& Email) const = 0;
    virtual std::string SelectUserDetail(const std::string& PID) const = 0;
    // SelectPidByPassword and CheckPassword take the same PID and Password pair.
    virtual std::string SelectPidByPassword(const std::string& PID, const std::string& Password) const = 0;
    virtual std::string SelectSuperAdmin(const std::string& PID) const = 0;
    virtual std::string SelectDeptPath(const std::string& AccountID, const std::string& DeptID,
                                       const std::string& Mapping) const = 0;
    virtual std::string SelectDomain(const std::string& AccountID) const = 0;
    // Takes only a login name, with no AccountID, unlike the lookups above.
    virtual std::string SelectAccountByLoginName(const std::string& LoginName) const = 0;
    virtual std::string SelectActiveUsers(const std::string& AccountID) const = 0;
    // These five selects take no arguments, so nothing in their text depends on caller input.
    virtual std::string SelectProvinces() const = 0;
    virtual std::string SelectCities() const = 0;
    virtual std::string SelectAreas() const = 0;
    virtual std::string SelectIndustries() const = 0;
    virtual std::string SelectSubIndustries() const = 0;
    virtual std::string SelectUserExport(const std::string& AccountID, const std::string& Mapping) const = 0;
    virtual std::string SelectEntInfo(const std::string& AccountID) const = 0;
    // The three enterprise updates take AccountID and a TEntInfo. Its CreateDate counts days since
    // 1899-12-30, and SqlDayText turns such a value into yyyy-mm-dd 00:00:00, keeping the day and
    // dropping the time.
    virtual std::string UpdateEnterprise(const std::string& AccountID, const TEntInfo& info) const = 0;
    virtual std::string UpdateEnterpriseInfo(const std::string& AccountID, const TEntInfo& info) const = 0;
    virtual std::string UpdateEnterpriseIndustry(const std::string& AccountID,
                                                 const TEntInfo& info) const = 0;
    virtual std::string SelectChildDepts(const std::string& AccountID, const std::string& Mapping) const = 0;
    virtual std::string SelectOnlineUsers(const std::string& AccountID) const = 0;
    virtual std::string CountUsers(const std::string& AccountID) const = 0;
    // Keyword arrives raw. The quoting helpers escape only quotes, backslashes and NUL bytes, so %
    // and _ in it stay as typed.
    virtual std::string SelectRooms(const std::string& Domain, const std::string& Keyword) const = 0;
    // JidList is one comma-separated string. RList keeps JIDs that are already quoted and quotes
    // bare ones item by item.
    virtual std::string SelectUsersByJid(const std::string& AccountID, const std::string& JidList) const = 0;
    virtual std::string SelectRoomRoles(const std::string& RoomID) const = 0;
    virtual std::string SelectRoom(const std::string& RoomID) const = 0;
    virtual std::string SelectFileArkConfig(const std::string& AccountID) const = 0;
    // TFileArkRcd holds its sizes as int64_t, which N writes in decimal without quotes.
    virtual std::string InsertFileArkConfig(const TFileArkRcd& rcd) const = 0;
    virtual std::string CountUserFileArks(const std::string& AccountID) const = 0;
    virtual std::string CountRoomFileArks(const std::string& AccountID, const std::string& Domain) const = 0;
    // The SizeMB values in this group are int32_t. N takes int64_t, so they widen without loss.
    virtual std::string SelectUserFileArksOver(const std::string& AccountID, int32_t SizeMB) const = 0;
    virtual std::string SelectRoomFileArksOver(const std::string& Domain, int32_t SizeMB) const = 0;
    virtual std::string SetUserFileArkSize(const std::string& AccountID, int32_t SizeMB) const = 0;
    // Four integers in a fixed order: per-person size, person count, per-room size, room count.
    // Swapping two of them still compiles.
    virtual std::string UpdateFileArkQuota(const std::string& AccountID, int32_t EachPersonMB,
                                           int32_t PersonCount, int32_t EachRoomMB,
                                           int32_t RoomCount) const = 0;
    virtual std::string SetRoomFileArkSize(const std::string& Domain, int32_t SizeMB) const = 0;
    virtual std::string SelectUserFileArkSize(const std::string& PID) const = 0;
    virtual std::string SelectUserProduct(const std::string& PID, const std::string& OrderTypeID) const = 0;
    virtual std::string CountFileArkOfOwner(const std::string& OwnerJID) const = 0;
    virtual std::string SelectFreeFileArk() const = 0;
    virtual std::string AddUsedPersonFileArk(const std::string& AccountID) const = 0;
    virtual std::string AssignFileArk(const std::string& ID, const std::string& OwnerJID,
                                      int32_t TotalSize) const = 0;
    virtual std::string SubUsedPersonFileArk(const std::string& AccountID) const = 0;
    virtual std::string ReleaseFileArk(const std::string& OwnerJID) const = 0;
    virtual std::string SelectFileArkOrderType() const = 0;
    virtual std::string SelectSupplierChannel(const std::string& AccountID,
                                              const std::string& OrderType) const = 0;
    // InsertUserChannel and DeleteUserChannel share AccountID, PID and OrderTypeID; only the
    // insert also takes a ChannelID.
    virtual std::string InsertUserChannel(const std::string& AccountID, const std::string& PID,
                                          const std::string& ChannelID,
                                          const std::string& OrderTypeID) const = 0;
    virtual std::string DeleteUserChannel(const std::string& AccountID, const std::string& PID,
                                          const std::string& OrderTypeID) const = 0;
    // ChangeDomain, ChangeFileArkDomain and ChangeEnterpriseCopyDomain take an AccountID and the
    // new domain. The next five builders instead take an old and a new value and no AccountID.
    virtual std::string ChangeDomain(const std::string& AccountID, const std::string& Domain) const = 0;
    virtual std::string ChangeFileArkDomain(const std::string& AccountID,
                                            const std::string& Domain) const = 0;
    virtual std::string ChangeEnterpriseCopyDomain(const std::string& AccountID,
                                                   const std::string& Domain) const = 0;
    virtual std::string ChangeVcardDomain(const std::string& OldDomain,
                                          const std::string& NewDomain) const = 0;
    virtual std::string ChangeUserJidDomain(const std::string& OldDomain,
                                            const std::string& NewDomain) const = 0;
    virtual std::string ChangeOnlineJidDomain(const std::string& OldDomain,
                                              const std::string& NewDomain) const = 0;
    virtual std::string ChangeFileArkOwner(const std::string& OldOwner,
                                           const std::string& NewOwner) const = 0;
    virtual std::string ChangePrivateDomain(const std::string& OldDomain,
                                            const std::string& NewDomain) const = 0;
    virtual std::string PingDirectory() const = 0;
    virtual std::string PingIMDatabase() const = 0;
    virtual std::string SelectOrgGuide() const = 0;
    virtual std::string InsertOrgGuide(int32_t Index) const = 0;
    virtual std::string UpdateOrgGuide(int32_t Index) const = 0;
    // These three builders again take an old and a new value, for rooms, room roles and areas.
    virtual std::string ChangeRoomDomain(const std::string& OldDomain,
                                         const std::string& NewDomain) const = 0;
    virtual std::string ChangeRoomRoleDomain(const std::string& OldDomain,
                                             const std::string& NewDomain) const = 0;
    virtual std::string ChangeRoomArea(const std::string& OldArea, const std::string& NewArea) const = 0;
    // SelectEntName and RenameEnterprise take Name before AccountID, the reverse of
    // UpdateEntNames, so each call must follow this order.
    virtual std::string SelectEntName(const std::string& Name, const std::string& AccountID) const = 0;
    virtual std::string RenameEnterprise(const std::string& Name, const std::string& AccountID) const = 0;
    // DeleteRoom and DeleteRoomRoles take only the RoomID; DeleteRoomRole also needs the user's
    // JID.
    virtual std::string DeleteRoom(const std::string& RoomID) const = 0;
    virtual std::string DeleteRoomRoles(const std::string& RoomID) const = 0;
    virtual std::string SelectRoomOwner(const std::string& RoomID) const = 0;
    virtual std::string SetRoomOwner(const std::string& RoomID, const std::string& OwnerJID) const = 0;
    virtual std::string DeleteRoomRole(const std::string& RoomID, const std::string& UserJID) const = 0;
    virtual std::string InsertRoomRole(const std::string& RoomID, const std::string& UserJID) const = 0;
    virtual std::string UpdateEntNames(const std::string& AccountID, const std::string& Name,
                                       const std::string& NameExt) const = 0;
    virtual std::string CheckPassword(const std::string& PID, const std::string& Password) const = 0;
    virtual std::string SetUserPassword(const std::string& PID, const std::string& Password) const = 0;
    // SelectSmsParam1 takes no key, while SelectSmsParam and UpdateSmsParam take the key as text.
    virtual std::string SelectSmsParam1() const = 0;
    virtual std::string SelectSmsParam(const std::string& Key) const = 0;
    virtual std::string UpdateSmsParam(const std::string& Key, const std::string& Value) const = 0;
    // The builders from here to the end take no arguments, so their text needs no quoting.
    virtual std::string SelectPwdType() const = 0;
    virtual std::string ResetPasswords() const = 0;
    virtual std::string EncryptPasswords() const = 0;
    virtual std::string InsertPwdType() const = 0;
    virtual std::string SetPwdType() const = 0;
    virtual std::string DeletePwdType() const = 0;
};

} // namespace core
