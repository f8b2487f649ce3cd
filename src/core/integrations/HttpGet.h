#pragma once
// HTTP GET requests of the console (libcurl): the organisation refresh call and interface checks.

#include <string>

namespace core {

struct HttpGetOptions {
    bool followRedirects = false;
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 30;
};

// Sends a GET to an http:// or https:// URL and reads the body into `body`. True when a response
// arrived (any status); false for another scheme, a bad URL or a transport error.
bool HttpGet(const std::string& url, std::string& body, const HttpGetOptions& options = {});

} // namespace core
