#pragma once
// The suite's INI text form, held as the file's own GBK lines so that untouched lines keep their bytes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class IniDocument {
public:
    IniDocument() = default;
    // Parses GBK bytes. CR LF and LF line ends are both accepted.
    static IniDocument FromBytes(std::string_view gbk);

    // The GBK text: every line ended by CR LF.
    std::string ToBytes() const;

    // Value (UTF-8) of the first matching key of the first matching section, names compared without
    // regard to letter case. Blanks around the value and one pair of enclosing quotes are dropped.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Stores the value unchanged: an existing key is replaced in place, a new key goes to the end of its
    // section, a new section to the end of the text. False (and nothing changed) when a name is empty or
    // a name or the value holds a line break, or a name would not read back as itself.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);

    bool HasSection(std::string_view section) const;
    // Key names (UTF-8) of the first matching section, in file order.
    std::vector<std::string> Keys(std::string_view section) const;

private:
    // Line index of the first matching section header, or npos.
    size_t FindSection(std::string_view section) const;
    // One past the last line that belongs to the section starting at `header`.
    size_t SectionEnd(size_t header) const;

    std::vector<std::string> lines_; // GBK bytes, without line ends
};

} // namespace core
