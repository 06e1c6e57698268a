#pragma once
// The games of a game database: listing them, showing one (which loads its settings), creating,
// saving, deleting and selecting. Nothing here asks or shows anything: the game window reads its
// controls into a GameForm, asks the passwords and questions, runs the procedure or command and
// shows the refusal it returns.
#include <array>
#include <string>
#include <vector>

#include "core/command.h"
#include "core/numberbox.h"
#include "core/typednumber.h"

#include "row/Game.h"

namespace vt {

struct GameSettings;  // core/gamesettings.h

// What the game window holds besides its number boxes: the name, the passwords and the ticks.
struct GameChoices {
    std::string name;          // cboGame
    std::string password;      // txtPassword
    std::string confirm;       // txtConfirm
    bool isDefault = false;    // chkDefault
    bool bPlayerUpdate = false, bGrowthOff = false, bFractionalPUOff = false, bRememberPosition = false,
         bOrbitalMotion = false, bUseGrade = false, bUseThemes = false, bNoThemeNexi = false,
         bKeepExcessGrowth = false, bNoFlags = false, bMSCanRefit = false, bKZR = false, bPreKZR = false,
         bPDMod = false, bSupplyRulesActive = false, bSYSupplyRulesActive = false, bMissileTracking = false;
};

// What the game window shows of a game: its choices, and the texts of its number boxes as typed.
struct GameForm : GameChoices {
    std::string numSystems;    // txtNumSystems
    std::string htl;           // txtHTL
    std::string chance;        // txtChance
    std::string spread;        // txtSpread
    std::string highGrowth;    // txtHGR, percent
    std::string mediumGrowth;  // txtMGR
    std::string lowGrowth;     // txtLGR
    std::string growthFreq;    // txtGF
    std::string popSize;       // txtPop
};

// The game's number boxes. The counts, the tech level and the frequency are whole numbers the
// settings hold in 16 bits (the pop size in 32); what reads them copes with any such value (no
// systems, no spread and growth every 0 months each mean none). Tech levels go down to -2
// (pre-industrial), so a game may have no player above that. A growth rate is a percentage,
// stored as the single-precision factor 1 + percent / 100.
inline constexpr NumberField kNumSystemsField{"Maximum Number of Systems", -32768, 32767, true};
inline constexpr NumberField kHighestTechField{"Highest Player Tech Level", -2, 32767, true};
inline constexpr NumberField kGenChanceField{"Local System Gen. Chance", 0, 100, true};
inline constexpr NumberField kGenSpreadField{"Local System Gen. Spread", -32768, 32767, true};
// The largest percentage whose factor a single-precision figure still holds.
inline constexpr double kLargestGrowthPercent = 3.4e40;
inline constexpr const char* kGrowthWhy =
    "below -100 a population would grow to less than nothing, above the factor outgrows its stored figure";
inline constexpr NumberField kHighGrowthField{"High Growth Rate", -100, kLargestGrowthPercent, false, nullptr, kGrowthWhy};
inline constexpr NumberField kMediumGrowthField{"Medium Growth Rate", -100, kLargestGrowthPercent, false, nullptr, kGrowthWhy};
inline constexpr NumberField kLowGrowthField{"Low Growth Rate", -100, kLargestGrowthPercent, false, nullptr, kGrowthWhy};
inline constexpr NumberField kGrowthFrequencyField{"Growth Frequency", -32768, 32767, true};
inline constexpr NumberField kPopSizeField{"Required Pop Size", -2147483648.0, 2147483647, true};

// One rule switch: its Game column and where it lives in the settings and the form.
struct GameSwitch {
    const char* column;
    bool GameSettings::*setting;
    bool GameChoices::*tick;
    bool row::Game::*stored;
};
const std::array<GameSwitch, 17>& gameSwitches();

inline constexpr int kMaxGameNameLength = 50;
inline const char* kEnterGameName = "Enter Game Name";
inline const char* kUniqueGameName = "Please enter a unique Game Name";
inline const char* kPasswordsDiffer = "Password and Confirm are not identical";
inline const char* kGameNameTooLong = "Maximum length of game name is  50 characters";
inline constexpr const char* kSaveNotCleared = "No valid Space Master password entered. Any changes will not be recorded";
inline const char* kDeleteNotCleared = "You are not cleared to delete this game";
// Game Info with no game database open (a damaged one refused at start, or none chosen): the
// window has no games to list and nowhere to make one, so it is not opened.
inline const char* kNoGameDatabaseForInfo =
    "No game database is open, so there are no games to show or make. Open one with \"Game > Select Database\"; "
    "a damaged game refused at start is put back first, as its message said (with vtdb restore, or from a backup copy).";
inline const char* kConfirmDeleteGame = "Are you sure you want to delete this game";
inline const char* kRaceWizardOffer =
    "The first step in setting up a new game is to create the races starting the game. If you want to start "
    "the Race Wizard, press yes and the Race Creation process will start automatically. Otherwise press No and "
    "then start the Race Wizard by using the menu option under Empires or set the race up manually on the View "
    "Race Details window, also on the Empires menu.";

// One row of table Game, read in one place. The whole-number and growth columns keep the stored
// value: the settings convert them (refusing what is out of range), the window shows their text.
// A Null password reads as empty.
using GameRow = row::Game;
// The row of `gameID`; error 3021 when there is none.
GameRow readGameRow(GameId gameID);

// The settings held in one Game row. A whole number outside its setting's range raises error 6
// and nothing is taken.
GameSettings readGameSettings(const GameRow& row);
// Makes the row the current game: every setting and MasterPassword at once, then the main caption.
void LoadGameSettings(const GameRow& row);

struct GameListEntry {
    std::string name;
    GameId gameID;
};
// The games in ascending GameID, the default game (App.DefaultGameID) moved to the top.
std::vector<GameListEntry> PopulateGameList();
GameId DefaultGameID();

// Shows the game: loads its settings and gives the window's texts and ticks (password boxes
// empty). Raises error 3021 when the game has no row.
GameForm ShowGame(GameId gameID);

// The first press of New: the boxes of a new game take their proposed texts; ticks, the Required
// Pop Size box and "Set this as the default game" keep what they showed.
void proposeNewGame(GameForm& form);

// The figures of a game's boxes, each through its box's field: a growth rate as the percentage
// typed (stored as its factor), the pop size as typed (stored only with missile tracking).
struct GameFigures {
    Typed<kNumSystemsField, int32_t> numSystems = 0;
    Typed<kHighestTechField, int32_t> htl = 0;
    Typed<kGenChanceField, int32_t> chance = 0;
    Typed<kGenSpreadField, int32_t> spread = 0;
    Typed<kHighGrowthField> highGrowth = 0;
    Typed<kMediumGrowthField> mediumGrowth = 0;
    Typed<kLowGrowthField> lowGrowth = 0;
    Typed<kGrowthFrequencyField, int32_t> growthFreq = 0;
    Typed<kPopSizeField, int32_t> popSize = 0;
    auto typedNumbers() const {
        return typedMembers(numSystems, htl, chance, spread, highGrowth, mediumGrowth, lowGrowth, growthFreq, popSize);
    }
};
// Every box read in the window's order; the refusal of the first that cannot be stored (figures
// then unset).
struct GameBoxes {
    GameFigures figures;
    std::string refusal;
};
GameBoxes readGameBoxes(const GameForm& form);
// kPasswordsDiffer when the password and its confirmation differ.
CommandRefusal confirmRefusal(const GameChoices& form);
// Cuts a name over 50 characters; true when it did (the window announces kGameNameTooLong).
bool cutLongGameName(GameForm& form);

// The second press of New: no password is asked, anyone may start a game. A refused entry writes
// nothing; a name over 50 characters is cut in `form` (nameCut, announced before the refusal).
// Made, the new game is the current game (its settings loaded, nobody logged on, Space Master
// mode unchanged).
struct NewGame {
    GameId gameID;  // 0 when refused
    bool nameCut = false;
    std::string refusal;
};
NewGame CreateGame(GameForm& form);

// Save of the shown game, under the Space Master access its own password gave (the window asks it
// every time, after reading the boxes; a name over 50 characters it has cut and announced).
// Writes the row and loads it as the current settings. The figures are those the window read from
// its boxes (readGameBoxes); run holds each to its field's range.
struct SaveGame {
    static constexpr const char* command = "games.saveGame";
    static constexpr const char* refereeOnly = kSaveNotCleared;
    RaceAccess access;
    GameId gameID;
    GameFigures figures;
    GameChoices choices;
    // A game of the file's list, the one in hand or another: a game that is gone is refused.
    NamedRows rows() const { return NamedRows().anyGame(gameID); }
    auto typedNumbers() const { return typedMembers(figures); }
    CommandRefusal check() const;
    void apply();
};

// Delete of the shown game, under the Space Master access (the window asks the game's password
// unless Space Master mode is on and the game is the one current when the window opened, then
// confirms). The game goes with everything in it: every row that names it, and the rows naming
// those, through the one removal.
struct DeleteGame {
    static constexpr const char* command = "games.deleteGame";
    RaceAccess access;
    GameId gameID;
    NamedRows rows() const { return NamedRows().anyGame(gameID); }  // as SaveGame
    void apply();
};

// Closing the game window (Select or its close box): with another game current than at opening,
// nobody stays logged on and Space Master mode ends; the main caption is rebuilt.
void LeaveGameWindow(GameId previousGameID);

}  // namespace vt
