// What the game does when its host calls in. The native entry points (the JNI bridge's, or the
// desktop program's stand-ins) forward here.
#pragma once

#include <string>

// Logs the app's package name; nothing else.
void receiveHostPackageName(const std::string& name);
// Posts "controlNotity" with the key code to the screen holding the remote control. On the main
// thread at once; a key from any other thread (a host's input thread) is handed over and posted
// on the main thread at the start of the next frame.
void receiveHostControlKey(int key);
