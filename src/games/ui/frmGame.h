#pragma once
// "Game Details": lists the games of the game database, shows one game's settings (which loads
// them at once), creates a game in two presses of New, saves the shown game under its Space
// Master password, deletes it, and selects the current game. Always shown modally. Its layout is
// frmGame.ui; the rules are in games/games.
#include <QDialog>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "games/games.h"

namespace Ui {
class frmGame;
}

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vt::ui {

class frmGame : public QDialog {
    Q_OBJECT
public:
    explicit frmGame(QWidget* parent = nullptr);
    ~frmGame() override;

    static constexpr int kPasswordLength = 24;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    void Form_Load();
    void PopulateGameList();
    void cboGame_Click();
    void EnableControls();
    // The boxes that are grey and empty while no game is shown.
    std::vector<QLineEdit*> gameBoxes() const;
    void DisableControls();
    void cmdNew_Click();
    void cmdUpdate_Click();
    void cmdClose_Click();
    void cmdDeleteGame_Click();

    enum class SaveOutcome {
        Saved,
        NotCleared,  // wrong or abandoned Space Master password: the edits are dropped
        Refused,     // a message was shown; the edits stay
        Failed,      // an error was shown
    };
    SaveOutcome saveShownGame(GameForm& f);

    GameForm formFromControls() const;
    void showForm(const GameForm& f);
    void selectEntrySilently(GameId gameID);
    void showStored(GameId id);
    void setGameButtons(bool enabled);
    bool entryMode() const;

    std::unique_ptr<Ui::frmGame> ui_;
    QComboBox* cboGame;
    QLineEdit *txtNumSystems, *txtHTL, *txtChance, *txtSpread, *txtPassword, *txtConfirm;
    QLineEdit *txtHGR, *txtMGR, *txtLGR, *txtGF, *txtPop;
    QCheckBox* chkDefault;
    std::map<std::string, QCheckBox*> switchBoxes;  // by object name
    QPushButton *cmdNew, *cmdUpdate, *cmdClose, *cmdDeleteGame;

    bool bGamesExist = false;
    std::string sGameName;
    GameId nShownGameID;     // the game whose row the boxes came from; none while none is shown
    GameId nPreviousGameID;  // the current game when the window opened
    bool bNewGame = false;     // a game was created during this visit
    GameId nNewGameID;
};

// Shows the window modally over the main window: what "Game Info", start-up and reopening show
// (services().showGameWindow). Select offers the race creation wizard (window
// "frmRaceCreation") for a game created during the visit, once that window is installed.
void execGameWindow();
// The check box of a rule switch.
const char* gameSwitchBox(const GameSwitch& sw);

}  // namespace vt::ui
