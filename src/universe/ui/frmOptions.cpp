#include "universe/ui/frmOptions.h"

#include <QKeyEvent>

#include "core/action.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "ui_frmOptions.h"

namespace vt::ui {

frmOptions::frmOptions(const OptionQuestion& question, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmOptions>()), question_(question) {
    ui_->setupUi(this);
    setWindowTitle(QString::fromStdString(question.sOptionCaption));
    setUsable(ui_->cmdStar, optionStarRandomEnabled(question.nOptionType),
              "Star Random answers only the questions about a star's planets, their moons and warp point "
              "distances.");
    if (optionIsTyped(question.nOptionType)) {
        ui_->cboOptions->hide();
        ui_->txtOption->show();
        useList_ = false;
    } else {
        ui_->txtOption->hide();
        for (const auto& e : optionEntries(question))
            ui_->cboOptions->addItem(QString::fromStdString(e.text), QVariant(static_cast<int>(e.item)));
        if (ui_->cboOptions->count() > 0) ui_->cboOptions->setCurrentIndex(0);
    }
    connect(ui_->cmdSelect, &QPushButton::clicked, this, &frmOptions::select);
    connect(ui_->cmdRandom, &QPushButton::clicked, this, [this] { random(OptionButton::Random); });
    connect(ui_->cmdAllRandom, &QPushButton::clicked, this, [this] { random(OptionButton::AllRandom); });
    connect(ui_->cmdStar, &QPushButton::clicked, this, [this] { random(OptionButton::StarRandom); });
    formLoad(this);
}

frmOptions::~frmOptions() = default;

void frmOptions::select() {
    if (useList_) {
        const int i = ui_->cboOptions->currentIndex();
        answer_ = {OptionButton::Select, i < 0 ? 0 : ui_->cboOptions->itemData(i).toInt()};
        accept();
        return;
    }
    OptionCheck c = checkTypedOption(question_, ui_->txtOption->text().toStdString());
    // A refused answer keeps the dialog open; closing it then answers the refused value.
    answer_ = {OptionButton::Closed, c.value};
    if (!c.accepted) {
        if (!c.message.empty()) dialogs().message(c.message);
        ui_->txtOption->setFocus();
        return;
    }
    answer_.button = OptionButton::Select;
    accept();
}

void frmOptions::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        answer_ = {OptionButton::Ended, 0};
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmOptions::random(OptionButton button) {
    answer_ = {button, randomAnswer(question_.nOptionType)};
    accept();
}

OptionAnswer WindowChooser::choose(const OptionQuestion& q) {
    OptionAnswer a;
    outsideAction([&] {
        frmOptions dlg(q, parent_);
        dlg.exec();
        a = dlg.answer();
    });
    return a;
}

Answer WindowChooser::decide(const std::string& text) {
    Answer a = Answer::Cancel;
    outsideAction([&] { a = dialogs().yesNoCancel(text); });
    return a;
}

bool WindowChooser::yesNo(const std::string& text) {
    bool yes = false;
    outsideAction([&] { yes = dialogs().yesNo(text); });
    return yes;
}

}  // namespace vt::ui
