#pragma once
// zlib streams (level 9, zlib header and Adler-32 trailer) of configuration texts and archives.

#include <string>
#include <string_view>

namespace core {

// Block size in which streams are fed to and read from zlib.
inline constexpr size_t kZlibBlockSize = 16534;

// Appends the zlib stream of `input` to `output`. False on a zlib failure (output then incomplete).
bool CompressConfigStream(std::string_view input, std::string& output);

// Appends the inflated bytes of the zlib stream `input` to `output`. False for data that is not a
// complete zlib stream (damaged, foreign or cut short); what was inflated before the fault stays.
bool DecompressConfigStream(std::string_view input, std::string& output);

// The text with every line ended by CR LF (a final line break is added when missing).
std::string NormaliseLineEnds(std::string_view text);

} // namespace core
