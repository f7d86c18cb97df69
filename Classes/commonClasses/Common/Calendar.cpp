/*
 * Converts between local dates, day numbers and ten-character date texts by way of std::chrono's
 * calendar types. Day 0 is 1970-01-01, so "1970-02-01" is day 31.
 */
#include "commonClasses/Common/Calendar.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr int kFirstYear = 1970;
constexpr int kLastYear = 9999;

}  // namespace

int lastDayNumber() {
    return int(sys_days(year_month_day(year(kLastYear), month(12), day(31))).time_since_epoch().count());
}

int localDayNumber() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // A failed conversion counts as day 0.
    if (!localtime_r(&now, &local)) return 0;
    // std::tm counts years from 1900 and months from 0, so 124 and 4 mean May 2024.
    const year_month_day date(year(local.tm_year + 1900), month(unsigned(local.tm_mon + 1)),
                              day(unsigned(local.tm_mday)));
    return std::max(0, int(sys_days(date).time_since_epoch().count()));
}

std::string dateOfDay(int dayNumber) {
    // Clamping keeps the year at four digits: -5 is written as "1970-01-01".
    const year_month_day date(sys_days(days(std::clamp(dayNumber, 0, lastDayNumber()))));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()));
    return text;
}

bool dayOfDate(const std::string& text, int& dayNumber) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    // With digits ensured here, std::stoi below cannot throw.
    for (std::size_t k : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[k] < '0' || text[k] > '9') return false;
    const int y = std::stoi(text.substr(0, 4));
    const unsigned m = unsigned(std::stoi(text.substr(5, 2)));
    const unsigned d = unsigned(std::stoi(text.substr(8, 2)));
    const year_month_day date{year(y), month(m), day(d)};
    // ok() knows month lengths and leap years: "2023-02-29" fails, "2024-02-29" passes. On failure
    // dayNumber stays untouched.
    if (y < kFirstYear || y > kLastYear || !date.ok()) return false;
    dayNumber = int(sys_days(date).time_since_epoch().count());
    return true;
}
