/*
 * Builds the signed, encoded login query for the web application and the URLs that carry it.
 * SignLogin derives k and v from MD5 digests of the login name, stored password and signing key.
 * SignedQuery and SignedQueryEx format these into the plain or extended form, and Encode turns
 * that text into Base64 with line breaks and then percent-encodes it. FillUrlTemplate puts the
 * result into the template's single "%s". Help links are built separately from the configured host
 * and port and handed to the desktop's handler. The signing key and the extended fields are read
 * from the configuration store on every call.
 */
#include "core/integrations/WebLinks.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/db/TEntity.h"
#include "core/util/TextUtil.h"
#include "platform/Desktop.h"

#include <openssl/evp.h>

namespace core {
namespace {

// FormatText fills the placeholders in this order: login name, k, v, action.
constexpr const char* kPlainForm = "username=%s&k=%s&v=%s&action=%s&client=3.0";
// The placeholders follow the argument order in SignedQueryEx: login name, k, v, counts, action,
// ver, flag.
constexpr const char* kExtendedForm = "username=%s&k=%s&v=%s&counts=%s&action=%s&ver=%s&client=3.0&flag=%s";
constexpr size_t kBase64LineLength = 76;

// k and v of the query for the login name and the stored password.
void SignLogin(const std::string& login, const std::string& password, const std::string& key, std::string& k,
               std::string& v) {
    // The parts are joined with no separator. k is 32 hex digits, so tail is its last 9 digits
    // (from index 23), and v is hashed over login, key and tail.
    k = Md5OfBytes(login + password + key);
    std::string tail = k.substr(k.size() - 9);
    v = Md5OfBytes(login + key + tail);
}

std::string Encode(const std::string& query) {
    // Percent-encoding runs after Base64, so "+", "/", "=", CR and LF are escaped as well. For
    // example "=" becomes "%3D" and each line break becomes "%0D%0A".
    return PercentEncode(Base64Lines(query));
}

} // namespace

std::string PercentEncode(std::string_view bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // This reserves for the worst case, where every byte becomes three characters.
    out.reserve(bytes.size() * 3);
    for (unsigned char c : bytes) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_';
        if (keep) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // The high nibble comes first, then the low one: byte 0x2B becomes "%2B".
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

std::string Base64(std::string_view bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters are produced per started group of three bytes: 5 bytes give (5+2)/3*4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // The loop takes only complete groups of three. Writing the test as i + 2 < size keeps it from
    // underflowing for inputs shorter than three bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes are packed into 24 bits, and each 6-bit slice indexes the alphabet.
        unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(alphabet[(n >> 18) & 63]);
        out.push_back(alphabet[(n >> 12) & 63]);
        out.push_back(alphabet[(n >> 6) & 63]);
        out.push_back(alphabet[n & 63]);
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2)
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out.push_back(alphabet[(n >> 18) & 63]);
        out.push_back(alphabet[(n >> 12) & 63]);
        // One leftover byte yields two characters plus "==", and two yield three plus "=". For
        // example, "M" (0x4D) gives slices 19 and 16, which encode as "TQ==".
        out.push_back(rest == 2 ? alphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::string Base64Lines(std::string_view bytes) {
    std::string plain = Base64(bytes);
    std::string out;
    // Two extra bytes are reserved for each full line's CR LF.
    out.reserve(plain.size() + plain.size() / kBase64LineLength * 2);
    for (size_t i = 0; i < plain.size(); i += kBase64LineLength) {
        std::string_view line = std::string_view(plain).substr(i, kBase64LineLength);
        out.append(line);
        // Only a full 76-character line gets CR LF. An encoding of exactly 76 characters therefore
        // ends with a break, 77 characters end without one, and empty input gives "".
        if (line.size() == kBase64LineLength)
            out.append("\r\n");
    }
    return out;
}

std::string Md5OfBytes(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // For MD5, length is set to 16 bytes, which the loop writes as 32 lower-case hex digits.
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0F]);
    }
    return out;
}

std::string WebSigningKey() {
    // Blanks are trimmed, and BuildPageURL returns "" when the result is empty.
    return std::string(TrimBlanks(ReadConfig(cfg::WebSigningKey)));
}

ExtendedQueryFields InstallationQueryFields() {
    ExtendedQueryFields fields;
    // ver is left at 0 here, and BuildPageURL draws it for each URL.
    fields.counts = IntOfText(ReadConfigOrDefault(cfg::WebCounts), 0);
    fields.flag = IntOfText(ReadConfigOrDefault(cfg::WebFlag), 0);
    return fields;
}

std::string SignedQuery(const std::string& loginName, const std::string& password, const std::string& action,
                        const std::string& signingKey) {
    std::string k, v;
    // Both forms sign the login the same way and differ only in the text that is encoded.
    SignLogin(loginName, password, signingKey, k, v);
    return Encode(FormatText(kPlainForm, {loginName, k, v, action}));
}

std::string SignedQueryEx(const std::string& loginName, const std::string& password,
                          const std::string& action, const ExtendedQueryFields& fields,
                          const std::string& signingKey) {
    std::string k, v;
    SignLogin(loginName, password, signingKey, k, v);
    std::string counts = std::to_string(fields.counts);
    std::string ver = std::to_string(fields.ver);
    std::string flag = std::to_string(fields.flag);
    return Encode(FormatText(kExtendedForm, {loginName, k, v, counts, action, ver, flag}));
}

// The template is copied one character at a time. With query "abc", "h?q=%s" gives "h?q=abc" and
// "a%%b%s" gives "a%babc". A trailing lone "%", any other directive such as "%d", or a second "%s"
// makes the whole result "".
std::string FillUrlTemplate(const std::string& urlTemplate, const std::string& query) {
    std::string out;
    bool filled = false;
    for (size_t i = 0; i < urlTemplate.size(); ++i) {
        if (urlTemplate[i] != '%') {
            out.push_back(urlTemplate[i]);
            continue;
        }
        if (i + 1 >= urlTemplate.size())
            return std::string();
        // Pre-incrementing i also consumes the directive character, so the loop resumes after it.
        char directive = urlTemplate[++i];
        if (directive == '%') {
            out.push_back('%');
        } else if ((directive == 's' || directive == 'S') && !filled) {
            out += query;
            // Setting filled sends a later "%s" to the else branch, which discards the result.
            filled = true;
        } else {
            return std::string();
        }
    }
    return out;
}

std::string HelpLinkUrl(const std::string& path) {
    std::string host(TrimBlanks(ReadConfig(cfg::Apache22Ip)));
    if (host.empty())
        return std::string();
    return "http://" + host + ":" + std::string(TrimBlanks(ReadConfig(cfg::Apache22Port2))) + path;
}

std::string WebLinkURL(const std::string& path) {
    return HelpLinkUrl(path);
}

bool OpenHelpLink(const std::string& path) {
    std::string url = HelpLinkUrl(path);
    // Short-circuiting means the desktop handler is not called when there is no URL.
    return !url.empty() && platform::OpenWithDesktop(url);
}

} // namespace core
