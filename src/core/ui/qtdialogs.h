#pragma once
// The dialogs interface with real Qt boxes.
#include "core/dialogs.h"

class QWidget;

namespace vt::ui {

class QtDialogs : public Dialogs {
public:
    // Starts following which window has the focus, for the boxes to open over.
    QtDialogs();
    void message(const std::string& text, const std::string& title = {}) override;
    bool yesNo(const std::string& text, const std::string& title = {}) override;
    Answer yesNoCancel(const std::string& text, const std::string& title = {}) override;
    std::optional<std::string> inputText(const std::string& prompt, const std::string& title = {},
                                         const std::string& initial = {}) override;
    bool passwordWindow(const std::string& caption, const std::function<bool(const std::string&)>& accept) override;
    std::optional<std::string> chooseFile(const std::string& title, const std::string& filter,
                                          const std::string& folder, bool forSaving = false) override;
};

}  // namespace vt::ui
