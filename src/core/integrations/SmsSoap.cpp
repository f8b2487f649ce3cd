/*
 * Implements a client for the SMS provider's ModuleAuth SOAP call. The caller builds the two inner
 * XML strings with SmsAuthXml and SmsInfoXml. CallModuleAuth wraps them in a SOAP envelope, posts
 * it with libcurl and extracts the ModuleAuthResult text from the reply with pugixml.
 * IsAcceptedReply and ReplyPID then inspect that text by plain substring search, not by parsing
 * XML.
 */
#include "core/integrations/SmsSoap.h"

#include "core/util/TextUtil.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <pugixml.hpp>
#include <sstream>

namespace core {
namespace {

constexpr const char* kSoapEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTotalTimeoutSeconds = 30;

// Replaces the five XML special characters with entities, so a<b&c becomes a&lt;b&amp;c; other
// bytes, including UTF-8 sequences, pass through unchanged.
std::string EscapeXmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// The local part of an element name ("soap:Body" -> "Body").
std::string LocalName(const char* name) {
    std::string n(name);
    size_t colon = n.find(':');
    return colon == std::string::npos ? n : n.substr(colon + 1);
}

// A depth-first search in document order that ignores namespace prefixes, so soap:Body, s:Body and
// Body all match. The first match wins and is not searched further.
pugi::xml_node FindByLocalName(pugi::xml_node node, const std::string& name) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (LocalName(child.name()) == name)
            return child;
        if (pugi::xml_node found = FindByLocalName(child, name))
            return found;
    }
    return pugi::xml_node();
}

// Returning a count other than size times count would make libcurl abort the transfer with a write
// error.
size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

} // namespace

std::string SmsAuthXml(const std::string& loginName, const std::string& loginPwd, const std::string& auth) {
    return "<UserData><LoginName>" + EscapeXmlText(loginName) + "</LoginName><LoginPwd>" +
           EscapeXmlText(loginPwd) + "</LoginPwd><Auth>" + EscapeXmlText(auth) + "</Auth></UserData>";
}

std::string SmsInfoXml() {
    return "<UserData><ModuleID>2</ModuleID></UserData>";
}

std::string ModuleAuthEnvelope(const std::string& strAuth, const std::string& strInfo) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node envelope = doc.append_child("soap:Envelope");
    envelope.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    envelope.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    envelope.append_attribute("xmlns:soap") = kSoapEnvelopeNs;
    pugi::xml_node call = envelope.append_child("soap:Body").append_child("ModuleAuth");
    call.append_attribute("xmlns") = kSmsSoapNamespace;
    // The inner XML is set as text, so pugixml escapes it again and the provider receives it as a
    // string rather than as child elements.
    call.append_child("_strAuth").text().set(strAuth.c_str());
    call.append_child("_strInfo").text().set(strInfo.c_str());
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

std::optional<std::string> ModuleAuthResult(const std::string& envelope) {
    pugi::xml_document doc;
    if (!doc.load_buffer(envelope.data(), envelope.size()))
        return std::nullopt;
    pugi::xml_node body = FindByLocalName(doc, "Body");
    // A Fault anywhere under Body rejects the reply, even if a result element also exists.
    if (!body || FindByLocalName(body, "Fault"))
        return std::nullopt;
    pugi::xml_node result = FindByLocalName(body, "ModuleAuthResult");
    if (!result)
        return std::nullopt;
    // child_value gives the first text child, so an empty ModuleAuthResult yields an empty string
    // rather than nothing.
    return std::string(result.child_value());
}

std::optional<std::string> CallModuleAuth(const std::string& endpoint, const std::string& strAuth,
                                          const std::string& strInfo) {
    if (!StartsWith(ToLowerAscii(endpoint), "http://") && !StartsWith(ToLowerAscii(endpoint), "https://"))
        return std::nullopt;
    static std::once_flag once;
    // curl_global_init must not run concurrently, so it runs once per process before the first
    // handle is created.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // The unique_ptrs free the handle and the header list on every return path.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return std::nullopt;
    CURL* c = curl.get();
    std::string request = ModuleAuthEnvelope(strAuth, strInfo);
    std::string reply;
    std::string action = std::string("SOAPAction: \"") + kSmsSoapNamespace + "ModuleAuth\"";
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
    headers = curl_slist_append(headers, action.c_str());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_URL, endpoint.c_str());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    // With NOSIGNAL, libcurl uses no signals for its timeouts, which multithreaded programs
    // require.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
    if (curl_easy_perform(c) != CURLE_OK)
        return std::nullopt;
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // Any status other than 200 gives nothing before the body is parsed, including a 500, which
    // SOAP faults usually come with.
    if (status != 200)
        return std::nullopt;
    return ModuleAuthResult(reply);
}

bool IsAcceptedReply(const std::string& result) {
    // This is an exact substring match: whitespace inside the tags or any other code means not
    // accepted.
    return result.find("<ReturnCode>11</ReturnCode>") != std::string::npos;
}

int ReplyPID(const std::string& result) {
    size_t open = result.find("<PID>");
    if (open == std::string::npos)
        return -1;
    // 5 is the length of "<PID>".
    size_t start = open + 5;
    size_t close = result.find("</PID>", start);
    if (close == std::string::npos)
        return -1;
    std::string text(TrimBlanks(result.substr(start, close - start)));
    // At most 10 characters keeps stoll from overflowing, and the range check below rejects values
    // beyond int, such as 9999999999. "<PID> 42 </PID>" trims to "42" and gives 42, while "4x"
    // gives -1.
    if (text.empty() || text.size() > 10)
        return -1;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size())
        return -1;
    for (size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9')
            return -1;
    long long value = std::stoll(text);
    if (value > 2147483647LL || value < -2147483648LL)
        return -1;
    return static_cast<int>(value);
}

} // namespace core
