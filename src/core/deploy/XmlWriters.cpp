/*
 * Writes the IM server's and the two FTP servers' XML settings files from the stored
 * configuration. WriteJabberConfig copies the database connection into both xdb database entries,
 * rebuilds the c2s SSL listeners and the io/ssl keys for each local address, then sets both
 * listener ports. WriteFtpServerConfig looks up the service in kFtpServers and writes its ports,
 * database login, log folder and permission directory. Both return false, leaving the file
 * unsaved, when the file is missing, fails to load or any step throws.
 */
#include "core/deploy/XmlWriters.h"

#include "core/config/ConfigCatalogue.h"
#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/deploy/SuitePaths.h"
#include "core/deploy/TXMLCtrl.h"
#include "core/util/TextUtil.h"
#include "platform/Files.h"
#include "platform/Network.h"

namespace core {
namespace {

constexpr const char* kXdb = "jabber/xdb[@id=\"xdb\"]/xdb_db/";
constexpr const char* kPthcsock = "jabber/service[@id=\"c2s\"]/pthcsock";
constexpr const char* kSslListener = "jabber/service[@id=\"c2s\"]/pthcsock/ssl";
constexpr const char* kPlainListener = "jabber/service[@id=\"c2s\"]/pthcsock/ip";
constexpr const char* kIoSsl = "jabber/io/ssl";
constexpr const char* kIoSslKey = "jabber/io/ssl/key";
constexpr const char* kPthcsockNamespace = "jabber:config:pth-csock";

// Replaces the ssl children of pthcsock with one ssl element per address, each carrying port1. It
// also replaces the key children of io/ssl with one key per address, tagged with that address in
// an ip attribute. Either part is skipped when its node is absent.
void RewriteListeners(TXMLCtrl& xml, const std::vector<std::string>& addresses, const std::string& port1) {
    TXMLNode pthcsock = xml.SelectNode(kPthcsock);
    if (pthcsock) {
        std::vector<TXMLNode> children = xml.ChildElements(pthcsock);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (TrimBlanks(it->Name()) == "ssl")
                xml.RemoveNode(*it);
        for (const std::string& address : addresses)
            xml.CreateElement(pthcsock, "ssl", kPthcsockNamespace, address, {"port", port1});
    }
    TXMLNode ioSsl = xml.SelectNode(kIoSsl);
    if (ioSsl) {
        // The key file text is read before the key elements are removed, so every new key points
        // to the same file.
        std::string keyFile = xml.NodeText(xml.SelectNode(kIoSslKey));
        for (const TXMLNode& child : xml.ChildElements(ioSsl))
            if (child.Name() == "key")
                xml.RemoveNode(child);
        for (const std::string& address : addresses)
            xml.CreateElement(ioSsl, "key", "", keyFile, {"ip", address});
    }
}

struct FtpServer {
    const char* service;
    const char* folder;
    const cfg::ConfigKey* portKey;
    const char* adminPort;
    // When false, the permission directory is the storage folder itself.
    bool offlineFolder; // the permission directory is the storage folder's AOfflineFiles
};

// The service name passed to WriteFtpServerConfig must equal one of these entries, or the write
// returns false.
constexpr FtpServer kFtpServers[] = {
    {"NimbraFileArkServer", "netfilesServer/", &cfg::FileArkPort, "14147", false},
    {"NimbraOfflineServer", "offlineServer/", &cfg::OfflinePort, "14148", true},
};

// The port as a plain decimal number; anything that is not one becomes the default.
std::string DecimalPort(const std::string& value, const std::string& fallback) {
    std::string trimmed(TrimBlanks(value));
    // Nine digits at most keeps the running number within a long. For example, " 0021 " becomes
    // "21", while "21a" or "" yields the fallback.
    if (trimmed.empty() || trimmed.size() > 9)
        return fallback;
    long number = 0;
    for (char c : trimmed) {
        if (c < '0' || c > '9')
            return fallback;
        number = number * 10 + (c - '0');
    }
    return std::to_string(number);
}

std::string SettingItem(const char* name) {
    // For example, "Admin port" gives FileZillaServer/Settings/Item[@name="Admin port"].
    return std::string("FileZillaServer/Settings/Item[@name=\"") + name + "\"]";
}

} // namespace

bool WriteJabberConfig(const std::vector<std::string>& addresses) {
    try {
        std::string path = ImServerConfigXmlPath();
        if (path.empty() || !platform::FileExists(path))
            return false;
        std::string ip = ReadConfig(cfg::DbIp);
        std::string port = ReadConfigOrDefault(cfg::DbPort);
        std::string user = ReadConfig(cfg::DbUserName);
        std::string password = ReadConfig(cfg::DbPsw);
        std::string jabberIp = ReadConfig(cfg::JabberIp);
        std::string port1 = ReadConfig(cfg::JabberPort1);
        std::string port2 = ReadConfig(cfg::JabberPort2);

        TXMLCtrl xml;
        if (!xml.LoadFromFile(path))
            return false;
        // Both databases get the same address, port, account and password.
        for (const char* db : {"zorbdb", "nimbradb"}) {
            std::string base = std::string(kXdb) + db + "/";
            xml.SetTextByPath(base + "ip", ip);
            xml.SetTextByPath(base + "port", port);
            xml.SetTextByPath(base + "user", user);
            xml.SetTextByPath(base + "pass", password);
        }
        // Empty addresses are dropped. If none remain, the single existing listener and key are
        // pointed at the configured JabberIp instead.
        std::vector<std::string> usable;
        for (const std::string& a : addresses)
            if (!a.empty())
                usable.push_back(a);
        if (usable.empty()) {
            xml.SetTextByPath(kSslListener, jabberIp);
            xml.SetAttributeByPath(kIoSslKey, "ip", jabberIp, true);
        } else {
            RewriteListeners(xml, usable, port1);
        }
        // The ports are set after either branch, so they are written whether or not the listeners
        // were rebuilt.
        xml.SetAttributeByPath(kSslListener, "port", port1, true);
        xml.SetAttributeByPath(kPlainListener, "port", port2, true);
        return xml.Save();
    } catch (...) {
        return false;
    }
}

bool WriteJabberConfig() {
    // Uses the machine's own address list.
    return WriteJabberConfig(platform::GetLocalIPList());
}

bool WriteFtpServerConfig(const std::string& serviceName) {
    try {
        const FtpServer* server = nullptr;
        for (const FtpServer& s : kFtpServers)
            if (serviceName == s.service)
                server = &s;
        if (!server)
            return false;
        std::string path = InstallPath(std::string(server->folder) + "FileZilla Server.xml");
        if (!platform::FileExists(path))
            return false;
        TXMLCtrl xml;
        if (!xml.LoadFromFile(path))
            return false;

        std::string logFolder = InstallPath(std::string(server->folder) + "Errorlog");
        // The log folder is created before the settings file points to it.
        platform::CreateDirectories(logFolder);
        std::string serverPort =
            DecimalPort(ReadConfig(*server->portKey), std::string(server->portKey->defaultValue));
        std::string storage = ReadConfig(cfg::WjgFilePath);
        std::string permissionDir = storage;
        // For the offline server, a storage folder of "D:\Files" becomes "D:\Files/AOfflineFiles",
        // which is created. An empty storage path is left empty.
        if (server->offlineFolder && !storage.empty()) {
            permissionDir = storage;
            if (permissionDir.back() != '/' && permissionDir.back() != '\\')
                permissionDir += '/';
            permissionDir += "AOfflineFiles";
            platform::CreateDirectories(permissionDir);
        }

        xml.SetTextByPath(SettingItem("Serverports"), serverPort);
        xml.SetTextByPath(SettingItem("Admin port"), server->adminPort);
        xml.SetTextByPath(SettingItem("mysql hostname"), ReadConfig(cfg::DbIp));
        xml.SetTextByPath(SettingItem("mysql username"), ReadConfig(cfg::DbUserName));
        xml.SetTextByPath(SettingItem("mysql password"), ReadConfig(cfg::DbPsw));
        xml.SetTextByPath(SettingItem("mysql port"), ReadConfigOrDefault(cfg::DbPort));
        xml.SetTextByPath(SettingItem("logfile path"), logFolder);
        // The permission directory goes into the Dir attribute of the user's Permission element.
        xml.SetAttributeByPath("FileZillaServer/Users/User/Permissions/Permission", "Dir", permissionDir,
                               true);
        return xml.Save();
    } catch (...) {
        return false;
    }
}

} // namespace core
