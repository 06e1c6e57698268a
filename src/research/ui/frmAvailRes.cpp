#include "research/ui/frmAvailRes.h"

#include <QCloseEvent>

#include "core/loggedon.h"
#include "core/ui/confirm.h"
#include "core/action.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/qstrings.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "research/gifts.h"
#include "research/ui/researchui.h"
#include "ui_frmAvailRes.h"
#include "core/ui/accesswatch.h"
#include "core/menuguards.h"

namespace vt::ui {

namespace {

using vt::ui::shorthand::q;
using vt::ui::shorthand::s;

// The race the Space Master gives to: the races of the game, the logged-on one selected; true when
// one is selected. No race chooser: the window acts with the Space Master's access, whatever race
// it gives to.
bool fillRaceList(QComboBox* box) {
    box->clear();
    for (const FillItem& r : researchui::raceItems()) box->addItem(q(r.text), r.itemData);
    const long def = loggedOnRace().value();
    box->setCurrentIndex(def > 0 ? box->findData(static_cast<int>(def)) : -1);
    return box->currentIndex() >= 0;
}

}  // namespace

frmAvailRes::frmAvailRes(RaceAccess handed, QWidget* parent)
    : QWidget(parent, Qt::Window), access_(handed), ui_(std::make_unique<Ui::frmAvailRes>()) {
    ui_->setupUi(this);
    setObjectName(win::frmAvailRes);
    connect(ui_->cboRace, &QComboBox::activated, this, [this] { raceChosen(); });
    connect(ui_->chkDT, &QCheckBox::clicked, this, [this] { DisplayTechSystems(); });
    connect(ui_->cmdAdd, &QPushButton::clicked, this, [this] { giveData(); });
    connect(ui_->cmdTech, &QPushButton::clicked, this, [this] { giveTech(); });
    connect(ui_->cmdTL, &QPushButton::clicked, this, [this] { giveLevel(); });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // Research ordered or given elsewhere leaves the list.
    onRecordsChanged(this, {"RaceTech", "AvailTech"}, [this](const Changes&) {
        const int32_t tech = selectedItemData(ui_->cboNewTech);
        DisplayTechSystems();
        if (tech != 0) ui_->cboNewTech->setCurrentIndex(ui_->cboNewTech->findData(tech));
    });
    // It has no hot keys of its own and stores no place: it opens centred.
    formLoad(this);
    // Every race's research shows here: only for the Space Master.
    if (!access_.spaceMaster()) runAction("Form_Load", [&] { access_ = askSpaceMasterAccess(); });
    closeWhenAccessEnds(this, [this] { return access_; });
    if (!access_.spaceMaster()) {
        dialogs().message(kNoValidSMPassword);
        return;
    }
    PopulateRaceList();
}

frmAvailRes::~frmAvailRes() = default;

void frmAvailRes::PopulateRaceList() {
    if (fillRaceList(ui_->cboRace)) raceChosen();
}

void frmAvailRes::raceChosen() {
    const RaceId race(selectedItemData(ui_->cboRace));
    if (!race || !access_.spaceMaster()) return;
    ui_->txtTL->clear();
    if (const auto facts = researchui::chosenRace(race, ui_->txtTL)) {
        raceID_ = facts->RaceID;
        govTypeID_ = facts->GovTypeID;
        ui_->txtATL->setText(QString::number(facts->TechLevel));
    } else {
        dialogs().message(research::kNoRaceRecord);
    }
    DisplayTechSystems();
}

void frmAvailRes::DisplayTechSystems() {
    researchui::showTechList(ui_->cboNewTech, access_, raceID_, 0, govTypeID_, ui_->chkDT->isChecked(), research::ListKind::Give);
}

void frmAvailRes::giveData() {
    const TechSystemId tech(selectedItemData(ui_->cboNewTech));
    const RaceId race = ui_->cboRace->currentIndex() >= 0 ? raceID_ : RaceId();
    if (!tech) ui_->cboNewTech->setFocus();
    else if (!race) ui_->cboRace->setFocus();
    research::GiveData gift{access_, race, tech};
    const std::string techText = s(ui_->cboNewTech->currentText()), raceText = s(ui_->cboRace->currentText());
    if (!researchui::runGift(gift, [&] { return research::giveDataQuestion(techText, raceText); }) || !gift.given) return;
    DisplayTechSystems();
    confirmStored(this, QString::fromStdString("Gave the sensor data of " + techText + " to " + raceText));
}

void frmAvailRes::giveTech() {
    const TechSystemId tech(selectedItemData(ui_->cboNewTech));
    const RaceId race = ui_->cboRace->currentIndex() >= 0 ? raceID_ : RaceId();
    if (!tech) ui_->cboNewTech->setFocus();
    else if (!race) ui_->cboRace->setFocus();
    research::GiveTech gift{access_, race, tech, true};
    const std::string techText = s(ui_->cboNewTech->currentText()), raceText = s(ui_->cboRace->currentText());
    if (!researchui::runGift(gift, [&] { return research::giveTechQuestion(techText, raceText); }) || !gift.given) return;
    DisplayTechSystems();
    confirmStored(this, QString::fromStdString("Gave " + techText + " to " + raceText));
}

void frmAvailRes::giveLevel() {
    const RaceId race = ui_->cboRace->currentIndex() >= 0 ? raceID_ : RaceId();
    research::GiveTechLevel gift{access_, race, 0};
    if (researchui::giveTechLevel(gift, ui_->txtATL->text(), true, this, ui_->cboRace->currentText())) DisplayTechSystems();
}

void frmAvailRes::closeEvent(QCloseEvent* e) {
    formUnload(this, false);
    QWidget::closeEvent(e);
}

}  // namespace vt::ui
