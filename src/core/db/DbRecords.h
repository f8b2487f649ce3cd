#pragma once
// The records that the result readers fill and the catalogue's statements take.

#include <cstdint>
#include <string>

namespace core {

// One user with profile (filled by TEntity::ReadUser).
struct TEditUser {
    std::string PID, JID, AccountID, UserName, LoginName, Password, NickName, BirthDay, DepartmentPath,
        DeptID, DeptMapping, DeptName;
    int32_t IsAdmin = 0;
    int32_t superadmin = 0;
    std::string Title, Tel, TelAreaCode, TelExt, Fax, FaxAreaCode, FaxExt, Mobile, Email, Country, City,
        District, Province, Addr, Memo;
};

// The enterprise record (filled by TEntity::ReadEntInfo). CreateDate counts days since 1899-12-30.
struct TEntInfo {
    std::string AccountName, AccountNameExt, Domain, HomeUrl, Industry, SubIndustry, Province, City, District,
        Addr;
    double CreateDate = 0;
    std::string Memo;
    std::string LawOnwer; // the contact person
    std::string Tel, Email, QQ;
    int32_t DomainBeChange = 0;
};

// A picked user.
struct TTranUserRcd {
    std::string PID, UserName, JID;
};

// A user row as UpdateUser and InsertUser write it.
struct TUserRcd {
    std::string PID, AccountID, LoginName, Password;
    int32_t IsAdmin = 0;
    std::string DepartmentID, DepartmentMapping, UserName, JID, IMPassword, CreateDate;
};

// A user profile row as UpdateUserInfo and InsertUserInfo write it.
struct TUserInfoRcd {
    std::string PID, AccountID, NickName, Title, Country, Province, City, District, Addr, TelAreaCode, Tel,
        TelExt, Mobile, FaxAreaCode, Fax, FaxExt, Email, BirthDay, Memo;
};

// An enterprise's file-cabinet quotas (sizes as InsertFileArkConfig writes them).
struct TFileArkRcd {
    std::string AccountID, Domain;
    int64_t TotalFileArkSize = 0, DomainFileArkSize = 0, PersonFileArkSize = 0, EachPersonFileArkSize = 0,
            UsedPersonFileArkSize = 0, ConferenceFileArkSize = 0, EachConferenceFileArkSize = 0,
            UsedConferenceFileArkSize = 0;
};

// PID and AccountID of one user (TEntity::ReadPidAndAccount).
struct TPidAndAccount {
    std::string PID, AccountID;
};

} // namespace core
