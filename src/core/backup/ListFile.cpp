/*
 * Stores and reads the list files as GBK text with one entry a line. Saving ends every line, the
 * last one too, with CR LF and writes through an atomic write; loading splits on LF and strips a
 * CR left before it.
 */
#include "core/backup/ListFile.h"

#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

namespace core {

bool SaveListFile(const std::string& path, const std::vector<std::string>& lines) {
    try {
        std::string text;
        // An empty list gives an empty file.
        for (const std::string& line : lines) {
            text += line;
            text += "\r\n";
        }
        return platform::WriteFileAtomic(path, platform::Utf8ToGbk(text));
    } catch (...) {
        return false;
    }
}

std::optional<std::vector<std::string>> LoadListFile(const std::string& path) {
    auto bytes = platform::ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    std::string text = platform::GbkToUtf8(*bytes);
    std::vector<std::string> lines;
    size_t start = 0;
    // The loop stops at the end of the text, so the final line end produces no extra empty entry,
    // while "a\r\n\r\nb" still keeps its empty middle entry.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace core
