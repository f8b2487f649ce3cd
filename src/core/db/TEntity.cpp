/*
 * Turns the result left open on the shared query into plain values and records. Each reader gives
 * an empty or zero result when no result is open. Otherwise it takes what it needs from row 0, or
 * from every row, and then closes the query so the next Query starts fresh. IsEmpty is the one
 * reader that leaves the result open. IntOfText converts numeric text fields and uses a fallback
 * when they are not numbers.
 */
#include "core/db/TEntity.h"

#include "core/db/DateTimeValue.h"
#include "core/util/TextUtil.h"

#include <charconv>

namespace core {

int IntOfText(const std::string& text, int fallback) {
    std::string_view t = TrimBlanks(text);
    // std::from_chars accepts a '-' but not a '+', so one '+' is dropped first. " +7 " gives 7,
    // while "++7" still fails and gives the fallback.
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // end must reach the last character, so "12abc" gives the fallback rather than 12. A value
    // beyond int sets ec to result_out_of_range, which also gives the fallback.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        return fallback;
    return value;
}

bool TEntity::IsEmpty() {
    if (!query_.Active())
        return false;
    return query_.RecordCount() == 0;
}

std::string TEntity::ReadValue(int index) {
    if (!query_.Active())
        return {};
    std::string value;
    // Two or more rows give "" just like zero rows, and the query is closed in both cases.
    if (query_.RecordCount() == 1)
        value = query_.Text(0, index);
    query_.Close();
    return value;
}

TEditUser TEntity::ReadUser() {
    TEditUser u;
    // Extra rows are ignored; only row 0 is read.
    if (!query_.Active() || query_.RecordCount() == 0)
        return u;
    auto f = [this](const char* name) { return query_.Text(0, name); };
    u.PID = f("PID");
    u.JID = f("JID");
    u.AccountID = f("AccountID");
    u.UserName = f("UserName");
    u.LoginName = f("LoginName");
    u.Password = f("Password");
    u.NickName = f("NickName");
    u.DepartmentPath = f("DepartmentPath");
    // A NULL or non-numeric flag reads as 0 through IntOfText's default fallback.
    u.IsAdmin = IntOfText(f("IsAdmin"));
    u.superadmin = IntOfText(f("superadmin"));
    u.Tel = f("Tel");
    u.TelAreaCode = f("TelAreaCode");
    u.TelExt = f("TelExt");
    u.Fax = f("Fax");
    u.FaxAreaCode = f("FaxAreaCode");
    u.FaxExt = f("FaxExt");
    u.Mobile = f("Mobile");
    u.Email = f("Email");
    u.Country = f("Country");
    u.City = f("City");
    u.District = f("District");
    u.Addr = f("Addr");
    u.Memo = f("Memo");
    u.Title = f("Title");
    u.BirthDay = f("BirthDay");
    u.DeptID = f("DeptID");
    u.DeptMapping = f("DeptMapping");
    u.Province = f("Province");
    u.DeptName = f("DeptName");
    query_.Close();
    return u;
}

TEntInfo TEntity::ReadEntInfo() {
    TEntInfo e;
    if (!query_.Active())
        return e;
    if (query_.RecordCount() == 1) {
        auto f = [this](const char* name) { return query_.Text(0, name); };
        e.AccountName = f("AccountName");
        e.AccountNameExt = f("AccountNameExt");
        e.Domain = f("Domain");
        e.HomeUrl = f("HomeUrl");
        e.Industry = f("Industry");
        e.SubIndustry = f("SubIndustry");
        e.Province = f("Province");
        e.City = f("City");
        e.District = f("District");
        e.Addr = f("Addr");
        e.LawOnwer = f("LawOnwer");
        e.Email = f("Email");
        e.QQ = f("QQ");
        e.Tel = f("Tel");
        e.DomainBeChange = IntOfText(f("DomainBeChange"));
        // Text that DateTimeFromSqlText cannot parse leaves CreateDate at 0.0.
        e.CreateDate = DateTimeFromSqlText(f("CreateDate")).value_or(0.0);
        // The lower-case name matches the t2.memo column of TMySqlText::SelectEntInfo.
        e.Memo = f("memo");
    }
    query_.Close();
    return e;
}

int TEntity::ReadFirstInt() {
    if (!query_.Active())
        return 0;
    int value = query_.RecordCount() > 0 ? IntOfText(query_.Text(0, 0)) : 0;
    query_.Close();
    return value;
}

int TEntity::CountRows() {
    if (!query_.Active())
        return 0;
    int rows = query_.RecordCount();
    query_.Close();
    return rows;
}

TPidAndAccount TEntity::ReadPidAndAccount() {
    TPidAndAccount r;
    if (!query_.Active())
        return r;
    if (query_.RecordCount() == 1) {
        r.PID = query_.Text(0, "PID");
        r.AccountID = query_.Text(0, "AccountID");
    }
    query_.Close();
    return r;
}

std::string TEntity::ReadUserIdList() {
    if (!query_.Active())
        return {};
    std::string list;
    // The column is looked up once by name, so it does not matter where userid sits in the select
    // list.
    int column = query_.FieldIndex("userid");
    for (int row = 0; row < query_.RecordCount(); ++row) {
        std::string id = query_.Text(row, column);
        if (!id.empty())
            list += id + "\r\n";
    }
    query_.Close();
    // Trimmed like the suite trims text: control characters and blanks at both ends.
    size_t b = 0, e = list.size();
    // This strips the CR LF left after the last id. With ids "a" and "b" the list "a\r\nb\r\n"
    // becomes "a\r\nb".
    while (b < e && static_cast<unsigned char>(list[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(list[e - 1]) <= ' ')
        --e;
    return list.substr(b, e - b);
}

} // namespace core
