/*
 * Prepares and runs the firewall-rule scripts in FireWall/. PrepareFirewallScripts fills the
 * program-path placeholders of the four scripts and keeps a copy of this family's delete script
 * for uninstallation. RemoveFirewallRules and AddFirewallRules run the family's scripts.
 * RefreshUninstallScript replaces the uninstall script from its template. Every public function
 * turns an exception into false.
 */
#include "core/deploy/FirewallScripts.h"

#include "core/config/ConfigStore.h"
#include "core/config/InstallFolder.h"
#include "core/deploy/ServiceRegistry.h"
#include "core/util/TextUtil.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/Scripts.h"
#include "platform/TextCodec.h"

#include <array>
#include <utility>

namespace core {
namespace {

constexpr std::string_view kFirewallFolder = "FireWall/";
constexpr std::string_view kUninstallCopy = "DelFireWallByUnInstall.bat";
constexpr std::string_view kUninstallTemplate = "ConfigModel/Uninstall_allwithmysql.bat";
constexpr std::string_view kUninstallScript = "Uninstall_all.bat";

std::string FirewallFolder() {
    // The folder always ends with a separator, so script names can be appended directly.
    return WithTrailingSlash(InstallPath(kFirewallFolder));
}

// The placeholders in the order they are replaced, with the path each stands for.
std::array<std::pair<std::string_view, std::string>, 10> Placeholders() {
    // The install and IM server folders are read once per call. Every entry is one of them plus a
    // relative path.
    const std::string install = InstallFolder();
    const std::string im = IMServerFolder();
    return {{
        {"Path_KvIMService", im + NativePath("IMServer\\KvIMService.exe")},
        {"Path_IMConfigMgr", install + "IMConfigMgr.exe"},
        {"Path_IMServer", im + NativePath("IMServer\\IMServer.exe")},
        {"Path_transserver", install + NativePath("p2p_trans\\transserver.exe")},
        {"Path_KorvelIMService", install + NativePath("p2p_trans\\KorvelIMService.exe")},
        {"Path_FileZillaServer", install + NativePath("netfilesServer\\FileZillaServer.exe")},
        {"Path_offlineserver", install + NativePath("offlineServer\\offlineserver.exe")},
        {"Path_ConfigDeliverSvc", install + "KV_ConfigDeliverSvc.exe"},
        {"Path_httpd", install + NativePath("xampp\\apache\\bin\\httpd.exe")},
        {"Path_mysqld", install + NativePath("xampp\\mysql\\bin\\mysqld.exe")},
    }};
}

std::string Script(const char* verb) {
    // For example, with family "XP", Script("Del") gives "DelFireWall_XP.bat".
    return std::string(verb) + "FireWall_" + FirewallFamily() + ".bat";
}

} // namespace

std::string FirewallFamily() {
    // Only the exact value "XP" selects XP. An empty, missing or other value gives "W7".
    return ReadConfigOrDefault(cfg::FirewallFamily) == "XP" ? "XP" : "W7";
}

bool PrepareFirewallScripts() {
    try {
        const std::string folder = FirewallFolder();
        const auto placeholders = Placeholders();
        bool ok = true;
        for (const char* name :
             {"AddFireWall_W7.bat", "AddFireWall_XP.bat", "DelFireWall_W7.bat", "DelFireWall_XP.bat"}) {
            // The outer `path` is the one written at the end. The loop's structured binding `path`
            // below shadows it only inside the replacement loop.
            std::string path = ResolvePathIgnoringCase(folder, name);
            auto bytes = platform::ReadFileBytes(path);
            // An unreadable or missing script is skipped and does not make the result false.
            if (!bytes)
                continue;
            // The scripts are GBK text; the replacement works on the decoded text so that no match can
            // start inside a double-byte character.
            bool gbk = platform::IsValidGbk(*bytes);
            std::string text = gbk ? platform::GbkToUtf8(*bytes) : *bytes;
            for (const auto& [placeholder, path] : placeholders)
                text = ReplaceAllIgnoringCase(text, placeholder, path);
            // Text that was GBK is encoded back to GBK. Other text is written as it was read.
            std::string out = gbk ? platform::Utf8ToGbk(text) : text;
            // A file is rewritten only when a placeholder actually changed. A failed write marks
            // the result false but the other scripts are still processed.
            if (out != *bytes && !platform::WriteFileAtomic(path, out))
                ok = false;
        }
        // The copy is made only when the family's delete script exists. Its absence is not a
        // failure.
        std::string source = ResolvePathIgnoringCase(folder, Script("Del"));
        if (platform::FileExists(source) &&
            !platform::CopyFileAtomic(source, ResolvePathIgnoringCase(folder, kUninstallCopy)))
            ok = false;
        return ok;
    } catch (...) {
        return false;
    }
}

bool RemoveFirewallRules() {
    try {
        // The result is the script runner's, with FireWall/ as its working folder.
        return platform::RunScriptAndWait(Script("Del"), FirewallFolder());
    } catch (...) {
        return false;
    }
}

bool AddFirewallRules() {
    try {
        return platform::RunScriptAndWait(Script("Add"), FirewallFolder());
    } catch (...) {
        return false;
    }
}

bool RefreshUninstallScript() {
    try {
        std::string source = InstallPath(kUninstallTemplate);
        // Without the template there is nothing to refresh, which counts as success.
        if (!platform::FileExists(source))
            return true;
        std::string target = InstallPath(kUninstallScript);
        // The old script is removed first, and the result of that removal is ignored.
        platform::RemoveFile(target);
        return platform::CopyFileAtomic(source, InstallFolder() + std::string(kUninstallScript));
    } catch (...) {
        return false;
    }
}

} // namespace core
