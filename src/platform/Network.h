#pragma once
// This machine's IPv4 addresses and the TCP probes: connect with a timeout, bind test.

#include <string>
#include <vector>

namespace platform {

// Non-loopback IPv4 addresses of the interfaces that are up, dotted, in interface order.
std::vector<std::string> GetLocalIPList();

// Position of the address in GetLocalIPList (letter case ignored), or -1.
int IndexOfLocalIP(const std::string& address);

// Exactly "localhost" or "127.0.0.1".
bool IsLocalHostName(const std::string& text);

// Opens a TCP connection to host:port within `timeoutMs` and closes it at once. False for an empty
// host, a port outside 0..65535, a name that does not resolve, and on any error.
bool CanConnect(const std::string& host, int port, int timeoutMs = 5000);

// Binds a TCP socket to the port on all local addresses: true only when that fails because the address
// is in use.
bool IsPortInUse(int port);

} // namespace platform
