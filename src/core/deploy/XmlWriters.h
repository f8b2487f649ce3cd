#pragma once
// The writers that edit the IM server's and the FTP servers' XML files in place.

#include <string>
#include <vector>

namespace core {

// Writes the database and IM server settings into the IM server's config.xml, with one ssl listener
// and one key per IPv4 address of `addresses` (empty entries skipped). With no address, the existing
// ssl element and key keep their place and only get the IM server's address. False (file untouched)
// when the file is missing, not XML, or cannot be saved.
bool WriteJabberConfig(const std::vector<std::string>& addresses);
// Same with the machine's IPv4 addresses.
bool WriteJabberConfig();

// "NimbraFileArkServer" or "NimbraOfflineServer": ports, database account, log folder and storage
// folder of that FTP server's "FileZilla Server.xml". False (file untouched) for another name, a
// missing or malformed file or a failed save.
bool WriteFtpServerConfig(const std::string& serviceName);

} // namespace core
