#pragma once
// The dialogs of a benchmark: nothing waits for a person. Each question gets the answer the
// benchmark sets (yes, or no and cancel), an input box its text (none by default), and a message
// is printed when asked (a month that failed, say) or passed over.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <QApplication>

#include "core/dialogs.h"

namespace vt::bench {

struct DialogAnswers {
    bool yes = false;                             // a yes/no question
    std::optional<vt::Answer> threeWay{};         // a yes/no/cancel one (yes, or cancel, as `yes`)
    std::optional<std::string> input{};           // an input box
    bool printMessages = false;
};

class BenchDialogs : public vt::Dialogs {
public:
    explicit BenchDialogs(DialogAnswers answers = {}) : a_(std::move(answers)) {}
    void message(const std::string& text, const std::string& title) override {
        if (a_.printMessages) std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
    bool yesNo(const std::string&, const std::string&) override { return a_.yes; }
    vt::Answer yesNoCancel(const std::string&, const std::string&) override {
        return a_.threeWay.value_or(a_.yes ? vt::Answer::Yes : vt::Answer::Cancel);
    }
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&) override { return a_.input; }
    bool passwordWindow(const std::string&, const std::function<bool(const std::string&)>&) override { return false; }
    std::optional<std::string> chooseFile(const std::string&, const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }

private:
    DialogAnswers a_;
};

// The one application of a benchmark program that opens windows (offscreen unless the platform is
// named); made on first use and never destroyed: at exit Qt's device registry would be gone
// before a static application.
inline QApplication& offscreenApplication() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "vt_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace vt::bench
