/*
 * Builds the text of the SQL statements used by the MySQL database factory; nothing here runs
 * them. Each method fills the placeholders of sql::Format, or concatenates text, with its
 * arguments passed through the sql:: helpers. It returns the statement for TMySqlExecute::Query or
 * ExecSql. The reads are shaped for the TEntity readers: aliases such as DepartmentPath, DeptID or
 * memo are the column names ReadUser and ReadEntInfo look up. Some statements belong together in
 * sequence, such as an insert followed by SelectLastInsertId, or the domain rewrites that move
 * each table's JIDs to a new domain.
 */
#include "core/db/TMySqlText.h"

#include "core/config/ConfigStore.h"
#include "core/db/DateTimeValue.h"
#include "core/db/SqlQuote.h"

namespace core {

// Without ORDER BY, the server picks which enterprise row comes back; ReadValue(0) then gives its
// AccountID.
std::string TMySqlText::SelectFirstAccount() const {
    return "select AccountID from t_enterprise limit 1";
}

std::string TMySqlText::SelectUserList(const std::string& Keyword, const std::string& AccountID,
                                       const std::string& Mapping) const {
    // The base text ends with a space so the optional conditions below can be appended directly.
    // DATE_FORMAT with %Y-%m-%d turns LoginDate into year-month-day text. The CASE turns IsAdmin
    // into one of two fixed labels, so the IsAdmin column here is text, not a number.
    std::string text = sql::Format(
        "select 0 as IsSelect, a.AccountID, a.PID, a.LoginName, a.Password, a.UserName, a.Status, b.Title, "
        "ifnull(b.TelAreaCode, '')as TelAreaCode, ifnull(b.Tel, '')as Tel, ifnull(b.TelExt, '')as TelExt, "
        "ifnull(b.Email, '')as Email, DATE_FORMAT(a.LoginDate, %s) as LoginDate, ifnull(b.NickName, '') as "
        "NickName, b.Title, b.TelAreaCode, b.Tel, b.TelExt, b.FaxAreaCode, b.Fax, b.FaxExt, b.Mobile, "
        "b.Email, b.BirthDay, b.Province, b.City, b.District, b.Addr, b.Memo, c.name as DepName, (case when "
        "a.IsAdmin = 1 then '管理员' else '成员' end) as IsAdmin, a.superadmin, a.JID from t_user a left "
        "join t_user_info b on a.PID = b.PID LEFT JOIN t_enterprise_dept AS c ON a.DepartmentID = c.ID where "
        "1=1 and a.IsDelete=0 and a.AccountID = %s ",
        {sql::Q("%Y-%m-%d"), sql::Q(AccountID)});
    // Mapping followed by % matches every user whose DepartmentMapping starts with it, so the
    // users of a whole department subtree are listed.
    if (!Mapping.empty())
        text += sql::Format("and a.DepartmentMapping like %s ", {sql::Q(Mapping + "%")});
    if (!Keyword.empty()) {
        // The same contains-pattern is tested against both UserName and LoginName; the keyword li
        // gives %li%.
        std::string pattern = sql::Q("%" + Keyword + "%");
        text += sql::Format("and (a.UserName like %s or a.LoginName like %s)", {pattern, pattern});
    }
    return text;
}

std::string TMySqlText::SelectDeptsWithUserCount(const std::string& AccountID) const {
    // For each department of the account, the subquery counts undeleted users whose mapping starts
    // with that department's own Mapping, so a parent's count includes its sub-departments.
    // Ordering by ParentID and then ID keeps siblings together.
    return sql::Format("SELECT b.*,(SELECT COUNT(a.PID) FROM t_user AS a WHERE a.IsDelete = 0 AND "
                       "a.AccountID = %s AND a.DepartmentMapping LIKE CONCAT(b.Mapping, %s)) AS UserCount "
                       "FROM t_enterprise_dept AS b WHERE b.AccountID = %s order by b.ParentID, b.ID",
                       {sql::Q(AccountID), sql::Q("%"), sql::Q(AccountID)});
}

std::string TMySqlText::UpdateDeptName(const std::string& AccountID, const std::string& ID,
                                       const std::string& Name) const {
    // Both AccountID and ID must match, so an ID belonging to another account changes nothing.
    return sql::Format("update t_enterprise_dept set Name = %s where AccountID = %s and ID = %s",
                       {sql::Q(Name), sql::Q(AccountID), sql::Q(ID)});
}

std::string TMySqlText::SelectDeptByName(const std::string& AccountID, const std::string& ParentID,
                                         const std::string& Name) const {
    // Name, AccountID and ParentID must all match, so the same name under a different parent is
    // not found.
    return sql::Format("select ID, AccountID, Name, ParentID, Mapping from t_enterprise_dept where Name = %s "
                       "and AccountID = %s and ParentID = %s",
                       {sql::Q(Name), sql::Q(AccountID), sql::Q(ParentID)});
}

std::string TMySqlText::InsertDept(const std::string& AccountID, const std::string& ParentID,
                                   const std::string& Name) const {
    // Only name, parent and account are set. Mapping and Level stay unset until UpdateDeptMapping
    // sets them by the new row's ID.
    return sql::Format("insert into t_enterprise_dept set name = %s, ParentID = %s,AccountID = %s",
                       {sql::Q(Name), sql::Q(ParentID), sql::Q(AccountID)});
}

std::string TMySqlText::UpdateDeptMapping(const std::string& ID, const std::string& Mapping,
                                          const std::string& Level) const {
    // The row is found by ID alone, without AccountID.
    return sql::Format("update t_enterprise_dept set Mapping = %s, Level = %s where ID = %s",
                       {sql::Q(Mapping), sql::R(Level), sql::Q(ID)});
}

std::string TMySqlText::SelectDeptAdminNames(const std::string& Mapping, const std::string& AccountID) const {
    // Lists the admins (IsAdmin = 1) of the given department and of every department whose Mapping
    // starts with it. AccountID appears twice because both t_user and t_enterprise_dept are
    // filtered by it.
    return sql::Format("select UserName from t_user where AccountID = %s And IsAdmin = 1 And DepartmentID "
                       "IN(SELECT ID FROM t_enterprise_dept WHERE Mapping like %s And AccountID = %s)",
                       {sql::Q(AccountID), sql::Q(Mapping + "%"), sql::Q(AccountID)});
}

std::string TMySqlText::SelectLastInsertId() const {
    // MySQL keeps LAST_INSERT_ID per connection, so this must run on the same shared connection
    // right after the insert and before any other insert.
    return "select LAST_INSERT_ID()";
}

std::string TMySqlText::SelectDeptUsers(const std::string& Mapping, const std::string& AccountID) const {
    // Uses the same subtree rule as SelectDeptAdminNames but takes every user, whatever IsDelete
    // holds. It returns PID and JID, the pair InsertDeletedUser records.
    return sql::Format("select PID,JID from t_user where AccountID = %s And DepartmentID IN(SELECT ID FROM "
                       "t_enterprise_dept WHERE Mapping like %s And AccountID = %s)",
                       {sql::Q(AccountID), sql::Q(Mapping + "%"), sql::Q(AccountID)});
}

std::string TMySqlText::DeleteDeptTree(const std::string& Mapping, const std::string& AccountID) const {
    // Removes the department with that Mapping and every department whose Mapping starts with it.
    // Users in those departments are not touched by this statement.
    return sql::Format("DELETE  FROM t_enterprise_dept WHERE Mapping like %s And AccountID = %s",
                       {sql::Q(Mapping + "%"), sql::Q(AccountID)});
}

std::string TMySqlText::DeleteUsers(const std::string& PidList) const {
    // The whole PidList fills the parentheses of IN (...) after sql::RList, so one call covers
    // several users. DeleteUserInfos and DeleteVcardTemps take the same list for their tables.
    return sql::Format("DELETE FROM t_user WHERE PID in (%s)", {sql::RList(PidList)});
}

std::string TMySqlText::DeleteUserInfos(const std::string& PidList) const {
    return sql::Format("DELETE FROM t_user_info WHERE PID in (%s)", {sql::RList(PidList)});
}

std::string TMySqlText::DeleteVcardTemps(const std::string& PidList) const {
    return sql::Format("DELETE FROM t_syn_vcard_temp WHERE PID in (%s)", {sql::RList(PidList)});
}

std::string TMySqlText::InsertDeletedUser(const std::string& PID, const std::string& JID) const {
    // Keeps the PID and JID of a removed user in t_temp_deluser.
    return sql::Format("insert into t_temp_deluser (PID,JID) values (%s, %s)", {sql::Q(PID), sql::Q(JID)});
}

std::string TMySqlText::MoveUsers(const std::string& PidList, const std::string& DeptID,
                                  const std::string& DeptMapping) const {
    // Sets both the department ID and its Mapping, so the mapping-based subtree queries follow the
    // move.
    return sql::Format("update t_user set DepartmentID = %s, DepartmentMapping = %s where PID in (%s)",
                       {sql::Q(DeptID), sql::Q(DeptMapping), sql::RList(PidList)});
}

std::string TMySqlText::ChangeUsersDept(const std::string& PidList, const std::string& DeptID,
                                        const std::string& DeptMapping) const {
    // Builds exactly the same statement as MoveUsers.
    return MoveUsers(PidList, DeptID, DeptMapping);
}

std::string TMySqlText::UpdateUser(const TUserRcd& user) const {
    // Changes one user's name, department, passwords and admin flag by PID; IsAdmin goes in as a
    // number through %d. LoginName, JID and AccountID are not changed here.
    return sql::Format("update t_user set UserName = %s, DepartmentID = %s, DepartmentMapping = %s,Password "
                       "= %s, IMPassword = %s, IsAdmin = %d where PID = %s",
                       {sql::Q(user.UserName), sql::Q(user.DepartmentID), sql::Q(user.DepartmentMapping),
                        sql::Q(user.Password), sql::Q(user.IMPassword), sql::N(user.IsAdmin),
                        sql::R(user.PID)});
}

std::string TMySqlText::UpdateUserInfo(const TUserInfoRcd& info) const {
    // Writes all seventeen profile fields of the user's t_user_info row at once, so every field
    // takes the record's value, whether it changed or not.
    return sql::Format(
        "update t_user_info set NickName = %s, Title = %s, Country = %s,Province = %s, City = %s, District = "
        "%s, Addr = %s, TelAreaCode = %s,Tel = %s, TelExt = %s, Mobile = %s, FaxAreaCode = %s, Fax = "
        "%s,FaxExt = %s, Email = %s, BirthDay = %s, Memo = %s where PID = %s",
        {sql::Q(info.NickName), sql::Q(info.Title), sql::Q(info.Country), sql::Q(info.Province),
         sql::Q(info.City), sql::Q(info.District), sql::Q(info.Addr), sql::Q(info.TelAreaCode),
         sql::Q(info.Tel), sql::Q(info.TelExt), sql::Q(info.Mobile), sql::Q(info.FaxAreaCode),
         sql::Q(info.Fax), sql::Q(info.FaxExt), sql::Q(info.Email), sql::Q(info.BirthDay), sql::Q(info.Memo),
         sql::Q(info.PID)});
}

std::string TMySqlText::UpdateVcardOwner(const std::string& PID, const std::string& OwnerJID) const {
    // Points the user's t_syn_vcard_temp row at a new owner JID.
    return sql::Format("update t_syn_vcard_temp set owner_jid = %s where PID = %s",
                       {sql::Q(OwnerJID), sql::R(PID)});
}

std::string TMySqlText::InsertUser(const TUserRcd& user) const {
    // Supplies no PID column. The PID lookups below find the new row by LoginName or UserName
    // within the account, and CreateDate is the caller's text as given.
    return sql::Format(
        "insert into t_user (AccountID, LoginName, Password, IsAdmin, DepartmentID,DepartmentMapping, "
        "UserName, JID, IMPassword, CreateDate) values (%s, %s, %s, %d, %s, %s, %s, %s, %s, %s)",
        {sql::Q(user.AccountID), sql::Q(user.LoginName), sql::Q(user.Password), sql::N(user.IsAdmin),
         sql::Q(user.DepartmentID), sql::Q(user.DepartmentMapping), sql::Q(user.UserName), sql::Q(user.JID),
         sql::Q(user.IMPassword), sql::Q(user.CreateDate)});
}

std::string TMySqlText::InsertUserInfo(const TUserInfoRcd& info) const {
    // Adds only seven profile columns; UpdateUserInfo is the statement that sets the others.
    return sql::Format("insert into t_user_info (PID, AccountID, Title, Tel, Mobile, Email, NickName) values "
                       "(%s, %s, %s, %s, %s, %s, %s)",
                       {sql::Q(info.PID), sql::Q(info.AccountID), sql::Q(info.Title), sql::Q(info.Tel),
                        sql::Q(info.Mobile), sql::Q(info.Email), sql::Q(info.NickName)});
}

std::string TMySqlText::InsertVcardTemp(const std::string& PID, const std::string& OwnerJID) const {
    return sql::Format("insert into t_syn_vcard_temp (PID, owner_jid) values (%s, %s)",
                       {sql::Q(PID), sql::Q(OwnerJID)});
}

std::string TMySqlText::SelectPidByLoginName(const std::string& AccountID,
                                             const std::string& LoginName) const {
    // IsDelete is not tested, so deleted users with that login name are found as well.
    return sql::Format("select PID from t_user where AccountID = %s and LoginName = %s",
                       {sql::Q(AccountID), sql::Q(LoginName)});
}

std::string TMySqlText::SelectPidByUserName(const std::string& AccountID, const std::string& UserName) const {
    // Same as the login-name lookup, but matched by UserName; deleted users are included here too.
    return sql::Format("select PID from t_user where AccountID = %s and UserName = %s",
                       {sql::Q(AccountID), sql::Q(UserName)});
}

std::string TMySqlText::SelectOtherPidByEmail(const std::string& AccountID, const std::string& Email,
                                              const std::string& PID) const {
    // The given PID is excluded, so only other users of the account that already use this e-mail
    // are returned.
    return sql::Format("select PID from t_user_info where AccountID = %s and Email = %s and PID <> %s",
                       {sql::Q(AccountID), sql::Q(Email), sql::Q(PID)});
}

std::string TMySqlText::SelectPidByEmail(const std::string& AccountID, const std::string& Email) const {
    return sql::Format("select PID from t_user_info where AccountID = %s and Email = %s",
                       {sql::Q(AccountID), sql::Q(Email)});
}

std::string TMySqlText::SelectUserDetail(const std::string& PID) const {
    // Its column names are the ones TEntity::ReadUser looks up, including IsAdmin, superadmin and
    // the department aliases DepartmentPath, DeptID, DeptMapping and DeptName. Both joins are
    // LEFT, so a user without a profile or department still yields a row, with those fields NULL.
    // An empty PID goes through sql::Q("") instead of sql::R.
    return sql::Format(
        "SELECT a.PID, a.JID, a.AccountID, a.UserName, a.LoginName, a.Password, "
        "b.NickName,Getfulldepartment(c.AccountID,c.ID,c.Mapping) AS DepartmentPath, a.IsAdmin, "
        "a.superadmin,b.Tel, b.Fax, b.Mobile, b.Email, b.Country, b.City, b.District, b.Addr, b.Memo, "
        "b.TelAreaCode, b.TelExt, b.FaxAreaCode, b.FaxExt, b.BirthDay, b.Title, b.Province, c.ID as DeptID, "
        "c.Mapping as DeptMapping, c.Name as DeptName FROM t_user AS a LEFT JOIN t_user_info AS b ON "
        "a.AccountID = b.AccountID AND a.PID = b.PID LEFT JOIN t_enterprise_dept AS c ON a.AccountID = "
        "c.AccountID AND a.DepartmentID = c.ID WHERE a.PID = %s",
        {PID.empty() ? sql::Q("") : sql::R(PID)});
}

std::string TMySqlText::SelectPidByPassword(const std::string& PID, const std::string& Password) const {
    // The PID comes back only when both PID and Password match; the condition is the same as in
    // CheckPassword.
    return std::string("select PID from t_user where PID = ") + sql::Q(PID) +
           " and Password = " + sql::Q(Password);
}

std::string TMySqlText::SelectSuperAdmin(const std::string& PID) const {
    // superadmin is the only column, so ReadFirstInt or ReadValue(0) can read it.
    return std::string("select superadmin from t_user where PID = ") + sql::Q(PID);
}

std::string TMySqlText::SelectDeptPath(const std::string& AccountID, const std::string& DeptID,
                                       const std::string& Mapping) const {
    // Calls the server function Getfulldepartment for one department and returns a single DeptPath
    // column.
    return sql::Format("select Getfulldepartment(%s , %s, %s) as DeptPath",
                       {sql::Q(AccountID), sql::Q(DeptID), sql::Q(Mapping)});
}

std::string TMySqlText::SelectDomain(const std::string& AccountID) const {
    return sql::Format("select Domain from t_enterprise where AccountID = %s", {sql::R(AccountID)});
}

std::string TMySqlText::SelectAccountByLoginName(const std::string& LoginName) const {
    // A login name may exist in several accounts, and limit 1 keeps just one row.
    // ReadPidAndAccount reads only when exactly one row comes back.
    return std::string("select AccountID, PID from t_user where LoginName = ") + sql::Q(LoginName) +
           " limit 1";
}

std::string TMySqlText::SelectActiveUsers(const std::string& AccountID) const {
    // The LEFT JOIN keeps users whose DepartmentID matches no department; their DeptName is NULL.
    return sql::Format(
        "select a.PID, a.JID, a.UserName, c.Name as DeptName from t_user a left join t_enterprise_dept c ON "
        "a.DepartmentID = c.ID where 1 = 1 and a.IsDelete = 0 and a.AccountID = %s",
        {sql::Q(AccountID)});
}

std::string TMySqlText::SelectProvinces() const {
    // These lookup-table reads have no filter, so every row of the table comes back.
    return "select * from t_province";
}

std::string TMySqlText::SelectCities() const {
    return "select * from t_city";
}

std::string TMySqlText::SelectAreas() const {
    return "select * from t_area";
}

std::string TMySqlText::SelectIndustries() const {
    return "select * from t_industry";
}

std::string TMySqlText::SelectSubIndustries() const {
    return "select * from t_subindustry";
}

std::string TMySqlText::SelectUserExport(const std::string& AccountID, const std::string& Mapping) const {
    // Uses the same filters as SelectUserList, shaped for export. NULLs become '' through ifnull.
    // Province joins province, city and district with '-', and it is '' when any of the three is
    // NULL, because concat with a NULL is NULL. IsAdmin becomes one of two fixed labels.
    std::string text = sql::Format(
        "select a.UserName, ifnull(b.NickName, '') as NickName, a.LoginName, c.name as DeptName, "
        "ifnull(b.Title, '') as Title, ifnull(b.Tel, '') as Tel, ifnull(b.Fax, '') as Fax, ifnull(b.Mobile, "
        "'') as Mobile, ifnull(b.Email, '') as Email, ifnull(b.BirthDay, '') as "
        "BirthDay,ifnull(concat(b.Province, '-', b.City, '-', b.District), '') as Province, ifnull(b.Addr, "
        "'') as Addr, (case when a.IsAdmin = 1 then '是' else '否' end) as IsAdmin, ifnull(b.Memo, '') as "
        "Memo from t_user a left join t_user_info b on a.PID = b.PID LEFT JOIN t_enterprise_dept AS c ON "
        "a.DepartmentID = c.ID where 1=1 and a.IsDelete = 0 and a.AccountID = %s ",
        {sql::Q(AccountID)});
    if (!Mapping.empty())
        text += sql::Format("and a.DepartmentMapping like %s ", {sql::Q(Mapping + "%")});
    return text;
}

std::string TMySqlText::SelectEntInfo(const std::string& AccountID) const {
    // The column names match what TEntity::ReadEntInfo reads, including the lower-case memo and
    // DomainBeChange. t_enterprise_info is LEFT JOINed, so an enterprise without such a row still
    // yields one row, with those fields NULL.
    return sql::Format(
        "select t1.AccountID, t1.AccountName, t1.AccountNameExt, t1.HomeUrl, t1.Industry, t1.SubIndustry, "
        "t1.Domain,t1.CreateDate, t2.memo, t2.Province, t2.City, t2.District, t2.Addr, t2.LawOnwer, "
        "t2.Email, t2.QQ, t2.Tel, t1.DomainBeChange from t_enterprise t1 left join t_enterprise_info t2 on "
        "t1.AccountID = t2.AccountID where t1.AccountID = %s",
        {sql::Q(AccountID)});
}

std::string TMySqlText::UpdateEnterprise(const std::string& AccountID, const TEntInfo& info) const {
    // Each run raises OrganizeVersion by one. CreateDate is the date value ReadEntInfo read,
    // turned back into text by SqlDayText.
    return sql::Format(
        "update t_enterprise set AccountName = %s, AccountNameExt = %s, HomeUrl = %s, Industry = "
        "%s,SubIndustry = %s, CreateDate = %s, OrganizeVersion = OrganizeVersion + 1 where AccountID = %s",
        {sql::E(info.AccountName), sql::E(info.AccountNameExt), sql::E(info.HomeUrl), sql::W(info.Industry),
         sql::W(info.SubIndustry), sql::W(SqlDayText(info.CreateDate)), sql::W(AccountID)});
}

std::string TMySqlText::UpdateEnterpriseInfo(const std::string& AccountID, const TEntInfo& info) const {
    // Sets nine t_enterprise_info fields. The row must already exist, since an UPDATE adds none.
    return sql::Format("update t_enterprise_info set LawOnwer = %s, Tel = %s, Province = %s,city = %s, "
                       "District = %s, Addr = %s, Email = %s, QQ = %s, memo = %s where AccountID = %s",
                       {sql::E(info.LawOnwer), sql::E(info.Tel), sql::E(info.Province), sql::E(info.City),
                        sql::E(info.District), sql::E(info.Addr), sql::E(info.Email), sql::E(info.QQ),
                        sql::E(info.Memo), sql::W(AccountID)});
}

std::string TMySqlText::UpdateEnterpriseIndustry(const std::string& AccountID, const TEntInfo& info) const {
    // Works like UpdateEnterprise but limited to industry and date, and it also raises
    // OrganizeVersion.
    return sql::Format("update t_enterprise set Industry = %s, SubIndustry = %s, CreateDate = %s, "
                       "OrganizeVersion = OrganizeVersion + 1 where AccountID = %s",
                       {sql::Q(info.Industry), sql::Q(info.SubIndustry), sql::Q(SqlDayText(info.CreateDate)),
                        sql::Q(AccountID)});
}

std::string TMySqlText::SelectChildDepts(const std::string& AccountID, const std::string& Mapping) const {
    // Mapping followed by ',%' needs a comma after the mapping, so the department itself is not
    // returned. With Mapping 1,5, the row 1,5,9 matches and 1,5 does not.
    return sql::Format("select ID from t_enterprise_dept where AccountID = %s and Mapping Like %s",
                       {sql::Q(AccountID), sql::Q(Mapping + ",%")});
}

std::string TMySqlText::SelectOnlineUsers(const std::string& AccountID) const {
    // A user counts as online when its JID has a t_user_online row with status 1. UserStatus is a
    // fixed label column.
    return sql::Format(
        "SELECT a.PID, a.AccountID, a.UserName, b.title, "
        "a.logindate,Getfulldepartment(c.AccountID,c.ID,c.Mapping) AS DepartmentPath, '在线' as UserStatus "
        "FROM t_user AS a LEFT JOIN t_user_info AS b ON a.AccountID = b.AccountID AND a.PID = b.PID LEFT "
        "JOIN t_enterprise_dept AS c ON a.AccountID = c.AccountID AND a.DepartmentID = c.ID WHERE "
        "(a.AccountID = %s)and(a.IsDelete = 0)and(a.jid in (select jid from t_user_online where status = 1))",
        {sql::Q(AccountID)});
}

std::string TMySqlText::CountUsers(const std::string& AccountID) const {
    // Count(1) yields one row holding one number, which is the shape ReadFirstInt reads.
    return sql::Format("select Count(1) from t_user where AccountID = %s and IsDelete = 0",
                       {sql::Q(AccountID)});
}

std::string TMySqlText::SelectRooms(const std::string& Domain, const std::string& Keyword) const {
    // Names both databases explicitly (the same names as kIMDatabase and kDirectoryDatabase), so
    // it works whichever of them the shared connection has selected. The pattern %<Domain> keeps
    // rooms whose ID ends in the domain. Rows with persistant 2 are left out, and FROM_UNIXTIME
    // turns the two stored times into date-times.
    std::string text = sql::Format(
        "SELECT t.id, RoomID, roomname, OWNER, FROM_UNIXTIME(add_time) AS aTime,FROM_UNIXTIME(Last_time) AS "
        "lTime,a.`UserName` FROM  `nimbradb`.t_conference_info t LEFT JOIN `zorb5`.t_user a ON "
        "t.`owner`=a.`JID` WHERE RoomID LIKE %s AND persistant <> 2 ",
        {sql::Q("%" + Domain)});
    // The keyword is matched inside the room name, or before @<Domain> in the owner. Keyword ann
    // with domain d.com gives the owner pattern %ann%@d.com.
    if (!Keyword.empty())
        text += sql::Format("and(roomname like %s or owner like %s)",
                            {sql::Q("%" + Keyword + "%"), sql::Q("%" + Keyword + "%@" + Domain)});
    return text;
}

std::string TMySqlText::SelectUsersByJid(const std::string& AccountID, const std::string& JidList) const {
    std::string text = sql::Format(
        "select PID, UserName, JID from t_user where AccountID = %s and IsDelete = 0", {sql::Q(AccountID)});
    // An empty JidList adds no filter and lists every undeleted user of the account. Otherwise
    // JIDs are compared in lower case, so list entries must be lower case to match.
    if (!JidList.empty())
        text += sql::Format(" and Lower(JID) in(%s)", {sql::RList(JidList)});
    return text;
}

std::string TMySqlText::SelectRoomRoles(const std::string& RoomID) const {
    // LIKE makes % or _ in RoomID act as wildcards. The userid column is what
    // TEntity::ReadUserIdList collects.
    return sql::Format("select roomid, userid, role from t_conference_roles where roomid like %s",
                       {sql::Q(RoomID)});
}

std::string TMySqlText::SelectRoom(const std::string& RoomID) const {
    // Matches RoomID exactly, unlike the LIKE in SelectRoomRoles.
    return sql::Format("select RoomID from t_conference_info where RoomID = %s", {sql::Q(RoomID)});
}

std::string TMySqlText::SelectFileArkConfig(const std::string& AccountID) const {
    return sql::Format("select * from t_fa_filearkconfigtable where AccountID = %s", {sql::Q(AccountID)});
}

std::string TMySqlText::InsertFileArkConfig(const TFileArkRcd& rcd) const {
    // The two used sizes always start at 0; the other six sizes come from the record and go in as
    // numbers.
    return sql::Format(
        "insert into t_fa_filearkconfigtable(AccountID, Domain, TotalFileArkSize,DomainFileArkSize, "
        "PersonFileArkSize, EachPersonFileArkSize, UsedPersonFileArkSize,ConferenceFileArkSize, "
        "EachConferenceFileArkSize, UsedConferenceFileArkSize)values(%s, %s, %d, %d, %d, %d, %d, %d, %d, %d)",
        {sql::Q(rcd.AccountID), sql::Q(rcd.Domain), sql::N(rcd.TotalFileArkSize),
         sql::N(rcd.DomainFileArkSize), sql::N(rcd.PersonFileArkSize), sql::N(rcd.EachPersonFileArkSize),
         sql::N(0), sql::N(rcd.ConferenceFileArkSize), sql::N(rcd.EachConferenceFileArkSize), sql::N(0)});
}

std::string TMySqlText::CountUserFileArks(const std::string& AccountID) const {
    // Counts the arks owned by any JID of the account's users, including deleted users.
    return sql::Format("SELECT COUNT(OwnerID) FROM t_fa_filearkinfotable WHERE OwnerID IN(SELECT JID FROM "
                       "t_user WHERE AccountID = %s)",
                       {sql::Q(AccountID)});
}

std::string TMySqlText::CountRoomFileArks(const std::string& AccountID, const std::string& Domain) const {
    (void)AccountID;
    // Room arks are those whose OwnerID ends in @conference.<Domain>; domain d.com gives
    // %@conference.d.com.
    return sql::Format("SELECT COUNT(OwnerID) FROM t_fa_filearkinfotable WHERE OwnerID like %s",
                       {sql::Q("%@conference." + Domain)});
}

std::string TMySqlText::SelectUserFileArksOver(const std::string& AccountID, int32_t SizeMB) const {
    // SizeMB is multiplied by 1024 in SQL before comparing with Usedsize, and UsedSize comes back
    // divided by 1024. SizeMB 50 compares against 51200.
    return sql::Format("SELECT OwnerID, UsedSize/1024 AS UsedSize FROM t_fa_filearkinfotable WHERE Usedsize "
                       "> %d * 1024 AND OwnerID IN(SELECT JID\tFROM t_user\tWHERE AccountID = %s)",
                       {sql::N(SizeMB), sql::Q(AccountID)});
}

std::string TMySqlText::SelectRoomFileArksOver(const std::string& Domain, int32_t SizeMB) const {
    return sql::Format("SELECT OwnerID, UsedSize/1024 AS UsedSize FROM t_fa_filearkinfotable WHERE Usedsize "
                       "> %d * 1024 AND OwnerID like %s",
                       {sql::N(SizeMB), sql::Q(std::string("%@conference.") + Domain)});
}

std::string TMySqlText::SetUserFileArkSize(const std::string& AccountID, int32_t SizeMB) const {
    // Gives every ark owned by a user of the account the same total, SizeMB × 1024.
    return sql::Format("UPDATE t_fa_filearkinfotable SET Totalsize= %d * 1024 WHERE OwnerID IN(SELECT JID "
                       "FROM t_user WHERE AccountID = %s)",
                       {sql::N(SizeMB), sql::Q(AccountID)});
}

std::string TMySqlText::UpdateFileArkQuota(const std::string& AccountID, int32_t EachPersonMB,
                                           int32_t PersonCount, int32_t EachRoomMB, int32_t RoomCount) const {
    // Used sizes are stored as count × size × 1024 and each-sizes as size × 1024. 10 persons at
    // 100 give UsedPersonFileArkSize 1024000 and EachPersonFileArkSize 102400. PersonCount and
    // RoomCount come first in their products.
    return sql::Format("UPDATE t_fa_filearkconfigtable set UsedPersonFileArkSize = %d * %d * "
                       "1024,EachPersonFileArkSize = %d * 1024, UsedConferenceFileArkSize = %d * %d * "
                       "1024,EachConferenceFileArkSize = %d * 1024 WHERE AccountID = %s",
                       {sql::N(PersonCount), sql::N(EachPersonMB), sql::N(EachPersonMB), sql::N(RoomCount),
                        sql::N(EachRoomMB), sql::N(EachRoomMB), sql::Q(AccountID)});
}

std::string TMySqlText::SetRoomFileArkSize(const std::string& Domain, int32_t SizeMB) const {
    // Room counterpart of SetUserFileArkSize; owners are matched by the @conference.<Domain>
    // suffix.
    return sql::Format("UPDATE t_fa_filearkinfotable SET Totalsize = %d * 1024 WHERE OwnerID like %s",
                       {sql::N(SizeMB), sql::Q(std::string("%@conference.") + Domain)});
}

std::string TMySqlText::SelectUserFileArkSize(const std::string& PID) const {
    // Links the user's PID to an ark through the user's JID. limit 1 keeps a single row even if
    // several arks share that owner.
    return sql::Format("SELECT a.Totalsize\tFROM t_fa_filearkinfotable AS a\tINNER JOIN t_user AS b ON "
                       "a.OwnerID = b.JID\tWHERE b.PID= %s\tLIMIT 1",
                       {sql::Q(PID)});
}

std::string TMySqlText::SelectUserProduct(const std::string& PID, const std::string& OrderTypeID) const {
    // The left joins keep a row when the channel or product is missing, with ProductID NULL.
    // t_product adds no column to the result.
    return sql::Format("SELECT b.ProductID FROM t_user_assoc_channels a LEFT JOIN t_supplier_channels b ON "
                       "a.ChannelID = b.ID  LEFT JOIN t_product p ON  p.ProductID = b.ProductID  WHERE a.PID "
                       "= %s AND 1 = 1 and a.OrderTypeID = %s ",
                       {sql::Q(PID), sql::Q(OrderTypeID)});
}

std::string TMySqlText::CountFileArkOfOwner(const std::string& OwnerJID) const {
    // Returns one number: how many arks the JID already owns.
    return sql::Format("select count(1) from t_fa_filearkinfotable where OwnerID = %s", {sql::Q(OwnerJID)});
}

std::string TMySqlText::SelectFreeFileArk() const {
    // Takes an unowned ark with status 0. There is no ORDER BY, so the server decides which one.
    return "SELECT ID FROM t_fa_filearkinfotable\tWHERE OwnerID IS NULL AND `status`=0\tLIMIT 1";
}

std::string TMySqlText::AddUsedPersonFileArk(const std::string& AccountID) const {
    // Adds one each-person size to the account's used person size; with each-size 102400, a used
    // size of 0 becomes 102400. SubUsedPersonFileArk takes the same amount back.
    return std::string("UPDATE t_fa_filearkconfigtable\tSET UsedPersonFileArkSize = UsedPersonFileArkSize + "
                       "EachPersonFileArkSize WHERE AccountID = ") +
           sql::Q(AccountID);
}

std::string TMySqlText::AssignFileArk(const std::string& ID, const std::string& OwnerJID,
                                      int32_t TotalSize) const {
    // Writes the owner JID as both OwnerID and CreaterId. Createdate becomes text of the server's
    // current time as year-month-day hours:minutes:seconds. TotalSize goes in as given, with no ×
    // 1024.
    return sql::Format(
        "UPDATE t_fa_filearkinfotable\tSET OwnerID = %s, CreaterId = %s,Createdate = DATE_FORMAT(NOW(), %s), "
        "Totalsize = %d WHERE ID = %s",
        {sql::Q(OwnerJID), sql::Q(OwnerJID), sql::Q("%Y-%m-%d %H:%i:%s"), sql::N(TotalSize), sql::Q(ID)});
}

std::string TMySqlText::SubUsedPersonFileArk(const std::string& AccountID) const {
    return std::string("UPDATE t_fa_filearkconfigtable\tSET UsedPersonFileArkSize = UsedPersonFileArkSize - "
                       "EachPersonFileArkSize WHERE AccountID = ") +
           sql::Q(AccountID);
}

std::string TMySqlText::ReleaseFileArk(const std::string& OwnerJID) const {
    // Clears owner and creator and sets status 1. SelectFreeFileArk takes only status 0 rows, so
    // it does not return an ark released here.
    return sql::Format("UPDATE t_fa_filearkinfotable SET OwnerID = NULL, CreaterID = NULL, TotalSize=0, "
                       "`status`=1 WHERE OwnerID = %s",
                       {sql::Q(OwnerJID)});
}

std::string TMySqlText::SelectFileArkOrderType() const {
    // Lower() on the column makes the match independent of how TypeName is capitalised.
    return std::string("select ID from t_product_ordertype where Lower(TypeName) = ") + sql::Q("fileark");
}

std::string TMySqlText::SelectSupplierChannel(const std::string& AccountID,
                                              const std::string& OrderType) const {
    return sql::Format("select ID from t_supplier_channels where AccountID = %s and OrderType = %s",
                       {sql::Q(AccountID), sql::Q(OrderType)});
}

std::string TMySqlText::InsertUserChannel(const std::string& AccountID, const std::string& PID,
                                          const std::string& ChannelID,
                                          const std::string& OrderTypeID) const {
    // The parameters come in the order AccountID, PID, but the statement writes PID first,
    // matching its column list.
    return sql::Format(
        "INSERT INTO t_user_assoc_channels(PID,AccountID,OrderTypeID,ChannelID) VALUES(%s, %s, %s, %s)",
        {sql::Q(PID), sql::Q(AccountID), sql::Q(OrderTypeID), sql::Q(ChannelID)});
}

std::string TMySqlText::DeleteUserChannel(const std::string& AccountID, const std::string& PID,
                                          const std::string& OrderTypeID) const {
    return sql::Format(
        "delete from t_user_assoc_channels where AccountID = %s and PID = %s and OrderTypeID = %s",
        {sql::Q(AccountID), sql::Q(PID), sql::Q(OrderTypeID)});
}

std::string TMySqlText::ChangeDomain(const std::string& AccountID, const std::string& Domain) const {
    // Sets DomainBeChange to 1, the flag ReadEntInfo returns. The users' JIDs, rooms and file arks
    // are moved by the separate Change…Domain statements.
    return sql::Format("update t_enterprise set Domain = %s,  DomainBeChange = 1 where AccountID = %s",
                       {sql::Q(Domain), sql::Q(AccountID)});
}

std::string TMySqlText::ChangeFileArkDomain(const std::string& AccountID, const std::string& Domain) const {
    return sql::Format("update t_fa_filearkconfigtable set Domain = %s where AccountID = %s",
                       {sql::Q(Domain), sql::Q(AccountID)});
}

std::string TMySqlText::ChangeEnterpriseCopyDomain(const std::string& AccountID,
                                                   const std::string& Domain) const {
    return sql::Format("update t_enterprise_copy set Domain = %s where AccountID = %s",
                       {sql::Q(Domain), sql::Q(AccountID)});
}

std::string TMySqlText::ChangeVcardDomain(const std::string& OldDomain, const std::string& NewDomain) const {
    return sql::Format("update t_syn_vcard_temp set owner_jid = CONCAT(SUBSTRING_INDEX(owner_jid, \"@\", 1), "
                       "'@' , %s) where SUBSTRING_INDEX(owner_jid, \"@\", -1) = %s",
                       {sql::Q(NewDomain), sql::Q(OldDomain)});
}

std::string TMySqlText::ChangeUserJidDomain(const std::string& OldDomain,
                                            const std::string& NewDomain) const {
    // The same rewrite for t_user JIDs. It matches on the domain alone, so the users of every
    // account in that domain change.
    return sql::Format("update t_user set JID = CONCAT(SUBSTRING_INDEX(JID, \"@\", 1), '@' , %s) where "
                       "SUBSTRING_INDEX(JID, \"@\", -1) = %s",
                       {sql::Q(NewDomain), sql::Q(OldDomain)});
}

std::string TMySqlText::ChangeOnlineJidDomain(const std::string& OldDomain,
                                              const std::string& NewDomain) const {
    // The same rewrite for t_user_online, so these rows keep matching the users' new JIDs.
    return sql::Format("update t_user_online set JID = CONCAT(SUBSTRING_INDEX(JID, \"@\", 1), '@' , %s) "
                       "where SUBSTRING_INDEX(JID, \"@\", -1) = %s",
                       {sql::Q(NewDomain), sql::Q(OldDomain)});
}

std::string TMySqlText::ChangeFileArkOwner(const std::string& OldOwner, const std::string& NewOwner) const {
    // Moves an ark from one owner JID to another and also makes the new owner its creator.
    return sql::Format("update t_fa_filearkinfotable set OwnerID = %s, CreaterId = %s where OwnerID = %s",
                       {sql::Q(NewOwner), sql::Q(NewOwner), sql::Q(OldOwner)});
}

std::string TMySqlText::ChangePrivateDomain(const std::string& OldDomain,
                                            const std::string& NewDomain) const {
    // The same domain rewrite for t_syn_private owners.
    return sql::Format("update t_syn_private set owner_jid = CONCAT(SUBSTRING_INDEX(owner_jid, \"@\", 1), "
                       "'@' , %s) where SUBSTRING_INDEX(owner_jid, \"@\", -1) = %s",
                       {sql::Q(NewDomain), sql::Q(OldDomain)});
}

std::string TMySqlText::PingDirectory() const {
    // Reads at most one row, so it costs little and succeeds only while the connection and
    // t_enterprise answer.
    return "select AccountID from t_enterprise LIMIT 1";
}

std::string TMySqlText::PingIMDatabase() const {
    // The same minimal read against t_conference_rooms.
    return "select id from t_conference_rooms limit 1";
}

std::string TMySqlText::SelectOrgGuide() const {
    // The OrgMgr row of t_guidemodule holds a position in GuideIndex. InsertOrgGuide adds such a
    // row, and UpdateOrgGuide changes every row with that name.
    return std::string("select * from t_guidemodule where GuideModuleName = ") + sql::Q("OrgMgr");
}

std::string TMySqlText::InsertOrgGuide(int32_t Index) const {
    return sql::Format("insert into t_guidemodule set GuideModuleName = %s, GuideIndex = %d",
                       {sql::Q("OrgMgr"), sql::N(Index)});
}

std::string TMySqlText::UpdateOrgGuide(int32_t Index) const {
    return sql::Format("update t_guidemodule set GuideIndex = %d where GuideModuleName = %s",
                       {sql::N(Index), sql::Q("OrgMgr")});
}

std::string TMySqlText::ChangeRoomDomain(const std::string& OldDomain, const std::string& NewDomain) const {
    return sql::Format(
        "update t_conference_info set roomid = CONCAT(SUBSTRING_INDEX(roomid, \"@\", 1), '@' , %s), owner = "
        "CONCAT(SUBSTRING_INDEX(owner, \"@\", 1), '@' , %s) where SUBSTRING_INDEX(roomid, \"@\", -1) = %s",
        {sql::Q(std::string("conference.") + NewDomain), sql::Q(NewDomain),
         sql::Q(std::string("conference.") + OldDomain)});
}

std::string TMySqlText::ChangeRoomRoleDomain(const std::string& OldDomain,
                                             const std::string& NewDomain) const {
    // The same rewrite for room roles: roomid takes conference.<new> and userid takes the plain
    // new domain.
    return sql::Format(
        "update t_conference_roles set roomid = CONCAT(SUBSTRING_INDEX(roomid, \"@\", 1), '@' , %s), userid "
        "= CONCAT(SUBSTRING_INDEX(userid, \"@\", 1), '@' , %s) where SUBSTRING_INDEX(roomid, \"@\", -1) = %s",
        {sql::Q(std::string("conference.") + NewDomain), sql::Q(NewDomain),
         sql::Q(std::string("conference.") + OldDomain)});
}

std::string TMySqlText::ChangeRoomArea(const std::string& OldArea, const std::string& NewArea) const {
    // Renames the area for every room in the old area at once.
    return sql::Format("update t_conference_rooms set ent_area = %s where ent_area = %s",
                       {sql::Q(NewArea), sql::Q(OldArea)});
}

std::string TMySqlText::SelectEntName(const std::string& Name, const std::string& AccountID) const {
    // Finds a row only when the account's enterprise already has exactly that name.
    return std::string("select AccountName from t_enterprise where AccountID = ") + sql::Q(AccountID) +
           " and AccountName = " + sql::Q(Name);
}

std::string TMySqlText::RenameEnterprise(const std::string& Name, const std::string& AccountID) const {
    // Raises OrganizeVersion like UpdateEnterprise does; UpdateEntNames changes the names without
    // raising it.
    return std::string("UPDATE t_enterprise set OrganizeVersion = OrganizeVersion + 1,  AccountName = ") +
           sql::Q(Name) + " where AccountID = " + sql::Q(AccountID);
}

std::string TMySqlText::DeleteRoom(const std::string& RoomID) const {
    return std::string("delete from t_conference_info where roomid = ") + sql::Q(RoomID);
}

std::string TMySqlText::DeleteRoomRoles(const std::string& RoomID) const {
    // Matches roomid exactly, unlike the LIKE in SelectRoomRoles.
    return std::string("delete from t_conference_roles where roomid = ") + sql::Q(RoomID);
}

std::string TMySqlText::SelectRoomOwner(const std::string& RoomID) const {
    return std::string("select owner from t_conference_info where roomid = ") + sql::Q(RoomID);
}

std::string TMySqlText::SetRoomOwner(const std::string& RoomID, const std::string& OwnerJID) const {
    return std::string("update t_conference_info set owner = ") + sql::Q(OwnerJID) +
           " where roomid = " + sql::Q(RoomID);
}

std::string TMySqlText::DeleteRoomRole(const std::string& RoomID, const std::string& UserJID) const {
    // Removes one user's role in one room, leaving the room's other roles in place.
    return std::string("delete from t_conference_roles where roomid = ") + sql::Q(RoomID) +
           " and userid = " + sql::Q(UserJID);
}

std::string TMySqlText::InsertRoomRole(const std::string& RoomID, const std::string& UserJID) const {
    // Every role added here gets the value '1'.
    return sql::Format("insert into t_conference_roles (roomid, userid, role) values (%s, %s, %s)",
                       {sql::Q(RoomID), sql::Q(UserJID), sql::Q("1")});
}

std::string TMySqlText::UpdateEntNames(const std::string& AccountID, const std::string& Name,
                                       const std::string& NameExt) const {
    return sql::Format("UPDATE t_enterprise SET AccountName = %s, AccountNameExt = %s WHERE AccountID = %s",
                       {sql::Q(Name), sql::Q(NameExt), sql::Q(AccountID)});
}

std::string TMySqlText::CheckPassword(const std::string& PID, const std::string& Password) const {
    return sql::Format("select PID from t_user where PID = %s and Password = %s",
                       {sql::Q(PID), sql::Q(Password)});
}

std::string TMySqlText::SetUserPassword(const std::string& PID, const std::string& Password) const {
    // Password and IMPassword are set to the same value.
    return sql::Format("UPDATE t_user\tSET Password = %s, IMPassword = %s where PID = %s",
                       {sql::Q(Password), sql::Q(Password), sql::Q(PID)});
}

std::string TMySqlText::SelectSmsParam1() const {
    // The same statement as SelectSmsParam with the key Param1.
    return std::string("select paramvalue from t_smsparam where paramkey = ") + sql::Q("Param1");
}

std::string TMySqlText::SelectSmsParam(const std::string& Key) const {
    return sql::Format("select paramvalue from t_smsparam where paramkey = %s", {sql::Q(Key)});
}

std::string TMySqlText::UpdateSmsParam(const std::string& Key, const std::string& Value) const {
    return sql::Format("update t_smsparam set Paramvalue = %s where paramkey = %s",
                       {sql::W(Value), sql::W(Key)});
}

std::string TMySqlText::SelectPwdType() const {
    // Reads the PwdType row of t_guidemodule. InsertPwdType adds it with GuideIndex 1, SetPwdType
    // sets 1 on existing rows, and DeletePwdType removes it.
    return std::string("select * from t_guidemodule where GuideModuleName = ") + sql::Q("PwdType");
}

std::string TMySqlText::ResetPasswords() const {
    // There is no WHERE, so every user of the current database is reset. The indexed placeholders
    // let each of the three values appear in both CASE expressions. The user whose login name
    // equals kAdminLoginName gets the configured initial admin password, every other user gets the
    // default member password, and both go into Password and IMPassword.
    return sql::Format("update t_user set password = (case when loginname = %0:s then %1:s else %2:s "
                       "end),IMPassword = (case when loginname = %0:s then %1:s else %2:s end)",
                       {sql::Q(kAdminLoginName), sql::Q(ReadConfig(cfg::InitialAdminPassword)),
                        sql::Q(ReadConfig(cfg::DefaultMemberPassword))});
}

std::string TMySqlText::EncryptPasswords() const {
    // Replaces every Password and IMPassword with its MySQL md5 hash. The statement cannot tell
    // plain values from hashed ones, so running it twice hashes the hashes.
    return "update t_user set password = md5(password),IMPassword = md5(IMPassword)";
}

std::string TMySqlText::InsertPwdType() const {
    return sql::Format("insert into t_guidemodule set GuideModuleName = %s, GuideIndex = %d",
                       {sql::Q("PwdType"), sql::N(1)});
}

std::string TMySqlText::SetPwdType() const {
    return sql::Format("update t_guidemodule set GuideIndex = %d where GuideModuleName = %s",
                       {sql::N(1), sql::Q("PwdType")});
}

std::string TMySqlText::DeletePwdType() const {
    return sql::Format("delete from t_guidemodule where GuideModuleName = %s", {sql::Q("PwdType")});
}

} // namespace core
