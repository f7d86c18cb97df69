// The libraries beneath SDL print to the terminal on their own (ALSA with no sound card, Wayland and
// PulseAudio about XDG_RUNTIME_DIR); these hand what they say to the engine's log instead, so the
// terminal shows only the program's own warnings.
#pragma once

namespace engine {

// Before SDL's audio starts: ALSA's messages go to the log.
void quietAlsa();
// Before SDL's video starts: Wayland's messages go to the log.
void quietWayland();
// An XDG_RUNTIME_DIR that is not a folder of this user's is no runtime folder (as the desktop's
// rules say); it is dropped, with a log line, before sound servers are asked to use it.
void ignoreForeignRuntimeDir();

}  // namespace engine
