/*
 * Builds version 4 GUID texts from 16 random bytes and, from them, unique temporary configuration
 * file names.
 */
#include "core/config/Guid.h"

#include <array>
#include <cstdio>
#include <random>
#include <sys/random.h>

namespace core {

std::string NewGuidText() {
    std::array<unsigned char, 16> bytes{};
    // If getrandom fails or returns fewer than 16 bytes, all 16 bytes are drawn again from
    // std::random_device.
    if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        std::random_device rd;
        for (auto& b : bytes)
            b = static_cast<unsigned char>(rd());
    }
    // Sets the version nibble to 4 and the variant bits to binary 10, as RFC 4122 requires for
    // random GUIDs.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    text.reserve(32);
    char hex[3];
    for (unsigned char b : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        text += hex;
    }
    return text;
}

std::string TempConfigFileName(const std::string& folder) {
    return folder + "$$" + NewGuidText() + ".db";
}

} // namespace core
