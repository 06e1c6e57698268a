#include "universe/ui/populationpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/recordset.h"
#include "core/names.h"
#include "core/numbers.h"
#include "core/state.h"
#include "ui_populationpanel.h"

namespace vt::ui {

namespace {
QString text(double v) { return QString::fromStdString(NumberText(v)); }
}  // namespace

PopulationPanel::PopulationPanel(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::PopulationPanel>()) {
    ui_->setupUi(this);
    setObjectName("PopulationPanel");
    ui_->chkPop1Growth->hide();
    ui_->chkPop2Growth->hide();
    reloadRaces();
    connect(ui_->cboRace, &QComboBox::currentIndexChanged, this, [this] { raceChosen(1); });
    connect(ui_->cboRace2, &QComboBox::currentIndexChanged, this, [this] { raceChosen(2); });
    connect(ui_->txtPop, &QLineEdit::textChanged, this, [this] { populationUnchanged_ = false; });
    connect(ui_->chkPop1Growth, &QCheckBox::clicked, this, [this](bool on) { growthClicked(1, on); });
    connect(ui_->chkPop2Growth, &QCheckBox::clicked, this, [this](bool on) { growthClicked(2, on); });
    connect(ui_->cmdUpdate, &QPushButton::clicked, this, [this] { save(); });
}

PopulationPanel::~PopulationPanel() = default;

void PopulationPanel::reloadRaces() {
    for (QComboBox* list : {ui_->cboRace, ui_->cboRace2}) {
        const QSignalBlocker block(list);
        list->clear();
    }
    runAction("PopulateRaceList", [&] {
        auto rs = dbVeltrane().openRecordset("select RaceID, RaceName from Race where GameID = ? and \"Default\" = 0 "
                                             "order by RaceName",
                                             {Variant(game().nGameID)}, RecordsetType::Snapshot);
        for (QComboBox* list : {ui_->cboRace, ui_->cboRace2}) {
            const QSignalBlocker block(list);
            list->addItem(QString(), 0);  // an empty slot
        }
        for (; !rs.eof(); rs.moveNext())
            for (QComboBox* list : {ui_->cboRace, ui_->cboRace2}) {
                const QSignalBlocker block(list);
                list->addItem(QString::fromStdString(rs["RaceName"].toTextOr("")), rs["RaceID"].toLong());
            }
    });
    for (QComboBox* list : {ui_->cboRace, ui_->cboRace2}) list->setCurrentIndex(-1);
}

int32_t PopulationPanel::raceOf(const QComboBox* list) {
    return list->currentIndex() < 0 ? 0 : list->currentData().toInt();
}

void PopulationPanel::clear() {
    bodyID_ = 0;
    for (QLineEdit* box : {ui_->txtName, ui_->txtPop, ui_->txtPop2, ui_->txtIU, ui_->txtIU2}) box->clear();
    ui_->cboRace->setCurrentIndex(-1);
    ui_->cboRace2->setCurrentIndex(-1);
}

void PopulationPanel::showPlanet(int32_t planetID, bool companion) {
    showBody(false, planetID, companion ? kCompanionPlanet : kPrimaryPlanet);
}

void PopulationPanel::showMoon(int32_t moonID) { showBody(true, moonID, kMoonBody); }

void PopulationPanel::showBody(bool moon, int32_t id, int type) {
    std::optional<BodyRecord> body;
    std::string name;
    bool probed = false;
    runAction(moon ? "grdMoons SelChange" : "grdPlanets SelChange", [&] {
        body = ReadBody(moon, id);
        if (!body) return;
        name = GetBodyName(static_cast<int32_t>(logon().nDefaultRaceID), id, moon);
        probed = BodyProbed(moon, id);
    });
    if (!body) {
        clear();
        return;
    }
    bodyID_ = id;
    bodyType_ = type;
    ui_->txtName->setText(QString::fromStdString(name));
    ui_->cboRace->setCurrentIndex(-1);
    ui_->cboRace2->setCurrentIndex(-1);
    if (probed) {
        ui_->txtPop->setText(text(body->Population));
        ui_->txtPop2->setText(text(body->Population2));
        ui_->txtIU->setText(text(body->IU));
        ui_->txtIU2->setText(text(body->IU2));
        ui_->chkPop1Growth->setChecked(body->MRGrowth1);
        ui_->chkPop2Growth->setChecked(body->MRGrowth2);
        if (body->RaceID > 0) ui_->cboRace->setCurrentIndex(ui_->cboRace->findData(body->RaceID));
        if (body->RaceID2 > 0) ui_->cboRace2->setCurrentIndex(ui_->cboRace2->findData(body->RaceID2));
    } else {
        for (QLineEdit* box : {ui_->txtPop, ui_->txtPop2, ui_->txtIU, ui_->txtIU2}) box->setText("?");
    }
    populationUnchanged_ = true;
}

void PopulationPanel::raceChosen(int slot) {
    populationUnchanged_ = false;
    QComboBox* list = slot == 1 ? ui_->cboRace : ui_->cboRace2;
    QCheckBox* growth = slot == 1 ? ui_->chkPop1Growth : ui_->chkPop2Growth;
    const int32_t race = raceOf(list);
    if (race == 0) {
        growth->hide();
        return;
    }
    std::optional<bool> machine;
    runAction(slot == 1 ? "cboRace_Click" : "cboRace2_Click", [&] { machine = IsMachineRace(race); });
    if (machine) growth->setVisible(*machine);
}

void PopulationPanel::growthClicked(int slot, bool on) {
    QCheckBox* growth = slot == 1 ? ui_->chkPop1Growth : ui_->chkPop2Growth;
    if (!SetGrowthSwitch(bodyType_, bodyID_, slot, on)) growth->setChecked(!on);
}

void PopulationPanel::save() {
    PopulationEntry e;
    e.name = ui_->txtName->text().toStdString();
    e.race1 = raceOf(ui_->cboRace);
    e.race2 = raceOf(ui_->cboRace2);
    e.pop1 = ui_->txtPop->text().toStdString();
    e.pop2 = ui_->txtPop2->text().toStdString();
    e.iu1 = ui_->txtIU->text().toStdString();
    e.iu2 = ui_->txtIU2->text().toStdString();
    lastSave_ = SavePopulation(bodyType_, bodyID_, e);
    if (!lastSave_.saved) return;
    showBody(bodyType_ == kMoonBody, bodyID_, bodyType_);
    emit saved();
}

}  // namespace vt::ui
