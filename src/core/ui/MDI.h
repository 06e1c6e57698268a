#pragma once
// The main window: the frame of the program and its only menu bar. Building it does nothing
// but the window; startUp() runs the start-up sequence on the working folder.
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace vt::ui {

class frmMusic;

class MDI : public QMainWindow {
    Q_OBJECT
public:
    explicit MDI(QWidget* parent = nullptr);
    ~MDI() override;

    // The start-up sequence, in order: position, report database, game database, numeral tables,
    // state, switches, information window, game window, music window, no-game warning.
    void startUp();

    // Steps start-up has run, by name, in order ("position", "report", "gamedb", "numerals",
    // "state", "switches", "information", "game", "music", "nogame").
    const std::vector<std::string>& startUpSteps() const { return steps_; }

    // How long the information window stays at start-up (3000 ms); tests set 0 to skip showing
    // it modally.
    void setInformationInterval(int ms) { infoInterval_ = ms; }
    int informationInterval() const { return infoInterval_; }

    // The end-of-turn timer (no interval until the end of a month sets one).
    QTimer* Timer1() { return &timer1_; }
    // The end of a month's progress text box the timer adds dots to (owned by that window).
    void setProgressBox(class QPlainTextEdit* box) { progress_ = box; }

    // One tick of Timer1: a dot more on the caption and on the progress text.
    void Timer1_Timer();

    // The hidden music window, loaded again when it was closed.
    frmMusic* music();

    // Looks whether another copy of the program has ended the month or restored one in the file
    // (the follow timer runs it every few seconds): the caption and the windows that show the
    // turn follow the file. True when the file had moved.
    bool followOtherCopies();
    static constexpr int kFollowMs = 2000;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void step(const char* name);

    std::vector<std::string> steps_;
    int infoInterval_ = 3000;
    bool raisedStartUpWindows_ = false;
    QTimer timer1_;
    QTimer follow_;
    class QPlainTextEdit* progress_ = nullptr;
    QPointer<frmMusic> music_;
};

}  // namespace vt::ui
