/*
 * Builds SQL literals and statement texts. Escaped puts a value between single quotes and escapes
 * quotes, backslashes and NUL bytes, and Q, E and W are built on it. R and RList pass numbers
 * through untouched and quote anything else; RList first checks with SplitWellFormedList and
 * IsNumber whether the caller's list is already well formed. Format fills placeholders with values
 * that must already be SQL text. All work is byte by byte, so multi-byte UTF-8 passes through
 * unchanged.
 */
#include "core/db/SqlQuote.h"

#include <cctype>
#include <vector>

namespace core::sql {
namespace {

// Example: it's gives 'it''s' with backslashQuote false and 'it\'s' with true. A backslash is
// doubled in both styles.
std::string Escaped(std::string_view value, bool backslashQuote) {
    std::string out;
    // Two extra bytes cover the quotes; escapes may still make the string grow past this.
    out.reserve(value.size() + 2);
    out.push_back('\'');
    for (char c : value) {
        if (c == '\'')
            out += backslashQuote ? "\\'" : "''";
        else if (c == '\\')
            out += "\\\\";
        else if (c == '\0')
            out += "\\0";
        else
            out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Only space, tab, CR and LF count as blanks; other whitespace is kept.
std::string_view Trimmed(std::string_view v) {
    while (!v.empty() && IsBlank(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && IsBlank(v.back()))
        v.remove_suffix(1);
    return v;
}

// [+-]digits[.digits]
bool IsNumber(std::string_view v) {
    // Examples: -12 and +3.5 pass, while .5, 5., 1e3 and the empty text fail. Surrounding blanks
    // also fail, so callers trim first.
    size_t i = 0;
    if (i < v.size() && (v[i] == '-' || v[i] == '+'))
        ++i;
    size_t digits = 0;
    while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) {
        ++i;
        ++digits;
    }
    if (digits == 0)
        return false;
    if (i < v.size() && v[i] == '.') {
        ++i;
        size_t fraction = 0;
        while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) {
            ++i;
            ++fraction;
        }
        if (fraction == 0)
            return false;
    }
    return i == v.size();
}

// Splits a list whose items are numbers or well-formed literals ('...' with quotes doubled or
// escaped by a backslash, as Q writes them). False when the text is not such a list.
bool SplitWellFormedList(std::string_view list, std::vector<std::string_view>& items) {
    size_t i = 0;
    while (true) {
        // start is taken before the blanks are skipped, so each item keeps its leading blanks and
        // the list can be returned byte for byte.
        size_t start = i;
        while (i < list.size() && IsBlank(list[i]))
            ++i;
        if (i < list.size() && list[i] == '\'') {
            ++i;
            while (true) {
                // A literal that is never closed, or a NUL byte inside it, rejects the whole list.
                if (i >= list.size() || list[i] == '\0')
                    return false;
                // A backslash escapes the next byte, as the server reads it: it never ends the literal.
                if (list[i] == '\\') {
                    if (i + 1 >= list.size() || list[i + 1] == '\0')
                        return false;
                    i += 2;
                    continue;
                }
                if (list[i] == '\'') {
                    // A doubled quote is one quote inside the literal, not its end.
                    if (i + 1 < list.size() && list[i + 1] == '\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // After a literal only blanks may come before the comma; anything else fails the check
            // further down.
            while (i < list.size() && IsBlank(list[i]))
                ++i;
        } else {
            // An unquoted item runs to the next comma and must be a number once trimmed, so an
            // empty item, such as one between two commas, fails.
            while (i < list.size() && list[i] != ',')
                ++i;
            if (!IsNumber(Trimmed(list.substr(start, i - start))))
                return false;
        }
        // Example: 1, 'a''b' ,2 splits into three items and is accepted.
        items.push_back(list.substr(start, i - start));
        if (i >= list.size())
            return true;
        if (list[i] != ',')
            return false;
        ++i;
    }
}

} // namespace

std::string Q(std::string_view value) {
    return Escaped(value, false);
}

std::string E(std::string_view value) {
    return Escaped(value, true);
}

std::string W(std::string_view value) {
    return Escaped(value, false);
}

std::string R(std::string_view value) {
    // Example: 42 stays 42, while 42abc becomes '42abc'.
    if (IsNumber(value))
        return std::string(value);
    return Q(value);
}

std::string RList(std::string_view list) {
    // An empty list stays empty text, not ''.
    if (list.empty())
        return {};
    std::vector<std::string_view> items;
    // A well-formed list is returned unchanged, so its literals are never quoted a second time.
    if (SplitWellFormedList(list, items))
        return std::string(list);
    // Not a clean list: every comma-separated part becomes one value.
    std::string out;
    size_t start = 0;
    while (true) {
        size_t comma = list.find(',', start);
        // For the last item the length npos takes the rest of the text.
        std::string_view item = list.substr(start, comma == std::string_view::npos ? comma : comma - start);
        std::string_view t = Trimmed(item);
        // Numbers keep their own blanks; other items are quoted after trimming. Example: 1, x'y
        // becomes 1,'x''y'.
        out += IsNumber(t) ? std::string(item) : Q(t);
        if (comma == std::string_view::npos)
            break;
        out.push_back(',');
        start = comma + 1;
    }
    return out;
}

std::string N(int64_t value) {
    return std::to_string(value);
}

std::string Format(std::string_view format, std::initializer_list<std::string> values) {
    // The pointers refer into the initializer_list, which lives for the whole call.
    std::vector<const std::string*> v;
    for (const auto& s : values)
        v.push_back(&s);
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // A lone % at the end of the format is copied as it is.
        if (c != '%' || i + 1 >= format.size()) {
            out.push_back(c);
            continue;
        }
        char d = format[i + 1];
        if (d == '%') {
            out.push_back('%');
            ++i;
        } else if ((d == 's' || d == 'd') && next < v.size()) {
            out += *v[next++];
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(d))) {
            size_t j = i + 1;
            size_t index = 0;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
                index = index * 10 + static_cast<size_t>(format[j++] - '0');
            // Example: %1:s-%0:s with a and b gives b-a. An index past the values, or digits
            // without :s, leaves the % and the text after it as written.
            if (j + 1 < format.size() && format[j] == ':' && format[j + 1] == 's' && index < v.size()) {
                out += *v[index];
                i = j + 1;
            } else {
                out.push_back(c);
            }
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace core::sql
