/*
 * Computes the MD5 digest of text and sorts branding file contents onto one of two paths. A zlib
 * stream is inflated and plain text is copied. Two local checks, one on the first two bytes and
 * one on every byte, choose the path.
 */
#include "core/app/SuiteCommon.h"

#include "core/config/ZlibStream.h"
#include "platform/TextCodec.h"

#include <openssl/evp.h>

namespace core {
namespace {

bool LooksLikeZlibHeader(std::string_view data) {
    if (data.size() < 2)
        return false;
    auto cmf = static_cast<unsigned char>(data[0]);
    auto flg = static_cast<unsigned char>(data[1]);
    // The low nibble of the first byte must be 8 (deflate) and the window field at most 7. Both
    // bytes read as a big-endian number must divide by 31. For 0x78 0x9C, 0x789C is 30876 = 31 ×
    // 996, so it passes.
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0;
}

bool LooksLikeText(std::string_view data) {
    // NUL and any control character other than CR, LF and tab mark the data as binary.
    for (unsigned char c : data)
        if (c == 0 || (c < 0x20 && c != '\r' && c != '\n' && c != '\t'))
            return false;
    return true;
}

} // namespace

std::string MD5(std::string_view text) {
    std::string bytes = platform::Utf8ToGbk(text);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first, so a byte 0x3A gives "3a".
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0F]);
    }
    return out;
}

bool DecompressStream(std::string_view input, std::string& output) {
    if (LooksLikeZlibHeader(input)) {
        // The stream inflates into a separate string, so a failed inflate leaves output untouched.
        // On both success paths the result is appended to output, never replacing what it held.
        std::string inflated;
        if (!DecompressConfigStream(input, inflated))
            return false;
        output += inflated;
        return true;
    }
    if (input.empty() || !LooksLikeText(input))
        return false;
    output.append(input);
    return true;
}

} // namespace core
