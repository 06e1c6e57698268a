#pragma once
// Every domain's windows installed as the program installs them, on a small campaign: one game,
// one race with its home system and a fleet, the Space Master logged on. Whatever a window asks
// is answered No (or as the test
// says) and cancelled; messages are kept.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

class QWidget;

#include "core/action.h"
#include "core/dialogs.h"
#include "core/numberbox.h"
#include "support/fixture.h"

namespace vt::test {

class AnswerNo : public Dialogs {
public:
    void message(const std::string& text, const std::string&) override {
        messages.push_back(text);
        note(text);
    }
    bool yesNo(const std::string& text, const std::string&) override {
        note(text);
        return yes;
    }
    Answer yesNoCancel(const std::string& text, const std::string&) override {
        note(text);
        return yes ? Answer::Yes : Answer::No;
    }
    std::optional<std::string> inputText(const std::string& prompt, const std::string&, const std::string&) override {
        note(prompt);
        return std::nullopt;
    }
    // Number and name prompts are answered with `typed` (cancelled when unset, or with the lowest
    // whole value of a number prompt's range under `typeInRange`) and remembered.
    std::optional<std::string> inputNumber(const std::string& prompt, const std::string&, const NumberField& field) override {
        note(prompt);
        askedNumber = field;
        if (!typed && typeInRange) return std::to_string(static_cast<long long>(std::ceil(std::max(field.low, std::min(field.high, 1.0)))));
        return typed;
    }
    std::optional<std::string> inputName(const std::string& prompt, const std::string&, int limit) override {
        note(prompt);
        askedName = limit;
        return typed;
    }
    // The password window is cancelled unless a password is given to type.
    bool passwordWindow(const std::string&, const std::function<bool(const std::string&)>& accept) override {
        return password && accept(*password);
    }
    std::optional<std::string> chooseFile(const std::string&, const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
    std::vector<std::string> messages;
    bool yes = false;
    std::optional<std::string> typed;
    bool typeInRange = false;
    std::optional<std::string> password;
    std::optional<NumberField> askedNumber;
    std::optional<int> askedName;
    // What was asked or told while an action held changes it had not stored: the user could
    // leave the program with half an action written.
    std::vector<std::string> askedWhileWriting;

private:
    void note(const std::string& text) {
        if (transactionHeld()) askedWhileWriting.push_back(text);
    }
};

// Every text a window shows: its boxes, labels, lists and grids (their rows and headers), text
// areas.
QStringList shownTexts(QWidget* w);

// Makes the choices a user makes first: the current entry of each box, the first row of each
// list (twice over, for lists filled by a choice); stops when the window closes.
void chooseEverything(QWidget* w);

// The names of every installed window, read once from a window table of its own (the services'
// own are left as they are): for tests made one a window, listed before any test runs.
const std::vector<std::string>& windowNames();

class EveryWindow : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The names of every installed window, from the services' window table.
    static std::vector<QString> installedWindows();
    // Where every control has something to act on: a second race in a second system, fleets of
    // both with ships in map groups, both meeting in the home system in a battle under way (the
    // battle window's sides remembered, the ships of both in the groups on the map).
    void addBattle();
    AnswerNo answers;
    long long gameID = 0, raceID = 0, homeSystemID = 0, fleetID = 0;
    long long otherRaceID = 0, otherSystemID = 0, otherFleetID = 0, shipClassID = 0;
    std::vector<long long> ships, otherShips, mapGroups;
};

}  // namespace vt::test
