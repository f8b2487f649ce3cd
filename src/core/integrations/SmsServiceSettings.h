#pragma once
// The SMS sending service's own database settings file.

namespace core {

// Copies the database settings of DBConfig.db into SMSSend/App.ini [appSettings] with DBName "smsdb".
// The file is only updated when it exists: true then when it was written, and true when it is missing.
bool WriteSmsServiceSettings();

} // namespace core
