#pragma once
// Everything the program asks or tells the user goes through this interface: the Qt front end
// implements it with real boxes, tests with a scripted one. Domain code never calls Qt for it.
#include <functional>
#include <optional>
#include <string>

namespace vt {

struct NumberField;

enum class Answer { Yes, No, Cancel };

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box with an OK button; an empty title is the untitled box of the plain messages.
    virtual void message(const std::string& text, const std::string& title = {}) = 0;
    virtual bool yesNo(const std::string& text, const std::string& title = {}) = 0;
    virtual Answer yesNoCancel(const std::string& text, const std::string& title = {}) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<std::string> inputText(const std::string& prompt, const std::string& title = {},
                                                 const std::string& initial = {}) = 0;
    // An input box for a number of `field` or a name of at most `limit` characters: the same
    // box (askNumber and askName read the answer), told what it asks so a scripted answer can type
    // the field's edges.
    virtual std::optional<std::string> inputNumber(const std::string& prompt, const std::string& title, const NumberField& field) {
        (void)field;
        return inputText(prompt, title);
    }
    virtual std::optional<std::string> inputName(const std::string& prompt, const std::string& title, int limit) {
        (void)limit;
        return inputText(prompt, title);
    }
    // The password window: the user types until `accept` takes an entry (true) or cancels (false).
    // `accept` is called with each entry; the window tells the user when it refuses one.
    virtual bool passwordWindow(const std::string& caption, const std::function<bool(const std::string&)>& accept) = 0;
    // A file choice; nullopt when cancelled. `filter` is "Description (pattern)".
    virtual std::optional<std::string> chooseFile(const std::string& title, const std::string& filter,
                                                  const std::string& folder, bool forSaving = false) = 0;
};

// The password window's refusal text.
inline const char* kIncorrectPassword = "Incorrect Password. Please try again or cancel";

}  // namespace vt
