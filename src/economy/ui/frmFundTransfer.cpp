#include "economy/ui/racechoice_ui.h"
#include "economy/ui/frmFundTransfer.h"
#include "core/ui/runcommand.h"

#include <QCloseEvent>
#include <QTimer>

#include "core/ui/confirm.h"
#include "core/action.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "economy/racechoice.h"
#include "economy/transfers.h"
#include "ui_frmFundTransfer.h"
#include "core/ui/racechooser.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

}  // namespace

frmFundTransfer::frmFundTransfer(QWidget* parent) : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmFundTransfer>()) {
    ui_->setupUi(this);
    setObjectName(win::frmFundTransfer);
    ui_->cmdEnd->hide();
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId) {
        if (!loading_) CheckMatch();
    }, [](RaceId r) { return economy::chooseRace(r, economy::kTransferRefused); });
    connect(ui_->cboRace2, &QComboBox::activated, this, [this] {
        if (!loading_) CheckMatch();
    });
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this] {
        if (sender() == 0 || receiver() == 0) return;
        std::string refusal;
        const std::string typed = s(ui_->txtAmount->text());
        const auto amount = readNumberBox(typed, economy::kTransferAmountField, &refusal);
        if (!amount) {
            dialogs().message(refusal);
            return;
        }
        economy::MakeTransfer pay{access(), RaceId(sender()), RaceId(receiver()), *amount, ui_->chkRegular->isChecked(), typed};
        std::string question;
        if (!mayRun(pay) || !runAction("cmdSave_Click", [&] { question = economy::transferQuestion(typed, pay.receivingRaceID, pay.regular); })) return;
        // The foot line names the receiver alone: with both races' names a standing transfer's
        // line ran past the window's edge.
        if (dialogs().yesNo(question) && runShown(pay))
            confirmStored(this, "Transferred " + ui_->txtAmount->text() + " MCr to " + ui_->cboRace2->currentText() +
                                    (pay.regular ? ", and again each month" : ""));
    });
    // The amount shown for a pair without a standing transfer is replaced by what is typed, not
    // added to ("0.00100").
    ui_->txtAmount->installEventFilter(this);
    connect(ui_->cmdEnd, &QPushButton::clicked, this, [this] {
        if (sender() == 0 || receiver() == 0) return;
        economy::EndTransfer end{access(), RaceId(sender()), RaceId(receiver())};
        std::string question;
        if (!mayRun(end) || !runAction("cmdEnd_Click", [&] { question = economy::endTransferQuestion(s(ui_->txtAmount->text()), end.receivingRaceID); }))
            return;
        if (!dialogs().yesNo(question) || !runShown(end)) return;
        const QString from = ui_->cboRace->currentText(), to = ui_->cboRace2->currentText();
        CheckMatch();
        confirmStored(this, "Ended the monthly transfer from " + from + " to " + to);
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    installHotKeys(this);
    // No remembered position: it opens centred.
    formLoad(this, false);
    placeWindow(this);
    loading_ = true;
    PopulateRaceList();
    loading_ = false;
}

frmFundTransfer::~frmFundTransfer() = default;

int32_t frmFundTransfer::sender() const { return chooser_->race().value(); }
const RaceAccess& frmFundTransfer::access() const { return chooser_->access(); }
int32_t frmFundTransfer::receiver() const { return ui_->cboRace2->currentIndex() < 0 ? 0 : ui_->cboRace2->currentData().toInt(); }

void frmFundTransfer::PopulateRaceList() {
    std::vector<FillItem> races;
    runAction("PopulateRaceList", [&] { races = economy::gameRaceList(); });
    ui_->cboRace2->clear();
    for (const auto& r : races) ui_->cboRace2->addItem(q(r.text), r.itemData);
    ui_->cboRace2->setCurrentIndex(-1);
    chooser_->fill(races);
}

void frmFundTransfer::CheckMatch() {
    if (sender() == 0 || receiver() == 0) return;
    std::optional<double> standing;
    runAction("CheckMatch", [&] { standing = economy::standingTransfer(RaceId(sender()), RaceId(receiver())); });
    ui_->txtAmount->setText(q(economy::standingAmountText(standing)));
    ui_->txtAmount->selectAll();
    ui_->cmdEnd->setVisible(standing.has_value());
    ui_->chkRegular->setChecked(standing.has_value());
}

bool frmFundTransfer::eventFilter(QObject* o, QEvent* e) {
    if (o == ui_->txtAmount && e->type() == QEvent::FocusIn) QTimer::singleShot(0, ui_->txtAmount, [box = ui_->txtAmount] { box->selectAll(); });
    return QWidget::eventFilter(o, e);
}

void frmFundTransfer::closeEvent(QCloseEvent* e) {
    formUnload(this, false);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
