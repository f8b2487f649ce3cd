#pragma once
// Turning values into SQL text for the catalogue: the quoting styles and the statement formats.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace core::sql {

// Q: the standard string literal, single quotes doubled ('it''s'). Backslashes (and NUL bytes) are
// escaped as well, because the server reads a backslash in a literal as an escape character.
std::string Q(std::string_view value);

// E: single quotes written as backslash + quote ('it\'s'); backslashes escaped, so that a value
// cannot end the literal.
std::string E(std::string_view value);

// W: a value put between single quotes. Written like Q, so that a value holding a quote or backslash
// stays one value; ordinary values come out as 'value'.
std::string W(std::string_view value);

// R: one value inserted without quotes. A number stays as it is; anything else becomes Q(value), so
// that it cannot change the statement.
std::string R(std::string_view value);

// R for a comma-separated list prepared by the caller (PID lists, quoted JID lists). Numbers and
// well-formed single-quoted literals stay as they are; any other item becomes Q(item).
std::string RList(std::string_view list);

// N: an integer in decimal.
std::string N(int64_t value);

// The format with its placeholders filled: "%s" and "%d" take the next value, "%0:s", "%1:s", ...
// the value at that position (and may repeat), "%%" is one percent sign. Values are already SQL text.
std::string Format(std::string_view format, std::initializer_list<std::string> values);

} // namespace core::sql
