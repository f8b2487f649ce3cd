/*
 * Sends one HTTP or HTTPS GET through libcurl and collects the response body in a string. The
 * library's global state is set up once per process, before any handle is created. Each call uses
 * its own easy handle, which is released on every return path. Libcurl streams the body into the
 * caller's string through `AppendBody`.
 */
#include "core/integrations/HttpGet.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace core {
namespace {

// Returning the full byte count tells libcurl that every byte was taken; any other count would end
// the transfer with a write error.
size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// `call_once` makes sure `curl_global_init` runs a single time, even when the first requests come
// from several threads at once.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

bool HttpGet(const std::string& url, std::string& body, const HttpGetOptions& options) {
    InitCurlOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return false;
    CURL* c = curl.get();
    // The body is cleared before the request, so after a failed transfer it may still hold part of
    // a response.
    body.clear();
    // The URL comes from a configuration file: only web requests, never files or other protocols.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // Stops libcurl from using signals for its timeouts, which matters when requests run outside
    // the main thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
    // The redirect limit only has an effect when `followRedirects` is set.
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, options.totalTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    // No fail-on-error option is set, so HTTP error statuses such as 404 still return true.
    return curl_easy_perform(c) == CURLE_OK;
}

} // namespace core
