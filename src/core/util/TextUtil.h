#pragma once
// Small text helpers shared by the core: ASCII case folding, trimming, replacing.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace core {

std::string ToLowerAscii(std::string_view text);
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// Drops blanks (space, tab) from both ends.
std::string_view TrimBlanks(std::string_view text);

// Replaces every occurrence of `what` (ASCII letters matched without regard to case) by `with`.
std::string ReplaceAllIgnoringCase(std::string_view text, std::string_view what, std::string_view with);

// Replaces every occurrence of `what` (exact match) by `with`.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with);

// Splits on a separator character; empty parts are kept.
std::vector<std::string> Split(std::string_view text, char separator);

// The format with each "%s" replaced by the next argument, in order ("%%" stays "%%").
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);

} // namespace core
