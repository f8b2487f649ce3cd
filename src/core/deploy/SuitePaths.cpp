/*
 * Derives the IM server folder and its config.xml by cutting the installation folder at its first
 * case-sensitive "NimbraAppServer"; without that text, both paths are empty.
 */
#include "core/deploy/SuitePaths.h"

#include "core/config/InstallFolder.h"

namespace core {

std::string ImServerFolder() {
    std::string install = InstallFolder();
    auto at = install.find("NimbraAppServer");
    if (at == std::string::npos)
        return std::string();
    return install.substr(0, at) + "NimbraIMServer/";
}

std::string ImServerConfigXmlPath() {
    std::string folder = ImServerFolder();
    return folder.empty() ? std::string() : folder + "config.xml";
}

} // namespace core
