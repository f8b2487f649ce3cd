#pragma once
// A statement run on a MySqlConnection whose result rows are kept in memory (exact record count).

#include "core/db/MySqlConnection.h"

#include <optional>
#include <string>
#include <vector>

namespace core {

class MySqlQuery {
public:
    explicit MySqlQuery(MySqlConnection& connection) : connection_(connection) {}

    MySqlConnection& Connection() const { return connection_; }

    // Runs a statement that returns rows and keeps them open. False with LastError() otherwise
    // (a statement that returns no rows is an error here); the query is then closed.
    bool Open(const std::string& sql);
    // Runs a statement that returns no rows (rows it does return are discarded). The query stays
    // closed. False with LastError().
    bool Execute(const std::string& sql);
    void Close();

    bool Active() const { return active_; }
    int RecordCount() const { return active_ ? static_cast<int>(rows_.size()) : 0; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const std::vector<std::string>& FieldNames() const { return fields_; }
    // Position of a column by name, letter case ignored; -1 when there is none.
    int FieldIndex(const std::string& name) const;

    // A field as text ("" for NULL, an unknown column or a row out of range).
    std::string Text(int row, int field) const;
    std::string Text(int row, const std::string& fieldName) const;
    // The field, or nothing for NULL, an unknown column or a row out of range.
    std::optional<std::string> Value(int row, int field) const;

    const std::string& LastError() const { return lastError_; }

private:
    bool Run(const std::string& sql);

    MySqlConnection& connection_;
    bool active_ = false;
    std::vector<std::string> fields_;
    std::vector<std::vector<std::optional<std::string>>> rows_;
    std::string lastError_;
};

} // namespace core
