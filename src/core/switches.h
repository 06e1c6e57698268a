#pragma once
// The four application switches kept in the single App row, and the music player they drive.
#include <string>
#include "row/ids.h"

namespace vt {

enum class SwitchKind { Use1024, SoundOn, MusicOn, AllSensors };

// The App column of a switch ("Use1024", ...).
const char* switchColumn(SwitchKind k);
bool& switchValue(SwitchKind k);

// Start-up: sets each switch from its App column (True only when the column is True).
void loadSwitches();
// Flips one switch: the App column and the switch; for music, stops the player or plays the
// default race's theme tune. Returns the new value. (Closing the system window is the caller's.)
bool flipSwitch(SwitchKind k);
// Turns a switch on (the race window's choice of a tune turns music on first).
void setSwitchOn(SwitchKind k);

// The music player behind the hidden music window; the front end installs a real one.
class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;
    virtual void play(const std::string& file) = 0;  // file relative to the working folder
    virtual void stop() = 0;
};
void setMusicPlayer(MusicPlayer* player);
MusicPlayer* musicPlayer();
// Plays a race's ThemeTune ("Music/" + tune); "blank" stops the player; no row plays nothing.
void playRaceThemeTune(RaceId raceID);
void stopMusic();

}  // namespace vt
