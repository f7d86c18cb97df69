// Days as the garden counts them: whole days since 1970-01-01, written as "YYYY-MM-DD".
#pragma once

#include <string>

// Today's local date.
int localDayNumber();
// The day of 9999-12-31, the last one a date is written for.
int lastDayNumber();
// "2024-05-01" for the day; days before 1970 or after 9999 are clamped.
std::string dateOfDay(int day);
// The day of a "YYYY-MM-DD" date between 1970 and 9999; false for anything else (a 30 February too).
bool dayOfDate(const std::string& date, int& day);
