// The SQL catalogue: every statement's exact text for ordinary values, and every statement run once on
// the test server inside a transaction that is rolled back.

#include "DbFixture.h"

#include "core/config/ConfigStore.h"
#include "core/db/DateTimeValue.h"
#include "core/db/TMySqlText.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using testsupport::DbFixture;

// Mirrors the sample's user 3, who sits in department 4 under mapping 1,2,3,4, so UpdateUser has a
// real row to change. Its expected text writes the PID bare and every text in quotes.
core::TUserRcd SampleUser() {
    core::TUserRcd u;
    u.PID = "3";
    u.AccountID = "1";
    u.LoginName = "lina";
    u.Password = "pw1";
    u.IMPassword = "pw1";
    // IsAdmin is numeric and appears as IsAdmin = 0 without quotes in both UpdateUser and
    // InsertUser.
    u.IsAdmin = 0;
    u.DepartmentID = "4";
    // The mapping has the same form that ReadUser returns as DeptMapping for this user.
    u.DepartmentMapping = "1,2,3,4";
    u.UserName = "李娜";
    u.JID = "lina@qinghe.local";
    return u;
}

// A user for InsertUser to add. No PID is set because the statement lists no PID column.
core::TUserRcd NewUser() {
    core::TUserRcd u;
    u.AccountID = "1";
    u.LoginName = "sunli";
    u.Password = "284713";
    u.IMPassword = "284713";
    u.IsAdmin = 0;
    u.DepartmentID = "3";
    u.DepartmentMapping = "1,2,3";
    u.UserName = "孙丽";
    u.JID = "sunli@qinghe.local";
    // CreateDate is copied into the statement as given, so it must already be SQL date text.
    u.CreateDate = "2024-03-02 10:00:00";
    return u;
}

// Sets every column that UpdateUserInfo writes. Unlike UpdateUser, that statement quotes the PID.
core::TUserInfoRcd SampleUserInfo() {
    core::TUserInfoRcd i;
    i.PID = "3";
    i.AccountID = "1";
    i.NickName = "娜娜";
    i.Title = "测试工程师";
    i.Country = "中国";
    i.Province = "浙江省";
    i.City = "杭州市";
    i.District = "滨江区";
    i.Addr = "江南大道 100 号";
    i.TelAreaCode = "0571";
    i.Tel = "86001237";
    i.TelExt = "12";
    i.Mobile = "13800000003";
    i.FaxAreaCode = "0571";
    i.Fax = "86001238";
    i.FaxExt = "13";
    i.Email = "lina@qinghe.example";
    i.BirthDay = "1990-09-30";
    i.Memo = "备注";
    return i;
}

// InsertUserInfo writes only PID, AccountID, Title, Tel, Mobile, Email and NickName, so the Memo
// set here must not appear in its text.
core::TUserInfoRcd NewUserInfo() {
    core::TUserInfoRcd i;
    i.PID = "100";
    i.AccountID = "1";
    i.NickName = "丽丽";
    i.Title = "工程师";
    i.Tel = "86001239";
    i.Mobile = "13800000100";
    i.Email = "sunli@qinghe.example";
    i.Memo = "not written by InsertUserInfo";
    return i;
}

// Fills the columns of UpdateEnterprise, UpdateEnterpriseInfo and UpdateEnterpriseIndustry. Domain
// stays unset because none of them writes it.
core::TEntInfo SampleEnterprise() {
    core::TEntInfo e;
    e.AccountName = "青禾信息技术有限公司";
    e.AccountNameExt = "青禾科技";
    e.HomeUrl = "http://www.qinghe.example/";
    e.Industry = "信息技术";
    e.SubIndustry = "软件开发";
    e.CreateDate = 42156.75; // 2015-06-01 18:00; the statements write the day only
    e.LawOnwer = "陈晓明";
    e.Tel = "0571-86001234";
    e.Province = "浙江省";
    e.City = "杭州市";
    e.District = "西湖区";
    e.Addr = "文三路 90 号 8 楼";
    e.Email = "contact@qinghe.example";
    e.QQ = "800012345";
    e.Memo = "企业即时通讯示例数据";
    return e;
}

// The sizes are integers and appear bare in InsertFileArkConfig, while AccountID and Domain are
// quoted.
core::TFileArkRcd SampleFileArk() {
    core::TFileArkRcd r;
    r.AccountID = "2";
    r.Domain = "other.local";
    r.TotalFileArkSize = 10240;
    r.DomainFileArkSize = 1024;
    r.PersonFileArkSize = 5120;
    r.EachPersonFileArkSize = 50;
    r.UsedPersonFileArkSize = 77; // always written as 0
    r.ConferenceFileArkSize = 2048;
    r.EachConferenceFileArkSize = 100;
    r.UsedConferenceFileArkSize = 88; // always written as 0
    return r;
}

// One catalogue entry. expected is the exact text for the offline comparison, and database names
// the database whose factory runs the statement on the server.
struct CatalogueCase {
    const char* operation;
    // A plain function pointer, so each entry's lambda captures nothing and receives the
    // TMySqlText to call.
    std::string (*build)(const core::TMySqlText&);
    const char* expected;
    const char* database;
    const char* prepare; // run first inside the transaction, or nullptr
};

// One entry per operation, in the order of the interface.
const CatalogueCase kCases[] = {
    {"SelectFirstAccount", [](const core::TMySqlText& t) { return t.SelectFirstAccount(); },
     "select AccountID from t_enterprise limit 1", core::kDirectoryDatabase, nullptr},
    {"SelectUserList", [](const core::TMySqlText& t) { return t.SelectUserList("张", "1", "1,2"); },
     "select 0 as IsSelect, a.AccountID, a.PID, a.LoginName, a.Password, a.UserName, a.Status, b.Title, "
     "ifnull(b.TelAreaCode, '')as TelAreaCode, ifnull(b.Tel, '')as Tel, ifnull(b.TelExt, '')as TelExt, "
     "ifnull(b.Email, '')as Email, DATE_FORMAT(a.LoginDate, '%Y-%m-%d') as LoginDate, ifnull(b.NickName, '') "
     "as NickName, b.Title, b.TelAreaCode, b.Tel, b.TelExt, b.FaxAreaCode, b.Fax, b.FaxExt, b.Mobile, "
     "b.Email, b.BirthDay, b.Province, b.City, b.District, b.Addr, b.Memo, c.name as DepName, (case when "
     "a.IsAdmin = 1 then '管理员' else '成员' end) as IsAdmin, a.superadmin, a.JID from t_user a left join "
     "t_user_info b on a.PID = b.PID LEFT JOIN t_enterprise_dept AS c ON a.DepartmentID = c.ID where 1=1 and "
     "a.IsDelete=0 and a.AccountID = '1' and a.DepartmentMapping like '1,2%' and (a.UserName like '%张%' or "
     "a.LoginName like '%张%')",
     core::kDirectoryDatabase, nullptr},
    {"SelectDeptsWithUserCount", [](const core::TMySqlText& t) { return t.SelectDeptsWithUserCount("1"); },
     "SELECT b.*,(SELECT COUNT(a.PID) FROM t_user AS a WHERE a.IsDelete = 0 AND a.AccountID = '1' AND "
     "a.DepartmentMapping LIKE CONCAT(b.Mapping, '%')) AS UserCount FROM t_enterprise_dept AS b WHERE "
     "b.AccountID = '1' order by b.ParentID, b.ID",
     core::kDirectoryDatabase, nullptr},
    {"UpdateDeptName", [](const core::TMySqlText& t) { return t.UpdateDeptName("1", "3", "软件一部"); },
     "update t_enterprise_dept set Name = '软件一部' where AccountID = '1' and ID = '3'",
     core::kDirectoryDatabase, nullptr},
    {"SelectDeptByName", [](const core::TMySqlText& t) { return t.SelectDeptByName("1", "2", "软件部"); },
     "select ID, AccountID, Name, ParentID, Mapping from t_enterprise_dept where Name = '软件部' and "
     "AccountID = '1' and ParentID = '2'",
     core::kDirectoryDatabase, nullptr},
    {"InsertDept", [](const core::TMySqlText& t) { return t.InsertDept("1", "2", "硬件部"); },
     "insert into t_enterprise_dept set name = '硬件部', ParentID = '2',AccountID = '1'",
     core::kDirectoryDatabase, nullptr},
    {"UpdateDeptMapping", [](const core::TMySqlText& t) { return t.UpdateDeptMapping("3", "1,2,3", "3"); },
     "update t_enterprise_dept set Mapping = '1,2,3', Level = 3 where ID = '3'", core::kDirectoryDatabase,
     nullptr},
    {"SelectDeptAdminNames", [](const core::TMySqlText& t) { return t.SelectDeptAdminNames("1,2", "1"); },
     "select UserName from t_user where AccountID = '1' And IsAdmin = 1 And DepartmentID IN(SELECT ID FROM "
     "t_enterprise_dept WHERE Mapping like '1,2%' And AccountID = '1')",
     core::kDirectoryDatabase, nullptr},
    {"SelectLastInsertId", [](const core::TMySqlText& t) { return t.SelectLastInsertId(); },
     "select LAST_INSERT_ID()", core::kDirectoryDatabase, nullptr},
    {"SelectDeptUsers", [](const core::TMySqlText& t) { return t.SelectDeptUsers("1,2", "1"); },
     "select PID,JID from t_user where AccountID = '1' And DepartmentID IN(SELECT ID FROM t_enterprise_dept "
     "WHERE Mapping like '1,2%' And AccountID = '1')",
     core::kDirectoryDatabase, nullptr},
    {"DeleteDeptTree", [](const core::TMySqlText& t) { return t.DeleteDeptTree("1,5", "1"); },
     "DELETE  FROM t_enterprise_dept WHERE Mapping like '1,5%' And AccountID = '1'", core::kDirectoryDatabase,
     nullptr},
    {"DeleteUsers", [](const core::TMySqlText& t) { return t.DeleteUsers("4,5"); },
     "DELETE FROM t_user WHERE PID in (4,5)", core::kDirectoryDatabase, nullptr},
    {"DeleteUserInfos", [](const core::TMySqlText& t) { return t.DeleteUserInfos("4,5"); },
     "DELETE FROM t_user_info WHERE PID in (4,5)", core::kDirectoryDatabase, nullptr},
    {"DeleteVcardTemps", [](const core::TMySqlText& t) { return t.DeleteVcardTemps("4,5"); },
     "DELETE FROM t_syn_vcard_temp WHERE PID in (4,5)", core::kDirectoryDatabase, nullptr},
    {"InsertDeletedUser",
     [](const core::TMySqlText& t) { return t.InsertDeletedUser("5", "liuyang@qinghe.local"); },
     "insert into t_temp_deluser (PID,JID) values ('5', 'liuyang@qinghe.local')", core::kDirectoryDatabase,
     nullptr},
    {"MoveUsers", [](const core::TMySqlText& t) { return t.MoveUsers("3,4", "5", "1,5"); },
     "update t_user set DepartmentID = '5', DepartmentMapping = '1,5' where PID in (3,4)",
     core::kDirectoryDatabase, nullptr},
    {"ChangeUsersDept", [](const core::TMySqlText& t) { return t.ChangeUsersDept("3,4", "2", "1,2"); },
     "update t_user set DepartmentID = '2', DepartmentMapping = '1,2' where PID in (3,4)",
     core::kDirectoryDatabase, nullptr},
    {"UpdateUser", [](const core::TMySqlText& t) { return t.UpdateUser(SampleUser()); },
     "update t_user set UserName = '李娜', DepartmentID = '4', DepartmentMapping = '1,2,3,4',Password = "
     "'pw1', IMPassword = 'pw1', IsAdmin = 0 where PID = 3",
     core::kDirectoryDatabase, nullptr},
    {"UpdateUserInfo", [](const core::TMySqlText& t) { return t.UpdateUserInfo(SampleUserInfo()); },
     "update t_user_info set NickName = '娜娜', Title = '测试工程师', Country = '中国',Province = '浙江省', "
     "City = '杭州市', District = '滨江区', Addr = '江南大道 100 号', TelAreaCode = '0571',Tel = '86001237', "
     "TelExt = '12', Mobile = '13800000003', FaxAreaCode = '0571', Fax = '86001238',FaxExt = '13', Email = "
     "'lina@qinghe.example', BirthDay = '1990-09-30', Memo = '备注' where PID = '3'",
     core::kDirectoryDatabase, nullptr},
    {"UpdateVcardOwner",
     [](const core::TMySqlText& t) { return t.UpdateVcardOwner("3", "lina@qinghe.local"); },
     "update t_syn_vcard_temp set owner_jid = 'lina@qinghe.local' where PID = 3", core::kDirectoryDatabase,
     nullptr},
    {"InsertUser", [](const core::TMySqlText& t) { return t.InsertUser(NewUser()); },
     "insert into t_user (AccountID, LoginName, Password, IsAdmin, DepartmentID,DepartmentMapping, UserName, "
     "JID, IMPassword, CreateDate) values ('1', 'sunli', '284713', 0, '3', '1,2,3', '孙丽', "
     "'sunli@qinghe.local', '284713', '2024-03-02 10:00:00')",
     core::kDirectoryDatabase, nullptr},
    {"InsertUserInfo", [](const core::TMySqlText& t) { return t.InsertUserInfo(NewUserInfo()); },
     "insert into t_user_info (PID, AccountID, Title, Tel, Mobile, Email, NickName) values ('100', '1', "
     "'工程师', '86001239', '13800000100', 'sunli@qinghe.example', '丽丽')",
     core::kDirectoryDatabase, nullptr},
    {"InsertVcardTemp",
     [](const core::TMySqlText& t) { return t.InsertVcardTemp("100", "sunli@qinghe.local"); },
     "insert into t_syn_vcard_temp (PID, owner_jid) values ('100', 'sunli@qinghe.local')",
     core::kDirectoryDatabase, nullptr},
    {"SelectPidByLoginName", [](const core::TMySqlText& t) { return t.SelectPidByLoginName("1", "admin"); },
     "select PID from t_user where AccountID = '1' and LoginName = 'admin'", core::kDirectoryDatabase,
     nullptr},
    {"SelectPidByUserName", [](const core::TMySqlText& t) { return t.SelectPidByUserName("1", "张伟"); },
     "select PID from t_user where AccountID = '1' and UserName = '张伟'", core::kDirectoryDatabase, nullptr},
    {"SelectOtherPidByEmail",
     [](const core::TMySqlText& t) { return t.SelectOtherPidByEmail("1", "lina@qinghe.example", "2"); },
     "select PID from t_user_info where AccountID = '1' and Email = 'lina@qinghe.example' and PID <> '2'",
     core::kDirectoryDatabase, nullptr},
    {"SelectPidByEmail",
     [](const core::TMySqlText& t) { return t.SelectPidByEmail("1", "lina@qinghe.example"); },
     "select PID from t_user_info where AccountID = '1' and Email = 'lina@qinghe.example'",
     core::kDirectoryDatabase, nullptr},
    {"SelectUserDetail", [](const core::TMySqlText& t) { return t.SelectUserDetail("17"); },
     "SELECT a.PID, a.JID, a.AccountID, a.UserName, a.LoginName, a.Password, "
     "b.NickName,Getfulldepartment(c.AccountID,c.ID,c.Mapping) AS DepartmentPath, a.IsAdmin, "
     "a.superadmin,b.Tel, b.Fax, b.Mobile, b.Email, b.Country, b.City, b.District, b.Addr, b.Memo, "
     "b.TelAreaCode, b.TelExt, b.FaxAreaCode, b.FaxExt, b.BirthDay, b.Title, b.Province, c.ID as DeptID, "
     "c.Mapping as DeptMapping, c.Name as DeptName FROM t_user AS a LEFT JOIN t_user_info AS b ON "
     "a.AccountID = b.AccountID AND a.PID = b.PID LEFT JOIN t_enterprise_dept AS c ON a.AccountID = "
     "c.AccountID AND a.DepartmentID = c.ID WHERE a.PID = 17",
     core::kDirectoryDatabase, nullptr},
    {"SelectPidByPassword", [](const core::TMySqlText& t) { return t.SelectPidByPassword("1", "tulip482"); },
     "select PID from t_user where PID = '1' and Password = 'tulip482'", core::kDirectoryDatabase, nullptr},
    {"SelectSuperAdmin", [](const core::TMySqlText& t) { return t.SelectSuperAdmin("1"); },
     "select superadmin from t_user where PID = '1'", core::kDirectoryDatabase, nullptr},
    {"SelectDeptPath", [](const core::TMySqlText& t) { return t.SelectDeptPath("1", "4", "1,2,3,4"); },
     "select Getfulldepartment('1' , '4', '1,2,3,4') as DeptPath", core::kDirectoryDatabase, nullptr},
    {"SelectDomain", [](const core::TMySqlText& t) { return t.SelectDomain("1"); },
     "select Domain from t_enterprise where AccountID = 1", core::kDirectoryDatabase, nullptr},
    {"SelectAccountByLoginName",
     [](const core::TMySqlText& t) { return t.SelectAccountByLoginName("admin"); },
     "select AccountID, PID from t_user where LoginName = 'admin' limit 1", core::kDirectoryDatabase,
     nullptr},
    {"SelectActiveUsers", [](const core::TMySqlText& t) { return t.SelectActiveUsers("1"); },
     "select a.PID, a.JID, a.UserName, c.Name as DeptName from t_user a left join t_enterprise_dept c ON "
     "a.DepartmentID = c.ID where 1 = 1 and a.IsDelete = 0 and a.AccountID = '1'",
     core::kDirectoryDatabase, nullptr},
    {"SelectProvinces", [](const core::TMySqlText& t) { return t.SelectProvinces(); },
     "select * from t_province", core::kDirectoryDatabase, nullptr},
    {"SelectCities", [](const core::TMySqlText& t) { return t.SelectCities(); }, "select * from t_city",
     core::kDirectoryDatabase, nullptr},
    {"SelectAreas", [](const core::TMySqlText& t) { return t.SelectAreas(); }, "select * from t_area",
     core::kDirectoryDatabase, nullptr},
    {"SelectIndustries", [](const core::TMySqlText& t) { return t.SelectIndustries(); },
     "select * from t_industry", core::kDirectoryDatabase, nullptr},
    {"SelectSubIndustries", [](const core::TMySqlText& t) { return t.SelectSubIndustries(); },
     "select * from t_subindustry", core::kDirectoryDatabase, nullptr},
    {"SelectUserExport", [](const core::TMySqlText& t) { return t.SelectUserExport("1", "1,2"); },
     "select a.UserName, ifnull(b.NickName, '') as NickName, a.LoginName, c.name as DeptName, "
     "ifnull(b.Title, '') as Title, ifnull(b.Tel, '') as Tel, ifnull(b.Fax, '') as Fax, ifnull(b.Mobile, '') "
     "as Mobile, ifnull(b.Email, '') as Email, ifnull(b.BirthDay, '') as BirthDay,ifnull(concat(b.Province, "
     "'-', b.City, '-', b.District), '') as Province, ifnull(b.Addr, '') as Addr, (case when a.IsAdmin = 1 "
     "then '是' else '否' end) as IsAdmin, ifnull(b.Memo, '') as Memo from t_user a left join t_user_info b "
     "on a.PID = b.PID LEFT JOIN t_enterprise_dept AS c ON a.DepartmentID = c.ID where 1=1 and a.IsDelete = "
     "0 and a.AccountID = '1' and a.DepartmentMapping like '1,2%' ",
     core::kDirectoryDatabase, nullptr},
    {"SelectEntInfo", [](const core::TMySqlText& t) { return t.SelectEntInfo("1"); },
     "select t1.AccountID, t1.AccountName, t1.AccountNameExt, t1.HomeUrl, t1.Industry, t1.SubIndustry, "
     "t1.Domain,t1.CreateDate, t2.memo, t2.Province, t2.City, t2.District, t2.Addr, t2.LawOnwer, t2.Email, "
     "t2.QQ, t2.Tel, t1.DomainBeChange from t_enterprise t1 left join t_enterprise_info t2 on t1.AccountID = "
     "t2.AccountID where t1.AccountID = '1'",
     core::kDirectoryDatabase, nullptr},
    {"UpdateEnterprise",
     [](const core::TMySqlText& t) { return t.UpdateEnterprise("1", SampleEnterprise()); },
     "update t_enterprise set AccountName = '青禾信息技术有限公司', AccountNameExt = '青禾科技', HomeUrl = "
     "'http://www.qinghe.example/', Industry = '信息技术',SubIndustry = '软件开发', CreateDate = '2015-06-01 "
     "00:00:00', OrganizeVersion = OrganizeVersion + 1 where AccountID = '1'",
     core::kDirectoryDatabase, nullptr},
    {"UpdateEnterpriseInfo",
     [](const core::TMySqlText& t) { return t.UpdateEnterpriseInfo("1", SampleEnterprise()); },
     "update t_enterprise_info set LawOnwer = '陈晓明', Tel = '0571-86001234', Province = '浙江省',city = "
     "'杭州市', District = '西湖区', Addr = '文三路 90 号 8 楼', Email = 'contact@qinghe.example', QQ = "
     "'800012345', memo = '企业即时通讯示例数据' where AccountID = '1'",
     core::kDirectoryDatabase, nullptr},
    {"UpdateEnterpriseIndustry",
     [](const core::TMySqlText& t) { return t.UpdateEnterpriseIndustry("1", SampleEnterprise()); },
     "update t_enterprise set Industry = '信息技术', SubIndustry = '软件开发', CreateDate = '2015-06-01 "
     "00:00:00', OrganizeVersion = OrganizeVersion + 1 where AccountID = '1'",
     core::kDirectoryDatabase, nullptr},
    {"SelectChildDepts", [](const core::TMySqlText& t) { return t.SelectChildDepts("1", "1,2"); },
     "select ID from t_enterprise_dept where AccountID = '1' and Mapping Like '1,2,%'",
     core::kDirectoryDatabase, nullptr},
    {"SelectOnlineUsers", [](const core::TMySqlText& t) { return t.SelectOnlineUsers("1"); },
     "SELECT a.PID, a.AccountID, a.UserName, b.title, "
     "a.logindate,Getfulldepartment(c.AccountID,c.ID,c.Mapping) AS DepartmentPath, '在线' as UserStatus FROM "
     "t_user AS a LEFT JOIN t_user_info AS b ON a.AccountID = b.AccountID AND a.PID = b.PID LEFT JOIN "
     "t_enterprise_dept AS c ON a.AccountID = c.AccountID AND a.DepartmentID = c.ID WHERE (a.AccountID = "
     "'1')and(a.IsDelete = 0)and(a.jid in (select jid from t_user_online where status = 1))",
     core::kDirectoryDatabase, nullptr},
    {"CountUsers", [](const core::TMySqlText& t) { return t.CountUsers("1"); },
     "select Count(1) from t_user where AccountID = '1' and IsDelete = 0", core::kDirectoryDatabase, nullptr},
    {"SelectRooms", [](const core::TMySqlText& t) { return t.SelectRooms("qinghe.local", "研发"); },
     "SELECT t.id, RoomID, roomname, OWNER, FROM_UNIXTIME(add_time) AS aTime,FROM_UNIXTIME(Last_time) AS "
     "lTime,a.`UserName` FROM  `nimbradb`.t_conference_info t LEFT JOIN `zorb5`.t_user a ON "
     "t.`owner`=a.`JID` WHERE RoomID LIKE '%qinghe.local' AND persistant <> 2 and(roomname like '%研发%' or "
     "owner like '%研发%@qinghe.local')",
     core::kIMDatabase, nullptr},
    {"SelectUsersByJid",
     [](const core::TMySqlText& t) {
         // The JIDs arrive already quoted and comma-separated. As a clean list they are copied
         // into in(...) unchanged.
         return t.SelectUsersByJid("1", "'zhangwei@qinghe.local','lina@qinghe.local'");
     },
     "select PID, UserName, JID from t_user where AccountID = '1' and IsDelete = 0 and Lower(JID) "
     "in('zhangwei@qinghe.local','lina@qinghe.local')",
     core::kDirectoryDatabase, nullptr},
    {"SelectRoomRoles",
     [](const core::TMySqlText& t) { return t.SelectRoomRoles("dev@conference.qinghe.local"); },
     "select roomid, userid, role from t_conference_roles where roomid like 'dev@conference.qinghe.local'",
     core::kIMDatabase, nullptr},
    {"SelectRoom", [](const core::TMySqlText& t) { return t.SelectRoom("dev@conference.qinghe.local"); },
     "select RoomID from t_conference_info where RoomID = 'dev@conference.qinghe.local'", core::kIMDatabase,
     nullptr},
    {"SelectFileArkConfig", [](const core::TMySqlText& t) { return t.SelectFileArkConfig("1"); },
     "select * from t_fa_filearkconfigtable where AccountID = '1'", core::kDirectoryDatabase, nullptr},
    {"InsertFileArkConfig", [](const core::TMySqlText& t) { return t.InsertFileArkConfig(SampleFileArk()); },
     "insert into t_fa_filearkconfigtable(AccountID, Domain, TotalFileArkSize,DomainFileArkSize, "
     "PersonFileArkSize, EachPersonFileArkSize, UsedPersonFileArkSize,ConferenceFileArkSize, "
     "EachConferenceFileArkSize, UsedConferenceFileArkSize)values('2', 'other.local', 10240, 1024, 5120, 50, "
     "0, 2048, 100, 0)",
     core::kDirectoryDatabase, nullptr},
    {"CountUserFileArks", [](const core::TMySqlText& t) { return t.CountUserFileArks("1"); },
     "SELECT COUNT(OwnerID) FROM t_fa_filearkinfotable WHERE OwnerID IN(SELECT JID FROM t_user WHERE "
     "AccountID = '1')",
     core::kDirectoryDatabase, nullptr},
    {"CountRoomFileArks", [](const core::TMySqlText& t) { return t.CountRoomFileArks("1", "qinghe.local"); },
     "SELECT COUNT(OwnerID) FROM t_fa_filearkinfotable WHERE OwnerID like '%@conference.qinghe.local'",
     core::kDirectoryDatabase, nullptr},
    {"SelectUserFileArksOver", [](const core::TMySqlText& t) { return t.SelectUserFileArksOver("1", 30); },
     "SELECT OwnerID, UsedSize/1024 AS UsedSize FROM t_fa_filearkinfotable WHERE Usedsize > 30 * 1024 AND "
     "OwnerID IN(SELECT JID\tFROM t_user\tWHERE AccountID = '1')",
     core::kDirectoryDatabase, nullptr},
    {"SelectRoomFileArksOver",
     [](const core::TMySqlText& t) { return t.SelectRoomFileArksOver("qinghe.local", 30); },
     "SELECT OwnerID, UsedSize/1024 AS UsedSize FROM t_fa_filearkinfotable WHERE Usedsize > 30 * 1024 AND "
     "OwnerID like '%@conference.qinghe.local'",
     core::kDirectoryDatabase, nullptr},
    {"SetUserFileArkSize", [](const core::TMySqlText& t) { return t.SetUserFileArkSize("1", 60); },
     "UPDATE t_fa_filearkinfotable SET Totalsize= 60 * 1024 WHERE OwnerID IN(SELECT JID FROM t_user WHERE "
     "AccountID = '1')",
     core::kDirectoryDatabase, nullptr},
    {"UpdateFileArkQuota",
     [](const core::TMySqlText& t) { return t.UpdateFileArkQuota("1", 50, 10, 100, 3); },
     "UPDATE t_fa_filearkconfigtable set UsedPersonFileArkSize = 10 * 50 * 1024,EachPersonFileArkSize = 50 * "
     "1024, UsedConferenceFileArkSize = 3 * 100 * 1024,EachConferenceFileArkSize = 100 * 1024 WHERE "
     "AccountID = '1'",
     core::kDirectoryDatabase, nullptr},
    {"SetRoomFileArkSize",
     [](const core::TMySqlText& t) { return t.SetRoomFileArkSize("qinghe.local", 120); },
     "UPDATE t_fa_filearkinfotable SET Totalsize = 120 * 1024 WHERE OwnerID like '%@conference.qinghe.local'",
     core::kDirectoryDatabase, nullptr},
    {"SelectUserFileArkSize", [](const core::TMySqlText& t) { return t.SelectUserFileArkSize("2"); },
     "SELECT a.Totalsize\tFROM t_fa_filearkinfotable AS a\tINNER JOIN t_user AS b ON a.OwnerID = "
     "b.JID\tWHERE b.PID= '2'\tLIMIT 1",
     core::kDirectoryDatabase, nullptr},
    {"SelectUserProduct", [](const core::TMySqlText& t) { return t.SelectUserProduct("2", "1"); },
     "SELECT b.ProductID FROM t_user_assoc_channels a LEFT JOIN t_supplier_channels b ON a.ChannelID = b.ID  "
     "LEFT JOIN t_product p ON  p.ProductID = b.ProductID  WHERE a.PID = '2' AND 1 = 1 and a.OrderTypeID = "
     "'1' ",
     core::kDirectoryDatabase, nullptr},
    {"CountFileArkOfOwner",
     [](const core::TMySqlText& t) { return t.CountFileArkOfOwner("lina@qinghe.local"); },
     "select count(1) from t_fa_filearkinfotable where OwnerID = 'lina@qinghe.local'",
     core::kDirectoryDatabase, nullptr},
    {"SelectFreeFileArk", [](const core::TMySqlText& t) { return t.SelectFreeFileArk(); },
     "SELECT ID FROM t_fa_filearkinfotable\tWHERE OwnerID IS NULL AND `status`=0\tLIMIT 1",
     core::kDirectoryDatabase, nullptr},
    {"AddUsedPersonFileArk", [](const core::TMySqlText& t) { return t.AddUsedPersonFileArk("1"); },
     "UPDATE t_fa_filearkconfigtable\tSET UsedPersonFileArkSize = UsedPersonFileArkSize + "
     "EachPersonFileArkSize WHERE AccountID = '1'",
     core::kDirectoryDatabase, nullptr},
    {"AssignFileArk",
     [](const core::TMySqlText& t) { return t.AssignFileArk("5", "wangfang@qinghe.local", 51200); },
     "UPDATE t_fa_filearkinfotable\tSET OwnerID = 'wangfang@qinghe.local', CreaterId = "
     "'wangfang@qinghe.local',Createdate = DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s'), Totalsize = 51200 WHERE "
     "ID = '5'",
     core::kDirectoryDatabase, nullptr},
    {"SubUsedPersonFileArk", [](const core::TMySqlText& t) { return t.SubUsedPersonFileArk("1"); },
     "UPDATE t_fa_filearkconfigtable\tSET UsedPersonFileArkSize = UsedPersonFileArkSize - "
     "EachPersonFileArkSize WHERE AccountID = '1'",
     core::kDirectoryDatabase, nullptr},
    {"ReleaseFileArk", [](const core::TMySqlText& t) { return t.ReleaseFileArk("lina@qinghe.local"); },
     "UPDATE t_fa_filearkinfotable SET OwnerID = NULL, CreaterID = NULL, TotalSize=0, `status`=1 WHERE "
     "OwnerID = 'lina@qinghe.local'",
     core::kDirectoryDatabase, nullptr},
    {"SelectFileArkOrderType", [](const core::TMySqlText& t) { return t.SelectFileArkOrderType(); },
     "select ID from t_product_ordertype where Lower(TypeName) = 'fileark'", core::kDirectoryDatabase,
     nullptr},
    {"SelectSupplierChannel", [](const core::TMySqlText& t) { return t.SelectSupplierChannel("1", "1"); },
     "select ID from t_supplier_channels where AccountID = '1' and OrderType = '1'", core::kDirectoryDatabase,
     nullptr},
    {"InsertUserChannel", [](const core::TMySqlText& t) { return t.InsertUserChannel("1", "4", "1", "1"); },
     "INSERT INTO t_user_assoc_channels(PID,AccountID,OrderTypeID,ChannelID) VALUES('4', '1', '1', '1')",
     core::kDirectoryDatabase, nullptr},
    {"DeleteUserChannel", [](const core::TMySqlText& t) { return t.DeleteUserChannel("1", "3", "1"); },
     "delete from t_user_assoc_channels where AccountID = '1' and PID = '3' and OrderTypeID = '1'",
     core::kDirectoryDatabase, nullptr},
    {"ChangeDomain", [](const core::TMySqlText& t) { return t.ChangeDomain("1", "qinghe.cn"); },
     "update t_enterprise set Domain = 'qinghe.cn',  DomainBeChange = 1 where AccountID = '1'",
     core::kDirectoryDatabase, nullptr},
    {"ChangeFileArkDomain", [](const core::TMySqlText& t) { return t.ChangeFileArkDomain("1", "qinghe.cn"); },
     "update t_fa_filearkconfigtable set Domain = 'qinghe.cn' where AccountID = '1'",
     core::kDirectoryDatabase, nullptr},
    {"ChangeEnterpriseCopyDomain",
     [](const core::TMySqlText& t) { return t.ChangeEnterpriseCopyDomain("1", "qinghe.cn"); },
     "update t_enterprise_copy set Domain = 'qinghe.cn' where AccountID = '1'", core::kDirectoryDatabase,
     nullptr},
    {"ChangeVcardDomain",
     [](const core::TMySqlText& t) { return t.ChangeVcardDomain("qinghe.local", "qinghe.cn"); },
     "update t_syn_vcard_temp set owner_jid = CONCAT(SUBSTRING_INDEX(owner_jid, \"@\", 1), '@' , "
     "'qinghe.cn') where SUBSTRING_INDEX(owner_jid, \"@\", -1) = 'qinghe.local'",
     core::kDirectoryDatabase, nullptr},
    {"ChangeUserJidDomain",
     [](const core::TMySqlText& t) { return t.ChangeUserJidDomain("qinghe.local", "qinghe.cn"); },
     "update t_user set JID = CONCAT(SUBSTRING_INDEX(JID, \"@\", 1), '@' , 'qinghe.cn') where "
     "SUBSTRING_INDEX(JID, \"@\", -1) = 'qinghe.local'",
     core::kDirectoryDatabase, nullptr},
    {"ChangeOnlineJidDomain",
     [](const core::TMySqlText& t) { return t.ChangeOnlineJidDomain("qinghe.local", "qinghe.cn"); },
     "update t_user_online set JID = CONCAT(SUBSTRING_INDEX(JID, \"@\", 1), '@' , 'qinghe.cn') where "
     "SUBSTRING_INDEX(JID, \"@\", -1) = 'qinghe.local'",
     core::kDirectoryDatabase, nullptr},
    {"ChangeFileArkOwner",
     [](const core::TMySqlText& t) { return t.ChangeFileArkOwner("lina@qinghe.local", "lina@qinghe.cn"); },
     "update t_fa_filearkinfotable set OwnerID = 'lina@qinghe.cn', CreaterId = 'lina@qinghe.cn' where "
     "OwnerID = 'lina@qinghe.local'",
     core::kDirectoryDatabase, nullptr},
    {"ChangePrivateDomain",
     [](const core::TMySqlText& t) { return t.ChangePrivateDomain("qinghe.local", "qinghe.cn"); },
     "update t_syn_private set owner_jid = CONCAT(SUBSTRING_INDEX(owner_jid, \"@\", 1), '@' , 'qinghe.cn') "
     "where SUBSTRING_INDEX(owner_jid, \"@\", -1) = 'qinghe.local'",
     core::kDirectoryDatabase, nullptr},
    {"PingDirectory", [](const core::TMySqlText& t) { return t.PingDirectory(); },
     "select AccountID from t_enterprise LIMIT 1", core::kDirectoryDatabase, nullptr},
    {"PingIMDatabase", [](const core::TMySqlText& t) { return t.PingIMDatabase(); },
     "select id from t_conference_rooms limit 1", core::kIMDatabase, nullptr},
    {"SelectOrgGuide", [](const core::TMySqlText& t) { return t.SelectOrgGuide(); },
     "select * from t_guidemodule where GuideModuleName = 'OrgMgr'", core::kDirectoryDatabase, nullptr},
    {"InsertOrgGuide", [](const core::TMySqlText& t) { return t.InsertOrgGuide(1); },
     "insert into t_guidemodule set GuideModuleName = 'OrgMgr', GuideIndex = 1", core::kDirectoryDatabase,
     "delete from t_guidemodule where GuideModuleName = 'OrgMgr'"},
    {"UpdateOrgGuide", [](const core::TMySqlText& t) { return t.UpdateOrgGuide(1); },
     "update t_guidemodule set GuideIndex = 1 where GuideModuleName = 'OrgMgr'", core::kDirectoryDatabase,
     nullptr},
    {"ChangeRoomDomain",
     [](const core::TMySqlText& t) { return t.ChangeRoomDomain("qinghe.local", "qinghe.cn"); },
     "update t_conference_info set roomid = CONCAT(SUBSTRING_INDEX(roomid, \"@\", 1), '@' , "
     "'conference.qinghe.cn'), owner = CONCAT(SUBSTRING_INDEX(owner, \"@\", 1), '@' , 'qinghe.cn') where "
     "SUBSTRING_INDEX(roomid, \"@\", -1) = 'conference.qinghe.local'",
     core::kIMDatabase, nullptr},
    {"ChangeRoomRoleDomain",
     [](const core::TMySqlText& t) { return t.ChangeRoomRoleDomain("qinghe.local", "qinghe.cn"); },
     "update t_conference_roles set roomid = CONCAT(SUBSTRING_INDEX(roomid, \"@\", 1), '@' , "
     "'conference.qinghe.cn'), userid = CONCAT(SUBSTRING_INDEX(userid, \"@\", 1), '@' , 'qinghe.cn') where "
     "SUBSTRING_INDEX(roomid, \"@\", -1) = 'conference.qinghe.local'",
     core::kIMDatabase, nullptr},
    {"ChangeRoomArea",
     [](const core::TMySqlText& t) { return t.ChangeRoomArea("qinghe.local", "qinghe.cn"); },
     "update t_conference_rooms set ent_area = 'qinghe.cn' where ent_area = 'qinghe.local'",
     core::kIMDatabase, nullptr},
    {"SelectEntName", [](const core::TMySqlText& t) { return t.SelectEntName("青禾信息技术有限公司", "1"); },
     "select AccountName from t_enterprise where AccountID = '1' and AccountName = '青禾信息技术有限公司'",
     core::kDirectoryDatabase, nullptr},
    {"RenameEnterprise", [](const core::TMySqlText& t) { return t.RenameEnterprise("青禾科技集团", "1"); },
     "UPDATE t_enterprise set OrganizeVersion = OrganizeVersion + 1,  AccountName = '青禾科技集团' where "
     "AccountID = '1'",
     core::kDirectoryDatabase, nullptr},
    {"DeleteRoom", [](const core::TMySqlText& t) { return t.DeleteRoom("market@conference.qinghe.local"); },
     "delete from t_conference_info where roomid = 'market@conference.qinghe.local'", core::kIMDatabase,
     nullptr},
    {"DeleteRoomRoles",
     [](const core::TMySqlText& t) { return t.DeleteRoomRoles("market@conference.qinghe.local"); },
     "delete from t_conference_roles where roomid = 'market@conference.qinghe.local'", core::kIMDatabase,
     nullptr},
    {"SelectRoomOwner",
     [](const core::TMySqlText& t) { return t.SelectRoomOwner("market@conference.qinghe.local"); },
     "select owner from t_conference_info where roomid = 'market@conference.qinghe.local'", core::kIMDatabase,
     nullptr},
    {"SetRoomOwner",
     [](const core::TMySqlText&
            t) { return t.SetRoomOwner("market@conference.qinghe.local", "admin@qinghe.local"); },
     "update t_conference_info set owner = 'admin@qinghe.local' where roomid = "
     "'market@conference.qinghe.local'",
     core::kIMDatabase, nullptr},
    {"DeleteRoomRole",
     [](const core::TMySqlText&
            t) { return t.DeleteRoomRole("market@conference.qinghe.local", "admin@qinghe.local"); },
     "delete from t_conference_roles where roomid = 'market@conference.qinghe.local' and userid = "
     "'admin@qinghe.local'",
     core::kIMDatabase, nullptr},
    {"InsertRoomRole",
     [](const core::TMySqlText&
            t) { return t.InsertRoomRole("market@conference.qinghe.local", "lina@qinghe.local"); },
     "insert into t_conference_roles (roomid, userid, role) values ('market@conference.qinghe.local', "
     "'lina@qinghe.local', '1')",
     core::kIMDatabase, nullptr},
    {"UpdateEntNames",
     [](const core::TMySqlText& t) { return t.UpdateEntNames("1", "青禾信息技术有限公司", "青禾科技"); },
     "UPDATE t_enterprise SET AccountName = '青禾信息技术有限公司', AccountNameExt = '青禾科技' WHERE "
     "AccountID = '1'",
     core::kDirectoryDatabase, nullptr},
    {"CheckPassword", [](const core::TMySqlText& t) { return t.CheckPassword("1", "tulip482"); },
     "select PID from t_user where PID = '1' and Password = 'tulip482'", core::kDirectoryDatabase, nullptr},
    {"SetUserPassword", [](const core::TMySqlText& t) { return t.SetUserPassword("3", "n3w-pass"); },
     "UPDATE t_user\tSET Password = 'n3w-pass', IMPassword = 'n3w-pass' where PID = '3'",
     core::kDirectoryDatabase, nullptr},
    {"SelectSmsParam1", [](const core::TMySqlText& t) { return t.SelectSmsParam1(); },
     "select paramvalue from t_smsparam where paramkey = 'Param1'", core::kSmsDatabase, nullptr},
    {"SelectSmsParam", [](const core::TMySqlText& t) { return t.SelectSmsParam("username"); },
     "select paramvalue from t_smsparam where paramkey = 'username'", core::kSmsDatabase, nullptr},
    {"UpdateSmsParam", [](const core::TMySqlText& t) { return t.UpdateSmsParam("username", "qinghe"); },
     "update t_smsparam set Paramvalue = 'qinghe' where paramkey = 'username'", core::kSmsDatabase, nullptr},
    {"SelectPwdType", [](const core::TMySqlText& t) { return t.SelectPwdType(); },
     "select * from t_guidemodule where GuideModuleName = 'PwdType'", core::kDirectoryDatabase, nullptr},
    {"ResetPasswords", [](const core::TMySqlText& t) { return t.ResetPasswords(); },
     "update t_user set password = (case when loginname = 'admin' then 'tulip482' else '284713' "
     "end),IMPassword = (case when loginname = 'admin' then 'tulip482' else '284713' end)",
     core::kDirectoryDatabase, nullptr},
    {"EncryptPasswords", [](const core::TMySqlText& t) { return t.EncryptPasswords(); },
     "update t_user set password = md5(password),IMPassword = md5(IMPassword)", core::kDirectoryDatabase,
     nullptr},
    {"InsertPwdType", [](const core::TMySqlText& t) { return t.InsertPwdType(); },
     "insert into t_guidemodule set GuideModuleName = 'PwdType', GuideIndex = 1", core::kDirectoryDatabase,
     nullptr},
    {"SetPwdType", [](const core::TMySqlText& t) { return t.SetPwdType(); },
     "update t_guidemodule set GuideIndex = 1 where GuideModuleName = 'PwdType'", core::kDirectoryDatabase,
     nullptr},
    {"DeletePwdType", [](const core::TMySqlText& t) { return t.DeletePwdType(); },
     "delete from t_guidemodule where GuideModuleName = 'PwdType'", core::kDirectoryDatabase, nullptr},
};

// Builds each entry's statement offline and compares its text character for character. The names
// go into a set, so a duplicated operation name would bring the count below 108.
TEST(TMySqlTextTest, EveryOperationBuildsItsStatementText) {
    testsupport::SampleInstall install; // ResetPasswords reads the default passwords from IMConfigMgr.ini
    core::TMySqlText text;
    std::set<std::string> names;
    for (const auto& c : kCases) {
        EXPECT_EQ(c.build(text), c.expected) << c.operation;
        names.insert(c.operation);
    }
    EXPECT_EQ(names.size(), 108u) << "every operation of the catalogue appears once";
}

// No extra setup. Each case connects for itself, since the catalogue spans the directory, IM and
// SMS databases.
class CatalogueOnServerTest : public DbFixture {};

// Chooses between Query and ExecSql by the first six characters and matches only an all-lower or
// all-upper select. A mixed-case Select, or a text shorter than six characters, is treated as a
// change.
bool ReturnsRows(const std::string& sql) {
    return sql.compare(0, 6, "select") == 0 || sql.compare(0, 6, "SELECT") == 0;
}

// Runs each statement once on the server and requires it to succeed. The log must stay empty,
// because each failing statement would add a line to KVDebug.log.
TEST_F(CatalogueOnServerTest, EveryStatementRunsOnItsDatabase) {
    core::TMySqlText text;
    for (const auto& c : kCases) {
        // c.database is a C string, so it is wrapped in std::string to compare the names by
        // content rather than by pointer. Any name other than the directory or IM one goes to the
        // SMS factory.
        core::TMySqlDBFac& fac = std::string(c.database) == core::kDirectoryDatabase ? db->Directory()
                                 : std::string(c.database) == core::kIMDatabase      ? db->IM()
                                                                                     : db->Sms();
        // Connect is called for every case because consecutive cases may target different
        // databases. The transaction then starts on db->Connection().
        ASSERT_TRUE(fac.Connect()) << c.operation;
        ASSERT_TRUE(db->Connection().StartTransaction()) << c.operation;
        // The prepare statement runs inside the same transaction, so it is undone together with
        // the case. For InsertOrgGuide it first removes the sample's OrgMgr row, which
        // SelectOrgGuide shows to exist.
        if (c.prepare) {
            EXPECT_TRUE(fac.Exec().ExecSql(c.prepare)) << c.operation;
        }
        // The text is rebuilt from the entry, so the server runs exactly the text that the offline
        // test compared.
        std::string sql = c.build(text);
        bool ok = ReturnsRows(sql) ? fac.Exec().Query(sql) : fac.Exec().ExecSql(sql);
        // On failure, the query's LastError is added to the message to show the server's reason.
        EXPECT_TRUE(ok) << c.operation << ": " << db->Module().UniQuery_MySql.LastError();
        // Rolling back after each case keeps every later case on the sample data. For example,
        // DeleteUsers("4,5") does not remove user 4 before MoveUsers and ChangeUsersDept touch it.
        EXPECT_TRUE(db->Connection().Rollback()) << c.operation;
    }
    EXPECT_EQ(Log(), "") << "no statement failed";
}

// Inside the transaction all six sample PIDs are deleted and CountUsers reads 0. After Rollback
// the count returns to 5, because one of those users is marked deleted and is never counted.
TEST_F(CatalogueOnServerTest, RolledBackChangesLeaveTheSampleData) {
    core::TMySqlText text;
    ASSERT_TRUE(db->Directory().Connect());
    ASSERT_TRUE(db->Connection().StartTransaction());
    // DeleteUsers takes the PIDs as one list text, which is written bare into in(...).
    ASSERT_TRUE(db->Directory().Exec().ExecSql(text.DeleteUsers("1,2,3,4,5,6")));
    ASSERT_TRUE(db->Directory().Exec().Query(text.CountUsers("1")));
    EXPECT_EQ(db->Entity().ReadFirstInt(), 0);
    ASSERT_TRUE(db->Connection().Rollback());
    ASSERT_TRUE(db->Directory().Exec().Query(text.CountUsers("1")));
    EXPECT_EQ(db->Entity().ReadFirstInt(), 5) << "five users of the sample are not deleted";
}

// Runs the statements stored in DBConfig: the quota ones inside a rolled-back transaction, the two
// size queries on their own databases, and SqlStr6 on the directory database.
TEST_F(CatalogueOnServerTest, TheInstallationsStatementsInDBConfigRun) {
    ASSERT_TRUE(db->Directory().Connect());
    core::TBaseSqlExecute& exec = db->Directory().Exec();
    ASSERT_TRUE(db->Connection().StartTransaction());
    // Emptying the table first makes SqlStr1 return no rows, so the row seen afterwards must come
    // from SqlStr2.
    ASSERT_TRUE(exec.ExecSql("delete from t_fa_filearkconfigtable"));
    // SqlStr1 is run through Query, and its rows are counted by CountRows, which also closes the
    // result.
    ASSERT_TRUE(exec.Query(core::ReadConfig(core::cfg::SqlStr1)));
    EXPECT_EQ(db->Entity().CountRows(), 0);
    EXPECT_TRUE(exec.ExecSql(core::ReadConfig(core::cfg::SqlStr2)));
    ASSERT_TRUE(exec.Query(core::ReadConfig(core::cfg::SqlStr1)));
    EXPECT_EQ(db->Entity().CountRows(), 1) << "the wizard's statement creates the enterprise's quotas";
    // The rollback restores the quota rows before the size queries run.
    ASSERT_TRUE(db->Connection().Rollback());

    ASSERT_TRUE(exec.Query(core::ReadConfig(core::cfg::SqlStr3)));
    // ReadValue gives an empty text unless the query returns exactly one row. std::stoll then
    // throws, which also fails the test.
    EXPECT_GT(std::stoll(db->Entity().ReadValue(0)), 0) << "size of zorb5 in bytes";
    // SqlStr4 runs on the IM database, so that factory connects first, and the directory factory
    // reconnects before SqlStr6. exec still refers to the directory factory's executor.
    ASSERT_TRUE(db->IM().Connect());
    ASSERT_TRUE(db->IM().Exec().Query(core::ReadConfig(core::cfg::SqlStr4)));
    EXPECT_GT(std::stoll(db->Entity().ReadValue(0)), 0) << "size of nimbradb in bytes";
    ASSERT_TRUE(db->Directory().Connect());
    EXPECT_TRUE(exec.ExecSql(core::ReadConfig(core::cfg::SqlStr6)));
    EXPECT_EQ(Log(), "");
}

// An empty PID is quoted, so the comparison keeps a right-hand side. Any other PID, 17 here, is
// written bare.
TEST(TMySqlTextEdgeTest, SelectUserDetailQuotesOnlyAnEmptyPid) {
    core::TMySqlText text;
    std::string empty = text.SelectUserDetail("");
    EXPECT_TRUE(empty.ends_with("WHERE a.PID = ''"));
    EXPECT_TRUE(text.SelectUserDetail("17").ends_with("WHERE a.PID = 17"));
}

// UpdateEnterprise escapes a quote with a backslash (style E), while SelectPidByLoginName doubles
// it (style Q), so the same value gives two texts.
TEST(TMySqlTextEdgeTest, QuotingStylesOfTheEnterpriseAndTheLoginStatements) {
    core::TMySqlText text;
    core::TEntInfo e;
    e.AccountName = "it's";
    std::string update = text.UpdateEnterprise("1", e);
    // The prefix check stops at the comma after AccountName, so the other fields may stay empty.
    EXPECT_TRUE(update.starts_with("update t_enterprise set AccountName = 'it\\'s',")) << update;
    EXPECT_EQ(text.SelectPidByLoginName("1", "it's"),
              "select PID from t_user where AccountID = '1' and LoginName = 'it''s'");
}

// Without a keyword the statement ends after the persistant test, with a trailing space. With a
// keyword, it goes into both the room name pattern and the owner pattern, and the owner pattern is
// followed by @ and the domain.
TEST(TMySqlTextEdgeTest, SelectRoomsAppendsTheKeywordClauseOnlyForAKeyword) {
    core::TMySqlText text;
    std::string plain = text.SelectRooms("d", "");
    EXPECT_TRUE(plain.ends_with("WHERE RoomID LIKE '%d' AND persistant <> 2 "));
    EXPECT_TRUE(text.SelectRooms("d", "k").ends_with(
        "AND persistant <> 2 and(roomname like '%k%' or owner like '%k%@d')"));
}

// An empty JID list drops the in(...) clause, so the statement selects every undeleted user of the
// account rather than none.
TEST(TMySqlTextEdgeTest, SelectUsersByJidWithoutJidsHasNoListClause) {
    core::TMySqlText text;
    EXPECT_EQ(text.SelectUsersByJid("1", ""),
              "select PID, UserName, JID from t_user where AccountID = '1' and IsDelete = 0");
}

// The role is the fixed quoted text '1', not a parameter.
TEST(TMySqlTextEdgeTest, InsertRoomRoleAlwaysWritesRoleOne) {
    core::TMySqlText text;
    EXPECT_TRUE(
        text.InsertRoomRole("r@conference.d", "u@d").ends_with("values ('r@conference.d', 'u@d', '1')"));
}

// The statement leaves the multiplication to the server. With arguments 50, 10, 100 and 3, the
// used person size is written as 10 * 50 * 1024, the each-person size as 50 * 1024, and the room
// sizes likewise with 3 and 100.
TEST(TMySqlTextEdgeTest, UpdateFileArkQuotaMultipliesCountsAndSizes) {
    core::TMySqlText text;
    EXPECT_EQ(
        text.UpdateFileArkQuota("A", 50, 10, 100, 3),
        "UPDATE t_fa_filearkconfigtable set UsedPersonFileArkSize = 10 * 50 * 1024,EachPersonFileArkSize "
        "= 50 * 1024, UsedConferenceFileArkSize = 3 * 100 * 1024,EachConferenceFileArkSize = 100 * 1024 "
        "WHERE AccountID = 'A'");
}

// The mapping's own _ and % reach the LIKE pattern unescaped and are followed by ,%, so "1_%"
// becomes the pattern 1_%,%.
TEST(TMySqlTextEdgeTest, LikePatternsKeepTheValuesOwnWildcards) {
    core::TMySqlText text;
    EXPECT_TRUE(text.SelectChildDepts("1", "1_%").ends_with("Mapping Like '1_%,%'"));
}

} // namespace
