#pragma once
// The suite's common library: the digest shared with the database and the branding file reader.

#include <string>
#include <string_view>

namespace core {

// MD5 of the text's GBK bytes as 32 lower-case hexadecimal digits (what MySQL's md5() gives for them).
std::string MD5(std::string_view text);

// Turns the bytes of the branding file into its INI text: a zlib stream is inflated, plain text is
// taken as it stands. False for anything else (binary data, a damaged or cut-short stream).
bool DecompressStream(std::string_view input, std::string& output);

} // namespace core
