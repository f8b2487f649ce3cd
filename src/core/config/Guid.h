#pragma once
// Fresh GUID texts and the temporary configuration file names built from them.

#include <string>

namespace core {

// 32 lower-case hexadecimal digits of a new random (version 4) GUID.
std::string NewGuidText();

// folder + "$$" + NewGuidText() + ".db"; `folder` ends with a separator.
std::string TempConfigFileName(const std::string& folder);

} // namespace core
