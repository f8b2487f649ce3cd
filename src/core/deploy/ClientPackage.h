#pragma once
// The IM client's login-server entry, written to setup.ini and stored into the client package.

namespace core {

// Writes setup.ini in the installation folder with one login server (public: "公网", WLan_ip, port
// 5528; internal: "内网", the configuration server's address and port) and stores it as "setup.ini"
// in the client ZIP package named by client.ini [config] clientname, replacing an earlier entry.
// False when the host or port is empty, the package is missing or not a ZIP archive, or a write
// fails (the package is then untouched).
bool BuildClientSetupPackage(bool publicAddress);

} // namespace core
