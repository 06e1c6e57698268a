#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include "core/action.h"

namespace vt::test {

namespace {
// A window that opens while a transaction is still open would hold its locks while the user
// works in it: the code that opened it is at fault.
void checkNoTransaction(const char* kind, const std::string& text) {
    if (transactionHeld())
        ADD_FAILURE() << "A " << kind << " window opened while a transaction holds its locks: " << text;
}
}  // namespace

void ScriptedDialogs::message(const std::string& text, const std::string& title) {
    checkNoTransaction("message", text);
    shown.push_back({"message", text, title});
}

bool ScriptedDialogs::yesNo(const std::string& text, const std::string& title) {
    checkNoTransaction("yesNo", text);
    shown.push_back({"yesNo", text, title});
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text;
        return false;
    }
    Answer a = answers.front();
    answers.pop_front();
    return a == Answer::Yes;
}

Answer ScriptedDialogs::yesNoCancel(const std::string& text, const std::string& title) {
    checkNoTransaction("yesNoCancel", text);
    shown.push_back({"yesNoCancel", text, title});
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text;
        return Answer::Cancel;
    }
    Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<std::string> ScriptedDialogs::inputText(const std::string& prompt, const std::string& title,
                                                      const std::string&) {
    checkNoTransaction("input", prompt);
    shown.push_back({"input", prompt, title});
    if (inputs.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt;
        return std::nullopt;
    }
    auto v = inputs.front();
    inputs.pop_front();
    return v;
}

bool ScriptedDialogs::passwordWindow(const std::string& caption, const std::function<bool(const std::string&)>& accept) {
    checkNoTransaction("password", caption);
    shown.push_back({"password", caption, {}});
    while (!passwords.empty()) {
        std::string entry = passwords.front();
        passwords.pop_front();
        if (accept(entry)) return true;
        shown.push_back({"message", kIncorrectPassword, {}});
    }
    return false;
}

std::optional<std::string> ScriptedDialogs::chooseFile(const std::string& title, const std::string& filter,
                                                       const std::string&, bool) {
    checkNoTransaction("file", title);
    shown.push_back({"file", filter, title});
    if (inputs.empty()) return std::nullopt;
    auto v = inputs.front();
    inputs.pop_front();
    return v;
}

std::string ScriptedDialogs::lastMessage() const {
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (it->kind == "message") return it->text;
    ADD_FAILURE() << "no message box was shown";
    return {};
}

Shown ScriptedDialogs::lastShown() const {
    if (shown.empty()) {
        ADD_FAILURE() << "nothing was shown";
        return {};
    }
    return shown.back();
}

std::vector<std::string> ScriptedDialogs::messages() const {
    std::vector<std::string> out;
    for (const auto& s : shown)
        if (s.kind == "message") out.push_back(s.text);
    return out;
}

bool ScriptedDialogs::sawText(const std::string& needle) const {
    for (const auto& s : shown)
        if (s.text.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace vt::test
