/*
 * Runs statements over the borrowed MySqlConnection and copies a whole result into memory. Run
 * first checks the session, where EnsureSession may log in again, and then sends the text. Open
 * stores the rows as optional strings and drains any further result sets, while Execute discards
 * whatever comes back. Value and Text read the stored rows by index after a successful Open.
 * Close, which each Run starts with, empties them. Errors are taken from the connection after
 * NoteFailure, which also marks a lost session so that the next EnsureSession renews it.
 */
#include "core/db/MySqlQuery.h"

#include "core/util/TextUtil.h"

#include <mysql.h>

namespace core {

void MySqlQuery::Close() {
    active_ = false;
    fields_.clear();
    rows_.clear();
}

bool MySqlQuery::Run(const std::string& sql) {
    // Clearing first means a failed statement never leaves the previous statement's rows readable.
    Close();
    lastError_.clear();
    if (!connection_.EnsureSession()) {
        lastError_ = connection_.LastError();
        return false;
    }
    MYSQL* h = connection_.Handle();
    if (mysql_real_query(h, sql.data(), static_cast<unsigned long>(sql.size())) != 0) {
        connection_.NoteFailure();
        lastError_ = connection_.LastError();
        return false;
    }
    return true;
}

bool MySqlQuery::Open(const std::string& sql) {
    if (!Run(sql))
        return false;
    MYSQL* h = connection_.Handle();
    MYSQL_RES* res = mysql_store_result(h);
    if (!res) {
        // A null result while the statement has columns means fetching failed. With no columns the
        // statement simply was not a query.
        if (mysql_field_count(h) != 0) {
            connection_.NoteFailure();
            lastError_ = connection_.LastError();
        } else {
            lastError_ = "the statement returned no result set";
        }
        return false;
    }
    unsigned n = mysql_num_fields(res);
    MYSQL_FIELD* f = mysql_fetch_fields(res);
    for (unsigned i = 0; i < n; ++i)
        fields_.emplace_back(f[i].name, f[i].name_length);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        unsigned long* lengths = mysql_fetch_lengths(res);
        std::vector<std::optional<std::string>> values;
        values.reserve(n);
        for (unsigned i = 0; i < n; ++i) {
            // A null pointer is SQL NULL and becomes nullopt, which stays distinct from an empty
            // string. The lengths array keeps values that contain zero bytes whole.
            if (row[i])
                values.emplace_back(std::string(row[i], lengths[i]));
            else
                values.emplace_back(std::nullopt);
        }
        rows_.push_back(std::move(values));
    }
    mysql_free_result(res);
    // Further result sets (a procedure call) are drained so that the session is ready again.
    while (mysql_next_result(h) == 0) {
        if (MYSQL_RES* extra = mysql_store_result(h))
            mysql_free_result(extra);
    }
    active_ = true;
    return true;
}

bool MySqlQuery::Execute(const std::string& sql) {
    if (!Run(sql))
        return false;
    MYSQL* h = connection_.Handle();
    bool ok = true;
    // Every result set is stored and freed, because the session accepts no new statement while one
    // is pending. A null result where columns were expected marks failure.
    do {
        if (MYSQL_RES* res = mysql_store_result(h))
            mysql_free_result(res);
        else if (mysql_field_count(h) != 0)
            ok = false;
    } while (mysql_next_result(h) == 0);
    // mysql_next_result also stops on an error in a later statement, so mysql_errno separates a
    // clean end from a failure.
    if (!ok || mysql_errno(h) != 0) {
        connection_.NoteFailure();
        lastError_ = connection_.LastError();
        return false;
    }
    return true;
}

int MySqlQuery::FieldIndex(const std::string& name) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (SameTextIgnoringCase(fields_[i], name))
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::string> MySqlQuery::Value(int row, int field) const {
    if (!active_ || row < 0 || row >= static_cast<int>(rows_.size()) || field < 0 ||
        field >= static_cast<int>(fields_.size()))
        return std::nullopt;
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(field)];
}

std::string MySqlQuery::Text(int row, int field) const {
    return Value(row, field).value_or(std::string());
}

std::string MySqlQuery::Text(int row, const std::string& fieldName) const {
    return Text(row, FieldIndex(fieldName));
}

} // namespace core
