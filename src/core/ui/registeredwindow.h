#pragma once
// A window of its own whose closing is the registry's: once a close is accepted it leaves the
// registry (formUnload), storing its position when it keeps one (formLoad placed it). A window
// that closes in some other way overrides closeEvent itself.
#include <QWidget>

class QCloseEvent;

namespace vt::ui {

class RegisteredWindow : public QWidget {
    Q_OBJECT
public:
    explicit RegisteredWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    // A window of its own under its registry name (core/windowids), deleted once closed.
    RegisteredWindow(const char* name, QWidget* parent);

protected:
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace vt::ui
