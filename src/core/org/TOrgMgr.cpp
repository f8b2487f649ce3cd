/*
 * Holds the five organisation lookup tables in memory and answers the enterprise page's name lists
 * from them, along with a few direct directory reads and writes. LoadLookups fills each table
 * through LoadTable from its own statement, and after that the list methods read only memory. The
 * province and industry lists give every name. The child lists first find the parent row by exact
 * name, then gather the rows whose fatherId equals that parent's code. Names come back as one text
 * with CR LF after each, and ListLines splits that text back into lines.
 */
#include "core/org/TOrgMgr.h"

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/db/TEntity.h"
#include "core/org/OrgText.h"

#include <exception>

namespace core {

namespace {

constexpr size_t kLookupTextSize = 100;

// Each name gets CR LF after it, the last one included, so no rows give an empty text and one row
// "a" gives "a\r\n".
std::string NamesOf(const std::vector<const LookupRow*>& rows) {
    std::string list;
    for (const LookupRow* row : rows)
        list += row->name + "\r\n";
    return list;
}

std::string AllNames(const LookupTable& table) {
    std::string list;
    for (const LookupRow& row : table.rows)
        list += row.name + "\r\n";
    return list;
}

// The first row whose name matches exactly, case included; null when none does.
const LookupRow* FindByName(const LookupTable& table, const std::string& name) {
    for (const LookupRow& row : table.rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

// Children are matched by the parent's code, not its row id: a province with code 11 lists every
// city whose fatherId is 11, in table order.
std::string ChildNames(const LookupTable& table, int fatherId) {
    std::vector<const LookupRow*> rows;
    for (const LookupRow& row : table.rows)
        if (row.fatherId == fatherId)
            rows.push_back(&row);
    return NamesOf(rows);
}

} // namespace

// A final CR LF makes no empty last line, because the loop stops once start reaches the end. An
// empty line in the middle is kept: "a\r\n\r\nb" gives {"a", "", "b"}. A lone LF also ends a line.
std::vector<std::string> ListLines(const std::string& list) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool TOrgMgr::LoadTable(LookupTable& table, const std::string& sql, const char* idColumn,
                        const char* codeColumn, const char* nameColumn, const char* fatherColumn) {
    TMySqlDBFac& dir = root_.Directory();
    // A failed connection returns before the table is touched, so the table keeps whatever it
    // held.
    if (!dir.Connect())
        return false;
    bool queried = dir.Exec().Query(sql);
    // From here the table is closed and emptied whether or not the statement ran, so a failed
    // reload leaves no old rows behind.
    table.open = false;
    table.rows.clear();
    if (!queried)
        return false;
    // The rows are read back from the database module's query object.
    const MySqlQuery& q = root_.Db().Module().UniQuery_MySql;
    // A statement that returns no rows leaves the table closed and empty, and the load counts as
    // failed.
    if (q.RecordCount() == 0)
        return false;
    table.open = true;
    for (int row = 0; row < q.RecordCount(); ++row) {
        LookupRow r;
        r.id = IntOfText(q.Text(row, idColumn));
        r.code = IntOfText(q.Text(row, codeColumn));
        // Names longer than 100 characters are cut to 100.
        r.name = CutToCharacters(q.Text(row, nameColumn), kLookupTextSize);
        // Tables without a parent column keep fatherId 0.
        if (fatherColumn)
            r.fatherId = IntOfText(q.Text(row, fatherColumn));
        table.rows.push_back(std::move(r));
    }
    return true;
}

bool TOrgMgr::LoadLookups() {
    // Only the provinces table's flag decides whether loading runs, so once provinces are open the
    // call returns true without touching the other tables.
    if (provinces_.open)
        return true;
    TMySqlDBFac& dir = root_.Directory();
    const TMySqlText& sql = dir.Sql();
    bool all = true;
    try {
        // &= still calls every later LoadTable after one returns false, so each table is tried,
        // and the result is true only if all five got rows.
        all &= LoadTable(provinces_, sql.SelectProvinces(), "id", "provinceID", "province", nullptr);
        all &= LoadTable(cities_, sql.SelectCities(), "id", "cityID", "city", "fatherID");
        all &= LoadTable(districts_, sql.SelectAreas(), "id", "areaID", "area", "fatherID");
        all &= LoadTable(industries_, sql.SelectIndustries(), "id", "IndustryID", "Industry", nullptr);
        all &= LoadTable(subIndustries_, sql.SelectSubIndustries(), "id", "SubIndustryID", "SubIndustry",
                         "fatherID");
    } catch (const std::exception& e) {
        // An exception skips the remaining loads; tables already filled stay as they are.
        DebugTrace(e.what());
        return false;
    }
    return all;
}

std::string TOrgMgr::ProvinceList() const {
    return AllNames(provinces_);
}

std::string TOrgMgr::IndustryList() const {
    return AllNames(industries_);
}

std::string TOrgMgr::CitiesOf(const std::string& province) const {
    if (province.empty())
        return std::string();
    const LookupRow* p = FindByName(provinces_, province);
    return p ? ChildNames(cities_, p->code) : std::string();
}

std::string TOrgMgr::AreasOf(const std::string& province, const std::string& city) const {
    // An empty city name finds nothing even when the province exists.
    if (city.empty())
        return std::string();
    const LookupRow* p = FindByName(provinces_, province);
    if (!p)
        return std::string();
    // The city must match both the province's code and the name, so a city of the same name under
    // another province is not taken; the first match wins.
    for (const LookupRow& c : cities_.rows)
        if (c.fatherId == p->code && c.name == city)
            return ChildNames(districts_, c.code);
    return std::string();
}

std::string TOrgMgr::SubIndustriesOf(const std::string& industry) const {
    // There is no separate empty check here; the name is looked up exactly as given.
    const LookupRow* i = FindByName(industries_, industry);
    return i ? ChildNames(subIndustries_, i->code) : std::string();
}

TEditUser TOrgMgr::LoadUser(const std::string& pid) {
    TMySqlDBFac& dir = root_.Directory();
    if (!dir.Connect() || !dir.Exec().Query(dir.Sql().SelectUserDetail(pid)))
        return TEditUser();
    return root_.Entity().ReadUser();
}

std::string TOrgMgr::GetDomain(const std::string& accountId) {
    TMySqlDBFac& dir = root_.Directory();
    if (!dir.Connect() || !dir.Exec().Query(dir.Sql().SelectDomain(accountId)))
        return std::string();
    // The domain is the first column of the result.
    return root_.Entity().ReadValue(0);
}

bool TOrgMgr::SaveEnterprise(const std::string& accountId, const TEntInfo& info) {
    TMySqlDBFac& dir = root_.Directory();
    if (!dir.Connect())
        return false;
    MySqlConnection& connection = root_.Db().Connection();
    // A transaction that will not start returns false without a rollback.
    if (!connection.StartTransaction())
        return false;
    bool done = false;
    try {
        // The && chain stops at the first failed step, so the second update runs only after the
        // first succeeded, and the commit only after both.
        done = dir.Exec().ExecSql(dir.Sql().UpdateEnterprise(accountId, info)) &&
               dir.Exec().ExecSql(dir.Sql().UpdateEnterpriseInfo(accountId, info)) && connection.Commit();
    } catch (const std::exception& e) {
        DebugTrace(e.what());
        done = false;
    }
    // A failed update, a failed commit or an exception all end in a rollback, and the sign-in
    // state is left unchanged.
    if (!done) {
        connection.Rollback();
        return false;
    }
    CurrentSignIn().enterpriseName = info.AccountName;
    root_.PostHeaderRefresh();
    return true;
}

bool TOrgMgr::SetOrgGuideIndex(int32_t index) {
    TMySqlDBFac& dir = root_.Directory();
    if (!dir.Connect() || !dir.Exec().Query(dir.Sql().SelectOrgGuide()))
        return false;
    // Whether the guide row already exists decides between insert and update; the result is the
    // write's own success.
    bool missing = root_.Entity().IsEmpty();
    return dir.Exec().ExecSql(missing ? dir.Sql().InsertOrgGuide(index) : dir.Sql().UpdateOrgGuide(index));
}

} // namespace core
