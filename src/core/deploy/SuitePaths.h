#pragma once
// Folders of the suite that the deployment derives from the installation folder.

#include <string>

namespace core {

// The IM server's folder: the installation folder up to its first "NimbraAppServer" (letter case
// counts) followed by "NimbraIMServer/". "" when the installation folder holds no "NimbraAppServer".
std::string ImServerFolder();

// The IM server's config.xml, or "" when the folder is unknown.
std::string ImServerConfigXmlPath();

} // namespace core
