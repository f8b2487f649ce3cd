#pragma once
// A byte count as the backup pages show it: B, KB, MB or GB with at most two decimals.

#include <cstdint>
#include <string>

namespace core {

// Up to 1024: "<n>B"; up to 1 MiB: KB; up to 1 GiB: MB; above: GB. Two decimals rounded half to even,
// written in their shortest form without a blank: "1024B", "1.5KB", "12.34GB".
std::string SizeText(std::uint64_t bytes);

} // namespace core
