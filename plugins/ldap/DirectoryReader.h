#pragma once
// Reads the organisational units and the people below the base DN of an LDAP directory.

#include "ProviderFiles.h"

#include <map>
#include <string>
#include <vector>

namespace ldapprovider {

struct DirectoryPerson {
    // The names of the organisational units from the top down to the person's own unit.
    std::vector<std::string> unitPath;
    // Attribute (lower case) -> first value (UTF-8).
    std::map<std::string, std::string> attributes;
};

struct DirectoryContent {
    std::vector<std::vector<std::string>> units; // each unit as its path from the top
    std::vector<DirectoryPerson> people;
};

// Binds with the settings' administrator DN and password (anonymously without a DN). False with the
// reason in `error`.
bool TestDirectory(const DirectorySettings& settings, std::string& error);

// Reads every organisational unit and every entry of the settings' filter below the base DN.
bool ReadDirectory(const DirectorySettings& settings, DirectoryContent& content, std::string& error);

} // namespace ldapprovider
