// Pieces of one-object-a-line JSON records (events.jsonl and the program's records).
#pragma once

#include <string>

namespace host {

// A JSON string literal with its quotes. UTF-8 is kept as it is; invalid bytes become U+FFFD.
std::string jsonString(const std::string& text);
// Seconds as a short JSON number: at most 4 decimals, no trailing zeros ("1.25", "3", "0.0167").
std::string jsonSeconds(double seconds);
// Appends one line (a newline is added) to a regular file, creating it (anything else at `path`, a
// link, a pipe or a folder, is replaced by a new file); false (logged) when it cannot.
bool appendLine(const std::string& path, const std::string& line);

}  // namespace host
