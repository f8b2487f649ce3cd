#pragma once
// The fixed registry of the suite's services: bits, names, install scripts and the folders they run in.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace core {

namespace services {
inline constexpr std::string_view kMysql = "NimbraMysql";
inline constexpr std::string_view kApache = "NimbraApache";
inline constexpr std::string_view kIMServer = "NimbraIMServer";
inline constexpr std::string_view kConfigServer = "NimbraConfigServer";
inline constexpr std::string_view kFileArkServer = "NimbraFileArkServer";
inline constexpr std::string_view kOfflineServer = "NimbraOfflineServer";
inline constexpr std::string_view kP2PServer = "NimbraP2PServer";
inline constexpr std::string_view kTransferServer = "NimbraTransferServer";
inline constexpr std::string_view kPushMsgService = "UC_PushMsgService";
inline constexpr std::string_view kSmsServer = "nimbrasmsserver";
// Also accepted as the database service by the database health check.
inline constexpr std::string_view kOtherMysql = "Mysql";
// The IM server's process, run by the NimbraIMServer service.
inline constexpr std::string_view kIMServerProcess = "IMServer.exe";
// Its presence in PushMsgService/ means the push-message service is installed.
inline constexpr std::string_view kPushServiceProgram = "PushMsgService.exe";
} // namespace services

// Service group masks (one per status-page row) and the bits they are made of.
namespace groups {
inline constexpr unsigned kDatabase = 0x01;
inline constexpr unsigned kWeb = 0x02;
inline constexpr unsigned kIM = 0x04;
inline constexpr unsigned kConfigServer = 0x08;
inline constexpr unsigned kFileArk = 0x10;
inline constexpr unsigned kOffline = 0x20;
inline constexpr unsigned kP2P = 0x40;
inline constexpr unsigned kTransfer = 0x80;
inline constexpr unsigned kFileCabinetRow = 0x30;
inline constexpr unsigned kTransferRow = 0xC0;
} // namespace groups

// Where a service's install script lies.
enum class ScriptFolder { Installation, IMServer };

struct ServiceEntry {
    unsigned bit; // 0 for the services outside the group masks
    std::string_view name;
    std::string_view installScript;
    ScriptFolder base;
    std::string_view folder; // relative to the base, native form, "" for the base itself
};

// In registry order (by bit, then the two services without one).
inline constexpr std::array<ServiceEntry, 10> kServiceRegistry{{
    {0x01, services::kMysql, "mysql_installservice.bat", ScriptFolder::Installation, "xampp/mysql/"},
    {0x02, services::kApache, "apache_installservice.bat", ScriptFolder::Installation, "xampp/apache/"},
    {0x04, services::kIMServer, "Install_KvIMService.bat", ScriptFolder::IMServer, ""},
    {0x08, services::kConfigServer, "Install_NimbrConfigServer.bat", ScriptFolder::Installation, ""},
    {0x10, services::kFileArkServer, "Install_NimbraFileArkServer.bat", ScriptFolder::Installation,
     "netfilesServer/"},
    {0x20, services::kOfflineServer, "Install_NimbraOfflineServer.bat", ScriptFolder::Installation,
     "offlineServer/"},
    {0x40, services::kP2PServer, "Install_NimbraP2PServer.bat", ScriptFolder::Installation, "p2p_trans/"},
    {0x80, services::kTransferServer, "Install_NimbraTransferServer.bat", ScriptFolder::Installation,
     "p2p_trans/"},
    {0, services::kPushMsgService, "InstallPushMsgService.bat", ScriptFolder::Installation,
     "PushMsgService/"},
    {0, services::kSmsServer, "Install_NimbraSMSServer.bat", ScriptFolder::Installation, "SMSSend/"},
}};

// The registry entry of a service name (exact spelling), or nothing.
const ServiceEntry* FindService(std::string_view name);
// The registry entry of one bit, or nothing.
const ServiceEntry* FindServiceByBit(unsigned bit);

// The IM server folder: the installation folder with every "NimbraAppServer" (letter case ignored)
// replaced by "NimbraIMServer", ending with '/'.
std::string IMServerFolder();

// The folder a service's install script runs in, absolute, ending with '/'.
std::string ServiceScriptFolder(const ServiceEntry& entry);

// "PushMsgService.exe" exists in PushMsgService/.
bool IsPushServiceInstalled();

// The group mask of a status-page row by its button name ("Btn_IM", ...), or nothing.
std::optional<unsigned> GroupMaskOfButton(std::string_view button);

} // namespace core
