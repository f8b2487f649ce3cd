#pragma once
// The file side of the video-conference settings: v2.ini, outconfig.php and the client copies.

#include <string>

namespace core {

struct TV2ConfigInfo {
    std::string serverIp;
    std::string serverPort;
    std::string apiIp;
    std::string apiPort;
    std::string user;
    std::string password;
};

// Writes the web application's outconfig.php from its template and the [V2Config] keys of the client
// copies of IMServerCfg.inf and IMServerCfgWlan.inf (each only when it exists). False when the template
// is missing or a file cannot be written.
bool ApplyV2Config(const TV2ConfigInfo& info);

// The settings stored in v2.ini; empty when it is missing.
TV2ConfigInfo ReadV2Config();

// Writes all eight keys of v2.ini for the settings.
bool WriteV2Ini(const TV2ConfigInfo& info);

// Applies the settings of v2.ini again when the file exists; true when there is nothing to apply.
bool ReapplyV2Config();

// Deletes v2.ini and blanks the [V2Config] keys of both client copies (each only when it exists).
bool RemoveV2Config();

} // namespace core
