/*
 * Lookups over the fixed service registry: a service by name or bit, the folder its install script
 * runs in, whether the push-message program is present, and which group mask a status-page row
 * button stands for.
 */
#include "core/deploy/ServiceRegistry.h"

#include "core/config/InstallFolder.h"
#include "core/util/TextUtil.h"
#include "platform/Files.h"

namespace core {

const ServiceEntry* FindService(std::string_view name) {
    for (const auto& e : kServiceRegistry)
        if (e.name == name)
            return &e;
    return nullptr;
}

const ServiceEntry* FindServiceByBit(unsigned bit) {
    // Bit 0 marks the two services outside the group masks, so it is refused here rather than
    // matching the first of them.
    if (bit == 0)
        return nullptr;
    for (const auto& e : kServiceRegistry)
        if (e.bit == bit)
            return &e;
    return nullptr;
}

std::string IMServerFolder() {
    return WithTrailingSlash(ReplaceAllIgnoringCase(InstallFolder(), "NimbraAppServer", "NimbraIMServer"));
}

std::string ServiceScriptFolder(const ServiceEntry& entry) {
    // IMServer entries resolve under the derived IM server folder and all others under the
    // installation folder; the entry's folder is then resolved below that base with letter case
    // ignored.
    std::string base = entry.base == ScriptFolder::IMServer ? IMServerFolder() : InstallFolder();
    if (entry.folder.empty())
        return base;
    return WithTrailingSlash(ResolvePathIgnoringCase(base, entry.folder));
}

bool IsPushServiceInstalled() {
    // The registry holds the push-message service, so the pointer is never null here.
    const ServiceEntry* push = FindService(services::kPushMsgService);
    return platform::FileExists(ServiceScriptFolder(*push) + std::string(services::kPushServiceProgram));
}

// Only the six service-row buttons map to a mask; any other name gives nothing.
std::optional<unsigned> GroupMaskOfButton(std::string_view button) {
    if (button == "Btn_IM")
        return groups::kIM;
    if (button == "Btn_wjg")
        return groups::kFileCabinetRow;
    if (button == "Btn_trans")
        return groups::kTransferRow;
    if (button == "Btn_web")
        return groups::kWeb;
    if (button == "Btn_sys")
        return groups::kConfigServer;
    if (button == "Btn_db")
        return groups::kDatabase;
    return std::nullopt;
}

} // namespace core
