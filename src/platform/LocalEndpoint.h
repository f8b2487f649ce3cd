#pragma once
// A client of the per-user local socket endpoints that the console's windows serve (the sockets live in
// the temporary folder: $TMPDIR, else /tmp).

#include <string>

namespace platform {

// The socket path of an endpoint name.
std::string LocalEndpointPath(const std::string& name);

// Connects, sends the bytes and reads exactly `replySize` bytes of answer (none when 0), giving up after
// `timeoutMs` for each step. False with the reason in `error`.
bool ExchangeWithLocalEndpoint(const std::string& name, const std::string& bytes, std::size_t replySize,
                               std::string& reply, std::string& error, int timeoutMs = 5000);

} // namespace platform
