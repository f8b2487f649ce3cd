/*
 * Converts between SQL date texts and the day-count date-time. DateTimeFromSqlText reads digits at
 * fixed positions with ReadNumber, checks the ranges and counts days from kEpoch with std::chrono.
 * SqlDayText turns the whole days back into a midnight text.
 */
#include "core/db/DateTimeValue.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace core {
namespace {

using namespace std::chrono;

// Day zero of the count: one day later is 1.0, and 1.5 is noon of that day.
constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};

// Reads exactly `digits` decimal digits starting at pos into out. It accepts no sign. False when
// the text is too short or any byte in the range is not a digit.
bool ReadNumber(const std::string& text, size_t pos, size_t digits, int& out) {
    if (pos + digits > text.size())
        return false;
    out = 0;
    for (size_t i = pos; i < pos + digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

std::optional<double> DateTimeFromSqlText(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (text.size() < 10 || !ReadNumber(text, 0, 4, y) || text[4] != '-' || !ReadNumber(text, 5, 2, mo) ||
        text[7] != '-' || !ReadNumber(text, 8, 2, d))
        return std::nullopt;
    // Exactly 10 characters is a date alone, with time zero. A longer text must hold the full time
    // at fixed positions, and only a '.' may follow the seconds.
    if (text.size() > 10) {
        if (text.size() < 19 || text[10] != ' ' || !ReadNumber(text, 11, 2, h) || text[13] != ':' ||
            !ReadNumber(text, 14, 2, mi) || text[16] != ':' || !ReadNumber(text, 17, 2, s))
            return std::nullopt;
        if (text.size() > 19 && text[19] != '.')
            return std::nullopt;
        if (h > 23 || mi > 59 || s > 59)
            return std::nullopt;
    }
    year_month_day day{year{y}, month{static_cast<unsigned>(mo)}, std::chrono::day{static_cast<unsigned>(d)}};
    // ok() rejects impossible combinations such as month 13 or the 30th of February, which the
    // digit checks alone let through.
    if (!day.ok())
        return std::nullopt;
    double days = static_cast<double>((sys_days{day} - kEpoch).count());
    // Example: 12:00:00 on day 2 gives 2 + 43200/86400 = 2.5.
    return days + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
}

std::string SqlDayText(double dateTime) {
    // Values before the epoch keep their day part like the date-time type does: the integer part is
    // the day, the fraction the time in either direction.
    auto whole = static_cast<long long>(std::trunc(dateTime));
    // trunc goes toward zero, so -1.25 gives day -1, one day before kEpoch, rather than day -2.
    year_month_day day{kEpoch + days{whole}};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u 00:00:00", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return buf;
}

} // namespace core
