#pragma once
// Dialogs for tests: records every text and title shown and gives prepared answers in order.
// A question without a prepared answer fails the test instead of blocking.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/dialogs.h"

namespace vt::test {

struct Shown {
    std::string kind;  // "message", "yesNo", "yesNoCancel", "input", "password", "file"
    std::string text;
    std::string title;
};

class ScriptedDialogs : public Dialogs {
public:
    void message(const std::string& text, const std::string& title = {}) override;
    bool yesNo(const std::string& text, const std::string& title = {}) override;
    Answer yesNoCancel(const std::string& text, const std::string& title = {}) override;
    std::optional<std::string> inputText(const std::string& prompt, const std::string& title = {},
                                         const std::string& initial = {}) override;
    bool passwordWindow(const std::string& caption, const std::function<bool(const std::string&)>& accept) override;
    std::optional<std::string> chooseFile(const std::string& title, const std::string& filter,
                                          const std::string& folder, bool forSaving = false) override;

    // Prepared answers, consumed in order.
    std::deque<Answer> answers;                       // yesNo / yesNoCancel
    std::deque<std::optional<std::string>> inputs;    // inputText / chooseFile; nullopt = cancel
    std::deque<std::string> passwords;                // typed into the password window; then cancel

    std::vector<Shown> shown;
    std::vector<std::string> messages() const;        // texts of message boxes only
    bool sawText(const std::string& needle) const;    // any shown text contains it
    const Shown* last() const { return shown.empty() ? nullptr : &shown.back(); }
    // The last message box's text, and the last thing shown: when there is none, the test fails
    // here (not the whole program) and gets an empty value.
    std::string lastMessage() const;
    Shown lastShown() const;
    void clear() { shown.clear(); }
};

}  // namespace vt::test
