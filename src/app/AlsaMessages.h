// AlsaMessages: the sound library's own error lines (libasound writes "ALSA lib ..." to stderr
// whenever the sound card probe finds nothing) are sent to the log file instead, as developer
// lines; the player still reads the game's one line that it is silent.
#pragma once

namespace bopper {

class AlsaMessages {
public:
    // Loads libasound when the system has it (it stays loaded: the sound output's probe finds the
    // same library) and hands its error lines to the log. Without libasound there is nothing to do.
    // Returns whether the lines are now the log's.
    static bool SendToLog();
};

}  // namespace bopper
