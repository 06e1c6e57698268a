#pragma once
// Window positions per game and the main window's caption, without any window code: the front
// end installs a sink that puts the caption on the main window.
#include <functional>
#include <string>

namespace vt {

// The remembered position (twips) of a window for the current game; false when positions are not
// recalled in this game or none is stored.
bool GetWindowPosition(const std::string& formName, long& left, long& top);
// Remembers where a window stands for the current game. Left above 20000 is not stored;
// negative values are stored as 0.
void SaveWindowPosition(const std::string& formName, long left, long top);

// True when the current game has at least one system.
bool CheckForSystems();

// The main caption for the current state: game, turn, impulse, default race, " (SM)" and the
// mail mark.
std::string MDICaptionText();
// Rebuilds the main caption and hands it to the caption sink.
void SetMDICaption();
// Puts a temporary text such as "Loading System View..." on the main caption.
void setLoadingCaption(const std::string& text);
// The main window's caption, as last set (also when no sink is installed).
const std::string& currentCaption();
void setCaptionSink(std::function<void(const std::string&)> sink);

}  // namespace vt
