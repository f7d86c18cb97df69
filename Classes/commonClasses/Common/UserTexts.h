// The texts the game itself writes for a child or a parent to read (toasts, the download overlay's
// status), in the language DataCenter holds when they are asked for: the Chinese ones as the app
// has always shown them, or English. Log lines and event names are never translated.
#pragma once

#include <string>

namespace userText {

// The first Back press on the home screen.
const char* pressBackAgainToExit();
// A pack is in: "<name>下载完成!" / "<name> downloaded!", or without a name.
std::string downloaded(const std::string& name);
const char* downloadFailed();
const char* unpackFailed();

// Categories 0 to 4: vegetables, fruits, flowers, crops, seasonings ("" for any other).
const char* categoryName(int category);
// The name of a category's voice pack (the seasonings have one, unnumbered).
std::string voicePackName(int category, int season);
// A voice pack the screen needs is missing and is about to be fetched.
std::string voicesMissing(int category, int season);

// The download overlay: the pack's name over "准备下载" before any byte, then "已经下载：42%".
std::string downloadStatus(const std::string& name, int percent);

}  // namespace userText
