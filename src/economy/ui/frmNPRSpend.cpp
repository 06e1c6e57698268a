#include "economy/ui/frmNPRSpend.h"

#include <QCloseEvent>
#include <QLineEdit>

#include "core/action.h"
#include "core/dialogs.h"
#include "economy/popfigures.h"  // kNoRaceRecord
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmNPRSpend.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;

}  // namespace

frmNPRSpend::frmNPRSpend(RaceId raceID, double budget, QWidget* parent)
    : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmNPRSpend>()), budget_(budget) {
    ui_->setupUi(this);
    setObjectName(win::frmNPRSpend);
    connect(ui_->cmdSpend, &QPushButton::clicked, this, &QWidget::close);
    onRecordsChanged(this, {"Race"}, [this](const Changes&) { ChangeRace(RaceId(raceID_)); });
    installHotKeys(this);
    formLoad(this);
    ChangeRace(raceID);
}

frmNPRSpend::~frmNPRSpend() = default;

void frmNPRSpend::ChangeRace(RaceId raceID) {
    std::optional<economy::SpendingRace> race;
    if (!runAction("ChangeRace", [&] { race = economy::readSpendingRace(raceID); })) return;
    if (!race) {
        dialogs().message(economy::kNoRaceRecord);
        return;
    }
    raceID_ = raceID.value();
    race_ = race;
    ui_->txtRace->setText(q(race->title));
    ui_->txtGovType->setText(q(race->govName));
    ui_->txtFleet->setText(q(race->fleetAtHome));
    DisplayAmounts(budget_);
}

void frmNPRSpend::DisplayAmounts(double budget) {
    budget_ = budget;
    if (!race_) return;
    const auto spend = economy::suggestedSpending(*race_, budget);
    QLineEdit* const pct[5][4] = {{ui_->txtW_0, ui_->txtD_0, ui_->txtI_0, ui_->txtC_0},
                                  {ui_->txtW_1, ui_->txtD_1, ui_->txtI_1, ui_->txtC_1},
                                  {ui_->txtW_2, ui_->txtD_2, ui_->txtI_2, ui_->txtC_2},
                                  {ui_->txtW_3, ui_->txtD_3, ui_->txtI_3, ui_->txtC_3},
                                  {ui_->txtW_4, ui_->txtD_4, ui_->txtI_4, ui_->txtC_4}};
    QLineEdit* const amount[5][4] = {{ui_->txtWarships_0, ui_->txtDefences_0, ui_->txtIU_0, ui_->txtColonization_0},
                                     {ui_->txtWarships_1, ui_->txtDefences_1, ui_->txtIU_1, ui_->txtColonization_1},
                                     {ui_->txtWarships_2, ui_->txtDefences_2, ui_->txtIU_2, ui_->txtColonization_2},
                                     {ui_->txtWarships_3, ui_->txtDefences_3, ui_->txtIU_3, ui_->txtColonization_3},
                                     {ui_->txtWarships_4, ui_->txtDefences_4, ui_->txtIU_4, ui_->txtColonization_4}};
    for (size_t c = 0; c < 5; ++c)
        for (size_t r = 0; r < 4; ++r) {
            pct[c][r]->setText(q(spend.columns[c].percent[r]));
            amount[c][r]->setText(q(spend.columns[c].amount[r]));
        }
    ui_->txtI_5->setText(q(spend.warIndustrial));
    ui_->txtC_5->setText(q(spend.warColonization));
    ui_->lblNote->setText(q(spend.note));
}

void followNPRSpend(RaceId raceID, double budget) {
    auto* w = qobject_cast<frmNPRSpend*>(findForm(q(win::frmNPRSpend)));
    if (!w) return;
    if (w->raceID() != raceID) {
        w->DisplayAmounts(budget);
        w->ChangeRace(raceID);
    } else {
        w->DisplayAmounts(budget);
    }
}

}  // namespace vt::ui
