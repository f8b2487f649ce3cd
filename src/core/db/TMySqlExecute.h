#pragma once
// The statement executor on the shared MySQL query; failures are logged to KVDebug.log.

#include "core/db/MySqlQuery.h"
#include "core/db/TBaseSqlExecute.h"

namespace core {

class TMySqlExecute : public TBaseSqlExecute {
public:
    TMySqlExecute(MySqlQuery& query, std::string logFileName)
        : TBaseSqlExecute(std::move(logFileName)), query_(query) {}

    // False without touching the query or the log while the connection is closed. Otherwise closes
    // the query and opens it with `sql`; a failure logs "Query Exception: <error>".
    bool Query(const std::string& sql) override;
    // Same rule; the query is closed afterwards; a failure logs "ExecSQL Exception: <error>".
    bool ExecSql(const std::string& sql) override;

private:
    MySqlQuery& query_;
};

} // namespace core
