/*
 * Wraps zlib deflate and inflate over in-memory strings. Data passes through a stack buffer of
 * kZlibBlockSize bytes and is appended to the caller's string. Text line ends can also be
 * rewritten to CR LF.
 */
#include "core/config/ZlibStream.h"

#include <algorithm>
#include <zlib.h>

namespace core {

bool CompressConfigStream(std::string_view input, std::string& output) {
    z_stream zs{};
    if (deflateInit(&zs, 9) != Z_OK)
        return false;
    unsigned char buffer[kZlibBlockSize];
    bool ok = true;
    size_t offset = 0;
    // Full blocks first, then the remainder; Z_FINISH with the last one (or with nothing).
    do {
        // Empty input gives a single chunk of 0 bytes with Z_FINISH, which still makes a valid
        // empty stream. 40000 bytes give chunks of 16534, 16534 and 6932, and only the last is
        // sent with Z_FINISH.
        size_t chunk = std::min(kZlibBlockSize, input.size() - offset);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data() + offset));
        zs.avail_in = static_cast<uInt>(chunk);
        offset += chunk;
        int flush = offset >= input.size() ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        do {
            zs.next_out = buffer;
            zs.avail_out = sizeof buffer;
            rc = deflate(&zs, flush);
            if (rc == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            output.append(reinterpret_cast<char*>(buffer), sizeof buffer - zs.avail_out);
        } while (zs.avail_out == 0);
        // A finishing pass counts as successful only when deflate reports Z_STREAM_END.
        if (!ok || (flush == Z_FINISH && rc != Z_STREAM_END)) {
            ok = ok && rc == Z_STREAM_END;
            break;
        }
    } while (offset < input.size());
    deflateEnd(&zs);
    return ok;
}

bool DecompressConfigStream(std::string_view input, std::string& output) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    zs.avail_in = static_cast<uInt>(input.size());
    unsigned char buffer[kZlibBlockSize];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = buffer;
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        // These are hard failures, and their output is not appended. Output from Z_OK and
        // Z_STREAM_END is kept.
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR)
            break;
        output.append(reinterpret_cast<char*>(buffer), sizeof buffer - zs.avail_out);
        if (rc == Z_BUF_ERROR)
            break; // no progress possible: the input ended before the stream did
    }
    inflateEnd(&zs);
    // Only a stream that reached its end counts as success, so data that is cut short returns
    // false even though some output was appended.
    return rc == Z_STREAM_END;
}

std::string NormaliseLineEnds(std::string_view text) {
    std::string out;
    // Reserves room for the added CR bytes, estimated as one per 16 characters.
    out.reserve(text.size() + text.size() / 16 + 2);
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view line =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // For example, "a\nb\r\nc" becomes "a\r\nb\r\nc\r\n".
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out.append(line);
        out.append("\r\n");
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    return out;
}

} // namespace core
