#pragma once
// Every domain's windows installed as the program installs them, on a small campaign: one game,
// one race with its home system and a fleet, the Space Master logged on. Whatever a window asks
// is answered No (or as the test
// says) and cancelled; messages are kept.
#include <string>
#include <vector>

#include <QString>

#include "core/dialogs.h"
#include "support/fixture.h"

namespace vt::test {

class AnswerNo : public Dialogs {
public:
    void message(const std::string& text, const std::string&) override { messages.push_back(text); }
    bool yesNo(const std::string&, const std::string&) override { return yes; }
    Answer yesNoCancel(const std::string&, const std::string&) override { return yes ? Answer::Yes : Answer::No; }
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    bool passwordWindow(const std::string&, const std::function<bool(const std::string&)>&) override { return false; }
    std::optional<std::string> chooseFile(const std::string&, const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
    std::vector<std::string> messages;
    bool yes = false;
};

class EveryWindow : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The names of every installed window, from the services' window table.
    static std::vector<QString> installedWindows();
    AnswerNo answers;
    long long gameID = 0, raceID = 0, homeSystemID = 0, fleetID = 0;
};

}  // namespace vt::test
