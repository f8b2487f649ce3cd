#pragma once
// The SMS provider's SOAP 1.1 service Service_Zorb3rd: the ModuleAuth call and the reading of its reply.

#include <optional>
#include <string>

namespace core {

inline constexpr const char* kSmsSoapNamespace = "http://tempuri.org/";

// _strAuth: "<UserData><LoginName>..</LoginName><LoginPwd>..</LoginPwd><Auth>..</Auth></UserData>"
// with the three values escaped as XML text.
std::string SmsAuthXml(const std::string& loginName, const std::string& loginPwd, const std::string& auth);
// _strInfo of the SMS module.
std::string SmsInfoXml();

// The SOAP 1.1 request body of ModuleAuth.
std::string ModuleAuthEnvelope(const std::string& strAuth, const std::string& strInfo);
// The ModuleAuthResult text of a reply, or nothing for a fault or a reply that is not one.
std::optional<std::string> ModuleAuthResult(const std::string& envelope);

// Posts ModuleAuth to the endpoint (a fresh client for each call) and returns its result text. Nothing
// when the endpoint is empty or not http(s), the provider cannot be reached or answers with an error.
std::optional<std::string> CallModuleAuth(const std::string& endpoint, const std::string& strAuth,
                                          const std::string& strInfo);

// The reply accepts the account: it holds "<ReturnCode>11</ReturnCode>".
bool IsAcceptedReply(const std::string& result);
// The integer between "<PID>" and the first "</PID>" after it; -1 when a tag is missing or the text
// is not an integer.
int ReplyPID(const std::string& result);

} // namespace core
