#pragma once
// "Generating System": the splash window a random generation run shows while it works. It has no
// owner, is not modal and has no buttons; the system window loads it hidden and shows it around a run.
#include <QPixmap>
#include <QWidget>
#include <memory>

namespace Ui {
class frmGen;
}

namespace vt::ui {

class frmGen : public QWidget {
    Q_OBJECT
public:
    frmGen();
    ~frmGen() override;

    // Shows the window and paints it and its picture at once: the run that follows keeps the
    // event loop busy until it ends.
    void showNow();

private:
    std::unique_ptr<Ui::frmGen> ui_;
};

// The splash picture, 407 x 174 pixels.
QPixmap generationPicture();

}  // namespace vt::ui
