/*
 * Copies the database connection values from the configuration store into the SMS service's INI
 * file with a fixed database name. When that file is absent nothing is written and the result is
 * true, so a missing file is not an error.
 */
#include "core/integrations/SmsServiceSettings.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/deploy/IniValues.h"
#include "platform/Files.h"

namespace core {

bool WriteSmsServiceSettings() {
    std::string path = InstallPath(cfg::kSmsAppIniFile);
    if (!platform::FileExists(path))
        return true;
    return WriteIniValues(path, {EntryValue(cfg::SmsDbServer, ReadConfig(cfg::DbIp)),
                                 EntryValue(cfg::SmsDbPort, ReadConfig(cfg::DbPort)),
                                 EntryValue(cfg::SmsDbUser, ReadConfig(cfg::DbUserName)),
                                 EntryValue(cfg::SmsDbPwd, ReadConfig(cfg::DbPsw)),
                                 EntryValue(cfg::SmsDbName, "smsdb")});
}

} // namespace core
