#pragma once
// The web application's signed login query, its URL template, the percent-encoding and the help links.

#include <string>
#include <string_view>

namespace core {

// Help link paths on the web application server.
inline constexpr const char* kHelpDownloadCentre = "/down";
inline constexpr const char* kHelpLdap = "/down/faqcon/26";
inline constexpr const char* kHelpVideoConference = "/down/faqcon/27";
inline constexpr const char* kHelpSms = "/down/faqcon/24";

// The web application's encoding of a query value: the letters A-Z and a-z, the digits, "-", "." and
// "_" stay; a blank becomes "%20"; every other byte becomes "%" and two upper-case hexadecimal digits.
std::string PercentEncode(std::string_view bytes);

// Base64 (standard alphabet, "=" padding) without line breaks.
std::string Base64(std::string_view bytes);
// Base64 with CR LF after every 76 output characters, the last full line included.
std::string Base64Lines(std::string_view bytes);

// MD5 of the bytes as they are, as 32 lower-case hexadecimal digits.
std::string Md5OfBytes(std::string_view bytes);

// The fields of the extended query that are not the administrator's.
struct ExtendedQueryFields {
    int counts = 0;
    int ver = 0; // drawn for each URL, 0..9998
    int flag = 0;
};

// The signing key shared with the web application (IMConfigMgr.ini [Web] SigningKey).
std::string WebSigningKey();
// counts and flag kept for the installation (IMConfigMgr.ini [Web] Counts and Flag; 0 when unset).
ExtendedQueryFields InstallationQueryFields();

// The encoded login query of the plain form for the action word: Base64 with line breaks of
// "username=..&k=..&v=..&action=..&client=3.0", then percent-encoded.
std::string SignedQuery(const std::string& loginName, const std::string& password, const std::string& action,
                        const std::string& signingKey);
// The same for the extended form (counts, ver and flag in decimal).
std::string SignedQueryEx(const std::string& loginName, const std::string& password,
                          const std::string& action, const ExtendedQueryFields& fields,
                          const std::string& signingKey);

// The template with its one "%s" replaced by the query ("%%" is a percent sign). A template without
// "%s" is returned as it stands; "" when the template is empty or holds another directive or a
// second "%s".
std::string FillUrlTemplate(const std::string& urlTemplate, const std::string& query);

// "http://" + ClientConfig.db apache22_ip + ":" + apache22_port2 + path; "" when the address is blank.
std::string HelpLinkUrl(const std::string& path);
// The same address under the name the web pages use.
std::string WebLinkURL(const std::string& path);
// Opens the help link with the desktop's handler. False when the address is blank or cannot be opened.
bool OpenHelpLink(const std::string& path);

} // namespace core
