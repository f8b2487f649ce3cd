#pragma once
// The organisation lookups (provinces, cities, districts, industries, sub-industries) kept in memory
// for the run, and the directory operations of the enterprise page.

#include "core/db/DbRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace core {

class TIMRoot;

// One row of a lookup table: the row id, the table's own code (ProvinceID, cityID, areaID,
// IndustryID, SubIndustryID), the name (at most 100 characters) and, for the tables below another,
// the code of the row above (fatherID; 0 otherwise).
struct LookupRow {
    int id = 0;
    int code = 0;
    std::string name;
    int fatherId = 0;
};

// A memory table: closed until loaded; loading recreates it.
struct LookupTable {
    bool open = false;
    std::vector<LookupRow> rows;
};

// Lines of a list text ("a\r\nb\r\n" -> {"a", "b"}).
std::vector<std::string> ListLines(const std::string& list);

class TOrgMgr {
public:
    explicit TOrgMgr(TIMRoot& root) : root_(root) {}

    // Loads the five tables in order (provinces, cities, districts, industries, sub-industries)
    // unless the provinces table is open already. True when every table holds rows.
    bool LoadLookups();

    // The names of all rows in table order, each followed by CR LF.
    std::string ProvinceList() const;
    std::string IndustryList() const;
    // The cities of the province with exactly that name; "" when empty or unknown.
    std::string CitiesOf(const std::string& province) const;
    // The districts of the first city of that name under the province; "" when either is unknown.
    std::string AreasOf(const std::string& province, const std::string& city) const;
    // The sub-industries of the industry with exactly that name.
    std::string SubIndustriesOf(const std::string& industry) const;

    // The user with profile; an empty record without a database.
    TEditUser LoadUser(const std::string& pid);
    // The enterprise's domain; "" without a database.
    std::string GetDomain(const std::string& accountId);

    // Writes the record into t_enterprise and t_enterprise_info in one transaction; on success the
    // sign-in state's enterprise name follows and the header is refreshed.
    bool SaveEnterprise(const std::string& accountId, const TEntInfo& info);
    // Sets the OrgMgr guide index (inserting its row when missing).
    bool SetOrgGuideIndex(int32_t index);

    const LookupTable& Provinces() const { return provinces_; }
    const LookupTable& Cities() const { return cities_; }
    const LookupTable& Districts() const { return districts_; }
    const LookupTable& Industries() const { return industries_; }
    const LookupTable& SubIndustries() const { return subIndustries_; }

private:
    // Runs the statement and fills the table from the named columns; a table without rows stays closed.
    bool LoadTable(LookupTable& table, const std::string& sql, const char* idColumn, const char* codeColumn,
                   const char* nameColumn, const char* fatherColumn);

    TIMRoot& root_;
    LookupTable provinces_;
    LookupTable cities_;
    LookupTable districts_;
    LookupTable industries_;
    LookupTable subIndustries_;
};

} // namespace core
