/*
 * ASCII-only text helpers. Case folding changes only A to Z, so the bytes of multi-byte UTF-8 text
 * pass through unchanged and are compared exactly. The replace, split and format helpers build new
 * strings and leave their input alone, while TrimBlanks returns a view into its argument.
 */
#include "core/util/TextUtil.h"

namespace core {
namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    // Folding never changes length, so texts of different lengths can never match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// The view points into `text`, so the caller's string must outlive it. CR and LF are not blanks,
// and an all-blank text gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(begin, end - begin);
}

std::string ReplaceAllIgnoringCase(std::string_view text, std::string_view what, std::string_view with) {
    // An empty `what` would match at every position, so the text is returned unchanged.
    if (what.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // Matches are taken left to right without overlap, and inserted text is not searched
        // again: "aAa" with "aa" replaced by "b" gives "ba".
        if (i + what.size() <= text.size() && SameTextIgnoringCase(text.substr(i, what.size()), what)) {
            out.append(with);
            i += what.size();
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
    if (what.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (true) {
        size_t hit = text.find(what, i);
        if (hit == std::string_view::npos)
            break;
        out.append(text.substr(i, hit - i));
        out.append(with);
        i = hit + what.size();
    }
    out.append(text.substr(i));
    return out;
}

// Every separator ends a part, so "" gives {""}, "a,,b" gives {"a", "", "b"} and "a," gives {"a",
// ""}.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t hit = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, hit == std::string_view::npos ? std::string_view::npos : hit - start));
        if (hit == std::string_view::npos)
            break;
        start = hit + 1;
    }
    return parts;
}

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        // A "%s" with no argument left stays as written, and arguments beyond the last "%s" are
        // ignored. "%%s" gives "%" followed by the argument, because the first "%" is followed by
        // "%", not "s".
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next != args.end()) {
            out.append(*next++);
            ++i;
        } else {
            out.push_back(format[i]);
        }
    }
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps a prefix longer than the text, so the comparison simply fails.
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    // The length test comes first because substr with a position past the end would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace core
