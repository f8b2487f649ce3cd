/*
 * Connects the suite's stored settings to the IM server's message-monitor files. IsVisible unpacks
 * the compressed visibility file into a temporary INI copy beside it, reads one flag and deletes
 * the copy. The two Write functions read values from the configuration store and push them into
 * XML files in the IM server folder through one load-edit-save helper. Either one fails as a whole
 * when the folder is unknown or the file cannot be loaded or saved.
 */
#include "core/integrations/MsgMonitor.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/IniFile.h"
#include "core/config/InstallFolder.h"
#include "core/config/ZlibStream.h"
#include "core/deploy/SuitePaths.h"
#include "core/deploy/TXMLCtrl.h"
#include "core/util/TextUtil.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"

#include <cstdlib>

namespace core {
namespace {

// The sessions and the conference services each carry their own msg_monitor node, so the switch is
// written to both to keep them in agreement.
constexpr const char* kSwitchPaths[] = {"jabber/service[@id=\"sessions\"]/jsm/msg_monitor",
                                        "jabber/service[@id=\"conference\"]/conference/msg_monitor"};

// A case-insensitive "true" or a whole nonzero integer counts as true: " 1 " gives true, while
// "0", "yes", "" and "2x" give false because strtol must consume the whole trimmed text.
bool ReadIniBool(const std::string& text) {
    std::string value(TrimBlanks(text));
    if (SameTextIgnoringCase(value, "true"))
        return true;
    char* end = nullptr;
    long number = std::strtol(value.c_str(), &end, 10);
    return !value.empty() && end && *end == '\0' && number != 0;
}

// Loads, edits and saves one XML file of the IM server.
template <typename Edit> bool EditImServerXml(const std::string& fileName, Edit edit) {
    std::string folder = ImServerFolder();
    if (folder.empty())
        return false;
    TXMLCtrl xml;
    if (!xml.LoadFromFile(folder + fileName))
        return false;
    edit(xml);
    return xml.Save();
}

} // namespace

bool TMsgMonitorConfig::IsVisible() {
    std::string path = InstallPath(cfg::kMsgMonitorCfgFile);
    auto packed = platform::ReadFileBytes(path);
    if (!packed || !platform::FileExists(path))
        return false;
    std::string temp = platform::ParentDirectory(path) + "tmp_" + std::string(cfg::kMsgMonitorCfgFile);
    platform::RemoveFile(temp);
    std::string text;
    bool visible = false;
    // ReadIniValue takes a path, so the unpacked text goes through the temporary file. A failed
    // unpack or write leaves visible false, and the removal before and after keeps a stale copy
    // from being read.
    if (DecompressConfigStream(*packed, text) && platform::WriteFileAtomic(temp, text))
        visible = ReadIniBool(ReadIniValue(temp, std::string(cfg::MsgMonitorVisible.section),
                                           std::string(cfg::MsgMonitorVisible.key)));
    platform::RemoveFile(temp);
    return visible;
}

bool WriteMsgMonitorSwitch() {
    std::string value = ReadConfig(cfg::IsOpenMsgMonitor);
    return EditImServerXml("config.xml", [&](TXMLCtrl& xml) {
        for (const char* path : kSwitchPaths)
            xml.SetTextByPath(path, value);
    });
}

bool WriteMsgMonitorDb() {
    std::string ip = ReadConfig(cfg::DbIp);
    std::string port = ReadConfigOrDefault(cfg::DbPort);
    std::string user = ReadConfig(cfg::DbUserName);
    std::string password = ReadConfig(cfg::DbPsw);
    std::string backup = ImServerFolder() + "msg_backup";
    return EditImServerXml("msgmonitor.xml", [&](TXMLCtrl& xml) {
        for (const char* db : {"msg_db", "user_db"}) {
            std::string base = std::string("dbconfig/") + db + "/";
            xml.SetTextByPath(base + "ip", ip);
            xml.SetTextByPath(base + "port", port);
            xml.SetTextByPath(base + "user", user);
            xml.SetTextByPath(base + "pass", password);
        }
        // Only msg_db gets the backup path; user_db receives the same address and credentials but
        // no path.
        xml.SetTextByPath("dbconfig/msg_db/path", backup);
    });
}

} // namespace core
