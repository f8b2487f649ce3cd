#pragma once
// The result readers: each reads what the last Query left open on the shared query, then closes it.

#include "core/db/DbRecords.h"
#include "core/db/MySqlQuery.h"

#include <string>

namespace core {

class TEntity {
public:
    explicit TEntity(MySqlQuery& query) : query_(query) {}

    // True when the open result has no rows; false when it has rows or no result is open. Leaves the
    // result open, so that another reader may follow.
    bool IsEmpty();
    // The field at zero-based `index` of the only row; "" unless the result has exactly one row.
    std::string ReadValue(int index);
    // The user of the first row (columns by name); an empty record when there are no rows.
    TEditUser ReadUser();
    // The enterprise when the result has exactly one row; an empty record otherwise.
    TEntInfo ReadEntInfo();
    // The first field of the first row as an integer; 0 when there are no rows or it is not one.
    int ReadFirstInt();
    // The number of rows; 0 when no result is open.
    int CountRows();
    // PID and AccountID when there is exactly one row; empty otherwise.
    TPidAndAccount ReadPidAndAccount();
    // The non-empty values of column userid of all rows, one per line (CR LF), the whole trimmed.
    std::string ReadUserIdList();

private:
    MySqlQuery& query_;
};

// Whole decimal number ("12", "-3", blanks around allowed); `fallback` for anything else or out of range.
int IntOfText(const std::string& text, int fallback = 0);

} // namespace core
