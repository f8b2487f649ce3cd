/*
 * Measures the databases for a backup by running the size statements kept in the configuration and
 * summing their answers. Each statement runs on its own factory of a freshly configured
 * DatabaseAccess, so the measurement shares no connection with other callers.
 */
#include "core/backup/DatabaseSize.h"

#include "core/config/ConfigStore.h"
#include "core/db/DatabaseAccess.h"
#include "core/deploy/ServiceGroups.h"

#include <charconv>

namespace core {
namespace {

// Every failure gives 0 rather than an error, so one unreadable answer only lowers the total.
std::uint64_t FirstValueAsBytes(TMySqlDBFac& factory, TDataModule1& module, const cfg::ConfigKey& key) {
    std::string sql = ReadConfig(key);
    if (sql.empty() || !factory.Connect() || !factory.Exec().Query(sql))
        return 0;
    std::string text = module.UniQuery_MySql.Text(0, 0);
    module.UniQuery_MySql.Close();
    // A sum comes back as a decimal; its whole part is the byte count.
    auto dot = text.find('.');
    if (dot != std::string::npos)
        text.erase(dot);
    std::uint64_t value = 0;
    // The whole text must parse: "12345.67" becomes "12345" and gives 12345, while "-5" or "12 MB"
    // give 0.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

} // namespace

bool TestBackupDatabaseConnection() {
    return DefaultHealthProbes().testDatabaseConnection();
}

std::uint64_t MeasureDatabaseSize() {
    // An exception from either query makes the whole total 0, including a part already measured.
    try {
        DatabaseAccess db;
        db.ConfigureFactories();
        std::uint64_t size = FirstValueAsBytes(db.Directory(), db.Module(), cfg::SqlStr3);
        size += FirstValueAsBytes(db.IM(), db.Module(), cfg::SqlStr4);
        return size;
    } catch (...) {
        return 0;
    }
}

} // namespace core
