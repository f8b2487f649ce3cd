#pragma once
// Several values of one INI file written in a single atomic replacement.

#include "core/config/ConfigCatalogue.h"

#include <string>
#include <vector>

namespace core {

struct IniValue {
    std::string section;
    std::string key;
    std::string value;
};

// Writes the values into the file at `path` (created when missing, other lines kept) in one atomic
// replacement under the suite file lock. False, with the file untouched, when it cannot be read or
// written or a name is unusable.
bool WriteIniValues(const std::string& path, const std::vector<IniValue>& values);

// The section and key of a catalogue entry with a value, for a file of the entry's form (the entry's
// own file name is not used).
IniValue EntryValue(const cfg::ConfigKey& entry, const std::string& value);

} // namespace core
