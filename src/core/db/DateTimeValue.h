#pragma once
// Date-time values counted in days since 1899-12-30 (the fraction is the time of day), and their SQL texts.

#include <optional>
#include <string>

namespace core {

// "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" (a fraction of a second is ignored) as days since 1899-12-30;
// nothing for any other text or an impossible date.
std::optional<double> DateTimeFromSqlText(const std::string& text);

// The calendar day of the value as "yyyy-mm-dd 00:00:00".
std::string SqlDayText(double dateTime);

} // namespace core
