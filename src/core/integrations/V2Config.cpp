/*
 * Turns the video-conference settings into files. ApplyV2Config fills the web application's
 * outconfig.php template and writes the [V2Config] keys of the two client copies. WriteV2Ini
 * stores the settings themselves in v2.ini, and ReapplyV2Config and RemoveV2Config rebuild or undo
 * those files from v2.ini. All paths are resolved under the installation folder, and a client copy
 * that does not exist is skipped, not created.
 */
#include "core/integrations/V2Config.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/deploy/IniValues.h"
#include "core/deploy/TemplateText.h"
#include "core/util/TextUtil.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

namespace core {
namespace {

constexpr std::string_view kOutConfigTemplate = "ConfigModel/htdocs_uc_app_config/outconfig.php";
constexpr std::string_view kOutConfigTarget = "xampp/htdocs/uc/app/config/outconfig.php";
constexpr std::string_view kDownUrlFormat = "http://%s:%s/fm/download/smartmeeting.exe";
// The clients fill the five %s of the meeting list's query themselves.
constexpr std::string_view kMeetingListPath =
    "/Meeting/www/list.php?website=%s&userid=%s&username=%s&isAdmin=%s&limitedNum=%s";

std::string DownUrl(const std::string& ip, const std::string& port) {
    std::string url(kDownUrlFormat);
    // The first %s takes the address and the next one takes the port, in that order.
    url.replace(url.find("%s"), 2, ip);
    url.replace(url.find("%s"), 2, port);
    return url;
}

std::string MeetingListUrl(const std::string& host, const std::string& port) {
    // Without a host the browser address is empty, not a link with an empty host; the port is not
    // checked.
    if (host.empty())
        return std::string();
    return "http://" + host + ":" + port + std::string(kMeetingListPath);
}

std::vector<IniValue> ClientCopyValues(const std::string& ip, const std::string& port,
                                       const std::string& user, const std::string& downUrl,
                                       const std::string& browserUrl) {
    return {EntryValue(cfg::V2Ip, ip), EntryValue(cfg::V2Port, port), EntryValue(cfg::V2User, user),
            EntryValue(cfg::V2DownUrl, downUrl), EntryValue(cfg::V2BrowserUrl, browserUrl)};
}

// Writes the values into a client copy when it exists.
bool WriteClientCopy(std::string_view relative, const std::vector<IniValue>& values) {
    std::string path = InstallPath(relative);
    // A missing copy counts as success, so a file that was never installed is not created.
    return !platform::FileExists(path) || WriteIniValues(path, values);
}

// The values stand inside single-quoted PHP strings, which PHP reads byte by byte in the ANSI code
// page: every quote and every backslash byte (also the second byte of a GBK character) is escaped, so
// that no value can end its string and add code to the web application.
std::string PhpQuoted(const std::string& value) {
    std::string gbk = platform::Utf8ToGbk(value);
    std::string escaped;
    // Each byte is tested on its own: a value a'b becomes a\'b, and a\b becomes a\\b.
    for (char c : gbk) {
        if (c == '\\' || c == '\'')
            escaped.push_back('\\');
        escaped.push_back(c);
    }
    // Back to UTF-8 for the template; the whole text goes to the ANSI code page again when written.
    return platform::GbkToUtf8(escaped);
}

std::string UpdateCopy() {
    // A path relative to the installation folder, made by joining the two names with no separator
    // added between them.
    return std::string(cfg::kUpdateFolder) + std::string(cfg::kIMServerCfgFile);
}

} // namespace

bool ApplyV2Config(const TV2ConfigInfo& info) {
    // The template is UTF-8 text; the web application reads the result in the ANSI code page.
    auto templ = platform::ReadFileBytes(InstallPath(kOutConfigTemplate));
    if (!templ || !platform::FileExists(InstallPath(kOutConfigTemplate)))
        return false;
    std::string text = *templ;
    // meeting_soap and meeting_apisoap get host:port pairs, and meeting_server and meeting_host
    // both get the server address.
    const Placeholders values = {{"meeting_soap", info.serverIp + ":" + info.serverPort},
                                 {"meeting_server", info.serverIp},
                                 {"meeting_host", info.serverIp},
                                 {"meeting_port", info.serverPort},
                                 {"meeting_user", info.user},
                                 {"meeting_pwd", info.password},
                                 {"meeting_apisoap", info.apiIp + ":" + info.apiPort}};
    Placeholders quoted = values;
    // Every value is escaped before the template is filled, including the password and the
    // addresses.
    for (Placeholder& p : quoted)
        p.value = PhpQuoted(p.value);
    text = FillPlaceholders(text, quoted);
    std::string target = InstallPath(kOutConfigTarget);
    // The parent folder is created first. The whole text is then converted to GBK and written
    // atomically, so a failure in either step returns false before any client copy is touched.
    if (!platform::CreateDirectories(platform::ParentDirectory(target)) ||
        !platform::WriteFileAtomic(target, platform::Utf8ToGbk(text)))
        return false;

    std::string downUrl = DownUrl(info.serverIp, info.serverPort);
    std::string port2 = ReadConfig(cfg::Apache22Port2);
    // The update copy's browser address uses the Apache address, and the WLAN copy's uses the WLAN
    // address, both with Apache22Port2. The "&& ok" stands last so the second copy is written even
    // when the first failed.
    bool ok =
        WriteClientCopy(UpdateCopy(), ClientCopyValues(info.serverIp, info.serverPort, info.user, downUrl,
                                                       MeetingListUrl(ReadConfig(cfg::Apache22Ip), port2)));
    ok = WriteClientCopy(cfg::kUpdateWlanFile,
                         ClientCopyValues(info.serverIp, info.serverPort, info.user, downUrl,
                                          MeetingListUrl(ReadConfig(cfg::WLanIp), port2))) &&
         ok;
    return ok;
}

TV2ConfigInfo ReadV2Config() {
    TV2ConfigInfo info;
    info.serverIp = ReadConfig(cfg::V2ServerIp);
    info.serverPort = ReadConfig(cfg::V2ServerPort);
    info.apiIp = ReadConfig(cfg::V2ApiIp);
    info.apiPort = ReadConfig(cfg::V2ApiPort);
    info.user = ReadConfig(cfg::V2AccountUser);
    info.password = ReadConfig(cfg::V2AccountPwd);
    return info;
}

bool WriteV2Ini(const TV2ConfigInfo& info) {
    std::string wlan = ReadConfig(cfg::WLanIp);
    // Here the browser address prefers the WLAN address and falls back to the Apache address when
    // the WLAN address is empty.
    std::string host = wlan.empty() ? ReadConfig(cfg::Apache22Ip) : wlan;
    return WriteIniValues(
        InstallPath(cfg::kV2IniFile),
        {EntryValue(cfg::V2ServerIp, info.serverIp), EntryValue(cfg::V2ServerPort, info.serverPort),
         EntryValue(cfg::V2AccountUser, info.user), EntryValue(cfg::V2AccountPwd, info.password),
         EntryValue(cfg::V2ApiIp, info.apiIp), EntryValue(cfg::V2ApiPort, info.apiPort),
         EntryValue(cfg::V2IniDownUrl, DownUrl(info.serverIp, info.serverPort)),
         EntryValue(cfg::V2IniBrowserUrl, MeetingListUrl(host, ReadConfig(cfg::Apache22Port2)))});
}

bool ReapplyV2Config() {
    if (!platform::FileExists(InstallPath(cfg::kV2IniFile)))
        return true;
    return ApplyV2Config(ReadV2Config());
}

bool RemoveV2Config() {
    // Each of the three steps runs even when an earlier one failed; the result is true only when
    // all three succeed.
    bool ok = platform::RemoveFile(InstallPath(cfg::kV2IniFile));
    auto blank = ClientCopyValues("", "", "", "", "");
    ok = WriteClientCopy(UpdateCopy(), blank) && ok;
    ok = WriteClientCopy(cfg::kUpdateWlanFile, blank) && ok;
    return ok;
}

} // namespace core
