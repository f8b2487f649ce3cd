/*
 * Holds an INI text as its GBK lines and answers every lookup by scanning them. FindSection finds
 * the first header whose name matches, SectionEnd finds the next header, and Value, SetValue and
 * Keys work only on the lines between the two. Names from the file are converted to UTF-8 before
 * comparison, so callers pass UTF-8 names and values. SetValue rewrites or inserts a single line,
 * and ToBytes joins the lines with CR LF, so untouched lines keep their bytes.
 */
#include "core/config/IniDocument.h"

#include "core/util/TextUtil.h"
#include "platform/TextCodec.h"

namespace core {
namespace {

constexpr size_t npos = std::string::npos;

// Section name of a header line ("[name]"), if the line is one.
std::optional<std::string_view> HeaderName(std::string_view line) {
    std::string_view t = TrimBlanks(line);
    if (t.size() < 2 || t.front() != '[')
        return std::nullopt;
    // Text after the first ']' is ignored, so "[Main] ; note" names Main, and "[]" gives an empty
    // name.
    size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return TrimBlanks(t.substr(1, close - 1));
}

// Key name of a "key=value" line, if the line is one.
std::optional<std::string_view> KeyName(std::string_view line) {
    // Splits at the first '=', so a value may itself contain '='. A line without '=', such as a
    // blank line, is not a key.
    size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return TrimBlanks(line.substr(0, eq));
}

// The file side is GBK and the caller side UTF-8, so the file name is converted before the
// case-blind comparison.
bool NameMatches(std::string_view gbkName, std::string_view utf8Name) {
    return SameTextIgnoringCase(platform::GbkToUtf8(gbkName), utf8Name);
}

bool HasLineBreak(std::string_view text) {
    // The explicit length of 3 keeps the NUL byte in the set; a plain literal would end before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string_view Unquote(std::string_view v) {
    v = TrimBlanks(v);
    // Quotes are removed only when both ends match and the value is at least two characters long,
    // so "x stays as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

} // namespace

IniDocument IniDocument::FromBytes(std::string_view gbk) {
    IniDocument doc;
    size_t start = 0;
    while (start < gbk.size()) {
        size_t nl = gbk.find('\n', start);
        // A CR before the LF is dropped. A last line without LF is kept, but text ending in LF
        // gives no empty last line. For example, "a\r\nb\n" gives the lines "a" and "b", and empty
        // input gives no lines.
        std::string_view line = gbk.substr(start, nl == std::string_view::npos ? npos : nl - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        doc.lines_.emplace_back(line);
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    return doc;
}

std::string IniDocument::ToBytes() const {
    std::string out;
    size_t total = 0;
    for (const auto& l : lines_)
        total += l.size() + 2;
    out.reserve(total);
    for (const auto& l : lines_) {
        out += l;
        out += "\r\n";
    }
    return out;
}

size_t IniDocument::FindSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto name = HeaderName(lines_[i]);
        if (name && NameMatches(*name, section))
            return i;
    }
    return npos;
}

size_t IniDocument::SectionEnd(size_t header) const {
    size_t i = header + 1;
    // A section runs to the next header line or to the end of the text, and its blank lines belong
    // to it.
    while (i < lines_.size() && !HeaderName(lines_[i]))
        ++i;
    return i;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
    size_t header = FindSection(section);
    if (header == npos)
        return std::nullopt;
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        auto name = KeyName(lines_[i]);
        if (name && NameMatches(*name, key)) {
            std::string_view line = lines_[i];
            // The value starts after the first '='. It is trimmed and unquoted while still GBK,
            // and only then converted.
            return platform::GbkToUtf8(Unquote(line.substr(line.find('=') + 1)));
        }
    }
    return std::nullopt;
}

bool IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    // A line break in a name or value would split the stored line into several lines that read
    // back differently.
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    // A ']' in a section name would end the header early, an '=' in a key would move the split
    // point, and blanks around a name are trimmed on reading. Any of these would stop the name
    // from reading back as itself.
    if (section.find(']') != npos || key.find('=') != npos || TrimBlanks(key) != key ||
        TrimBlanks(section) != section)
        return false;
    std::string gbkKey = platform::Utf8ToGbk(key);
    std::string line = gbkKey + "=" + platform::Utf8ToGbk(value);
    size_t header = FindSection(section);
    if (header == npos) {
        lines_.push_back("[" + platform::Utf8ToGbk(section) + "]");
        lines_.push_back(std::move(line));
        return true;
    }
    size_t end = SectionEnd(header);
    // Tracks the last non-blank line, so a new key goes before the blank lines that separate
    // sections. For example, with "[A]", "x=1", "", "[B]", adding y gives "[A]", "x=1", "y=2", "",
    // "[B]".
    size_t lastContent = header;
    for (size_t i = header + 1; i < end; ++i) {
        auto name = KeyName(lines_[i]);
        if (name && NameMatches(*name, key)) {
            // Keep the key as the file spells it; only the value changes.
            lines_[i] = std::string(*name) + "=" + platform::Utf8ToGbk(value);
            return true;
        }
        if (!TrimBlanks(lines_[i]).empty())
            lastContent = i;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastContent + 1), std::move(line));
    return true;
}

bool IniDocument::HasSection(std::string_view section) const {
    return FindSection(section) != npos;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    size_t header = FindSection(section);
    if (header == npos)
        return keys;
    size_t end = SectionEnd(header);
    // Lines such as "=v", which have an empty key name, are not listed.
    for (size_t i = header + 1; i < end; ++i)
        if (auto name = KeyName(lines_[i]); name && !name->empty())
            keys.push_back(platform::GbkToUtf8(*name));
    return keys;
}

} // namespace core
