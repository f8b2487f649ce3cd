/*
 * Runs SQL text on the shared query for the database factory. Query leaves a result open for
 * TEntity's readers, while ExecSql closes the query whether or not the statement succeeded.
 */
#include "core/db/TMySqlExecute.h"

#include "core/util/TextUtil.h"

namespace core {

bool TMySqlExecute::Query(const std::string& sql) {
    if (!query_.Connection().Connected())
        return false;
    if (query_.Open(sql))
        return true;
    WriteLog(FormatText("Query Exception: %s", {query_.LastError()}));
    return false;
}

bool TMySqlExecute::ExecSql(const std::string& sql) {
    if (!query_.Connection().Connected())
        return false;
    bool ok = query_.Execute(sql);
    if (!ok)
        WriteLog(FormatText("ExecSQL Exception: %s", {query_.LastError()}));
    query_.Close();
    return ok;
}

} // namespace core
