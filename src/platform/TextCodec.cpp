#include "platform/TextCodec.h"

#include <cerrno>
#include <iconv.h>

namespace platform {
namespace {

// iconv descriptors are not thread-safe; each conversion opens its own.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `in`; on an invalid or incomplete sequence appends `replacement`, skips `skip` bytes
    // (for UTF-8 input: the whole malformed sequence) and carries on.
    std::string run(std::string_view in, std::string_view replacement, bool* clean) {
        std::string out;
        out.reserve(in.size() * 3 / 2 + 16);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[4096];
        if (clean)
            *clean = true;
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, dst - buffer);
            if (r != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: one bad byte (or one bad character) at src.
            if (clean)
                *clean = false;
            out.append(replacement);
            size_t skip = 1;
            if (errno == EILSEQ && replacement == "?")
                skip = ValidUtf8Length(src, srcLeft);
            src += skip;
            srcLeft -= skip;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        return out;
    }

private:
    // Length of the well-formed UTF-8 character at `p` (a character GBK cannot hold), else 1.
    static size_t ValidUtf8Length(const char* p, size_t left) {
        unsigned char lead = static_cast<unsigned char>(p[0]);
        size_t n = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
        if (n > left)
            return 1;
        for (size_t i = 1; i < n; ++i)
            if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80)
                return 1;
        return n;
    }

    iconv_t cd_;
};

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

std::string GbkToUtf8(std::string_view gbk) {
    if (IsAscii(gbk))
        return std::string(gbk);
    Converter c("UTF-8", "GBK");
    if (!c.ok())
        return std::string(gbk);
    return c.run(gbk, "\xEF\xBF\xBD", nullptr);
}

std::string Utf8ToGbk(std::string_view utf8) {
    if (IsAscii(utf8))
        return std::string(utf8);
    Converter c("GBK", "UTF-8");
    if (!c.ok())
        return std::string(utf8);
    return c.run(utf8, "?", nullptr);
}

bool IsValidGbk(std::string_view bytes) {
    if (IsAscii(bytes))
        return true;
    Converter c("UTF-8", "GBK");
    bool clean = false;
    c.run(bytes, "", &clean);
    return clean;
}

} // namespace platform
