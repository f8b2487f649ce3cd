#pragma once
// Whole-configuration operations over the catalogue: carry-over, version check, IM server file.

#include <string>

namespace core {

// Carries the saved ClientConfig.db at `path` over into the installation's ClientConfig.db, key by
// key in catalogue order (missing port keys take their defaults, other missing keys become empty).
// Publishes nothing. False when the path is empty or the file is missing, or a value cannot be written.
bool MergeClientConfig(const std::string& path);

// True when the installed version is at least "2.9.0.0" and the previous one below "2.8.0.0", both
// compared as plain text.
bool IsUpgradeFromBefore28();

// The installation's IMServerCfg.inf ("IMServerMgr/" removed from the folder), or "" when missing.
std::string ImServerCfgPath();

// [SmartZorbWs] NimbraURL of that file, or "".
std::string ReadImServerUrl();

} // namespace core
