#pragma once
// Who holds a game file: the program for as long as it has the game open, vtdb while one of its
// commands writes it. Either keeps the other out (vtdb's restore under an open program would be
// undone by the program's next write); copies of the program share a game, and so do vtdb's
// commands, which SQLite's own locks put in turn. The locks lie on a small file beside the game
// (".NAME.open"), through an open file description of their own (an OFD lock), so neither
// reading the game file nor replacing it drops them.
#include <memory>
#include <string>

namespace vt {

class GameHold {
public:
    enum class By { Program, Vtdb };
    // Holds the game at `gameFile` for `by` until the hold is dropped; raises a condition (Locked)
    // naming who has it when the other side holds it. Where the lock file cannot be made (a folder
    // that cannot be written, where the game cannot be written either) nothing is held.
    static std::shared_ptr<GameHold> take(const std::string& gameFile, By by);
    // Whether a program holds the game now (vtdb's reading commands ask, and write nothing then).
    static bool heldByProgram(const std::string& gameFile);
    // The same, leaving out this process's own hold: a message said as this process lets the game go.
    static bool heldByAnotherProgram(const std::string& gameFile);
    static std::string lockFileFor(const std::string& gameFile);
    ~GameHold();
    GameHold(const GameHold&) = delete;
    GameHold& operator=(const GameHold&) = delete;

private:
    GameHold(int fd, std::string ownProgramHold) : fd_(fd), ownProgramHold_(std::move(ownProgramHold)) {}
    int fd_;
    std::string ownProgramHold_;  // the lock file, where this process holds it as the program
};

// vtdb's refusal while the program has the game open.
std::string openInProgramText(const std::string& gameFile);
// The program's refusal while a vtdb command writes the game.
std::string writtenByVtdbText(const std::string& gameFile);

}  // namespace vt
