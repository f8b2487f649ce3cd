#pragma once
// The suite's firewall-rule scripts in FireWall/: filling in the program paths, running them, and the
// copies kept for the uninstallation.

#include <string>

namespace core {

// "W7" or "XP": the script family of this machine (IMConfigMgr.ini [Firewall] Family; anything but
// "XP" is "W7").
std::string FirewallFamily();

// Replaces the path placeholders of the four firewall scripts (all occurrences, letter case ignored,
// in the placeholder table's order) and copies this family's delete script over
// DelFireWallByUnInstall.bat. False when something could not be written (missing scripts are skipped).
bool PrepareFirewallScripts();

// Runs this family's delete script, respectively add script, in FireWall/ and waits for it.
bool RemoveFirewallRules();
bool AddFirewallRules();

// Copies ConfigModel/Uninstall_allwithmysql.bat over Uninstall_all.bat in the installation folder when
// the template exists. False when it exists and cannot be copied.
bool RefreshUninstallScript();

} // namespace core
