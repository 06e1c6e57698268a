#include "command/ui/frmSector.h"

#include <cmath>

#include <QCloseEvent>

#include "command/admin.h"
#include "command/ui/entries.h"
#include "core/action.h"
#include "core/loggedon.h"
#include "core/numberbox.h"
#include "core/ui/runcommand.h"
#include "core/ui/accesswatch.h"
#include "core/services.h"
#include "core/ui/boxes.h"
#include "core/ui/inputfilter.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "ui_frmSector.h"

namespace vt::ui {

namespace {
// The sector chosen in the box and the systems selected in a list, as the ids they carry.
AdminCommandId chosenSector(const QComboBox* box) { return AdminCommandId(chosenId(box)); }
std::vector<SystemId> selectedSystems(const QListWidget* list) {
    std::vector<SystemId> out;
    for (int32_t id : selectedIds(list)) out.push_back(SystemId(id));
    return out;
}
}  // namespace

frmSector::frmSector(QWidget* parent) : RegisteredWindow(win::frmSector, parent), ui_(std::make_unique<Ui::frmSector>()) {
    ui_->setupUi(this);
    blockTyped(this);
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { raceChosen(r); },
                               RaceChooser::askTelling([this](RaceId) { refused(); }));
    connect(ui_->cboSector, &QComboBox::activated, this, [this] { sectorChosen(); });
    // With no race, sector or system chosen the arrows and double clicks do nothing.
    connect(ui_->cmdRight, &QPushButton::clicked, this, [this] {
        command::MoveIntoSector move{access(), chosenSector(ui_->cboSector), selectedSystems(ui_->lstUnassign)};
        if (race_ && move.sectorID.real() && !move.systemIDs.empty()) runShown(move);
        refill();
    });
    connect(ui_->cmdLeft, &QPushButton::clicked, this, [this] {
        command::MoveOutOfSector move{access(), chosenSector(ui_->cboSector), selectedSystems(ui_->lstSector)};
        if (race_ && move.sectorID.real() && !move.systemIDs.empty()) runShown(move);
        refill();
    });
    auto setSector = [this](QListWidgetItem* item, AdminCommandId sector) {
        if (!race_ || !chosenId(ui_->cboSector)) return;
        command::SetSystemSector set{access(), RaceId(race_), SystemId(item->data(Qt::UserRole).toInt()), sector};
        if (set.systemID.real()) runShown(set);
        refill();
    };
    connect(ui_->lstUnassign, &QListWidget::itemDoubleClicked, this,
            [this, setSector](QListWidgetItem* item) { setSector(item, chosenSector(ui_->cboSector)); });
    connect(ui_->lstSector, &QListWidget::itemDoubleClicked, this, [setSector](QListWidgetItem* item) { setSector(item, AdminCommandId()); });
    connect(ui_->chkIsolated, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_ || !race_) return;
        command::SetSectorIsolated set{access(), chosenSector(ui_->cboSector), on};
        if (set.sectorID.real()) runShown(set);
    });
    numberBox(ui_->txtRed, command::kColourFields[0], ui_->cmdSave);
    numberBox(ui_->txtGreen, command::kColourFields[1], ui_->cmdSave);
    numberBox(ui_->txtBlue, command::kColourFields[2], ui_->cmdSave);
    for (QLineEdit* box : {ui_->txtRed, ui_->txtGreen, ui_->txtBlue})
        connect(box, &QLineEdit::textChanged, this, [this, box] { colourEdited(box); });
    connect(ui_->cmdColour, &QPushButton::clicked, this, [this] {
        command::Colour c;
        runAction("cmdColour_Click", [&] { c = command::randomColour(); });
        ui_->txtRed->setText(QString::number(c.red));
        ui_->txtBlue->setText(QString::number(c.blue));
        ui_->txtGreen->setText(QString::number(c.green));
        paintPreview();
    });
    connect(ui_->cmdSave, &QPushButton::clicked, this, [this] {
        if (!race_ || !chosenId(ui_->cboSector)) return;
        command::SaveSectorColour save{access(), AdminCommandId(chosenId(ui_->cboSector))};
        auto read = [&](const QLineEdit* box, auto& colour) {
            const auto v = typedNumber(box->text().toStdString(), colour.field());
            if (v) colour = static_cast<int>(std::nearbyint(*v));
            return v.has_value();
        };
        // The colour stored is shown again, not the one refused.
        if (!read(ui_->txtRed, save.red) || !read(ui_->txtGreen, save.green) || !read(ui_->txtBlue, save.blue) || !runShown(save))
            showStoredBoxes(this);
    });
    connect(ui_->cmdGoto, &QPushButton::clicked, this, [this] {
        if (!race_ || race_ != loggedOnRace().value()) {
            dialogs().message(command::kGotoDefaultOnly);
            return;
        }
        const int32_t system = currentId(ui_->lstUnassign);
        if (system && services().centreMap) services().centreMap(SystemId(system));
    });
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    ui_->cmdGoto->setEnabled(static_cast<bool>(services().centreMap));
    if (!services().centreMap) ui_->cmdGoto->setToolTip("The galactic map is not available");

    std::vector<command::Entry> races;
    runAction("PopulateRaceList", [&] { races = command::gameRaces(false); });
    chooser_->fill(fillItems(races));
    onRecordsChanged(this, {"AdminCommand", "RaceSysSurvey", "Race"}, [this](const Changes& c) {
        // A race made or renamed elsewhere is offered at once; the race shown stays, asked nothing.
        if (c.touches("Race")) refillRaces(ui_->cboRace, race_, false);
        if (!race_) return;
        const int32_t sector = chosenId(ui_->cboSector);
        PopulateSectors();
        // A sector deleted elsewhere gives way to the first one left, or to none.
        int i = indexOfId(ui_->cboSector, sector);
        if (i < 0 && ui_->cboSector->count() > 0) i = 0;
        if (i >= 0) {
            ui_->cboSector->setCurrentIndex(i);
            sectorChosen();
        } else {
            showing_ = true;
            for (QLineEdit* box : {ui_->txtRed, ui_->txtGreen, ui_->txtBlue}) box->clear();
            ui_->chkIsolated->setChecked(false);
            showing_ = false;
            paintPreview();
        }
        refill();
    });
    formLoad(this, false);
}

frmSector::~frmSector() = default;

const RaceAccess& frmSector::access() const { return chooser_->access(); }

// A refused race leaves no race to act on.
void frmSector::refused() {
    race_ = 0;
    chooser_->clear();
    dialogs().message(command::kSectorRefused);
    ui_->lstUnassign->clear();
    ui_->cboSector->clear();
    ui_->lstSector->clear();
    for (QLineEdit* box : {ui_->txtRed, ui_->txtGreen, ui_->txtBlue}) box->clear();
    paintPreview();
}

void frmSector::raceChosen(RaceId race) {
    race_ = race.value();
    PopulateSectors();
    if (ui_->cboSector->count() > 0) {
        ui_->cboSector->setCurrentIndex(0);
        sectorChosen();
    }
    PopulateUnassigned();
}

void frmSector::PopulateSectors() {
    runAction("PopulateSectors", [&] { fillEntries(ui_->cboSector, command::sectorsOf(access(), RaceId(race_))); });
}

void frmSector::sectorChosen() {
    std::optional<command::SectorView> v;
    runAction("cboSector_Click", [&] { v = command::sectorView(access(), chosenSector(ui_->cboSector)); });
    if (v) {
        showing_ = true;
        ui_->txtRed->setText(QString::number(v->red));
        ui_->txtGreen->setText(QString::number(v->green));
        ui_->txtBlue->setText(QString::number(v->blue));
        ui_->chkIsolated->setChecked(v->isolated);
        showing_ = false;
        paintPreview();
    }
    PopulateSectorSystems();
}

void frmSector::PopulateSectorSystems() {
    runAction("PopulateSectorSystems", [&] { fillEntries(ui_->lstSector, command::sectorSystems(access(), RaceId(race_), chosenSector(ui_->cboSector))); });
}

void frmSector::PopulateUnassigned() {
    runAction("PopulateUnassigned", [&] { fillEntries(ui_->lstUnassign, command::unassignedSystems(access(), RaceId(race_))); });
}

void frmSector::refill() {
    PopulateSectorSystems();
    PopulateUnassigned();
}

// The preview follows the boxes; a value out of range is left as typed for Save to refuse, never
// narrowed to fit.
void frmSector::colourEdited(QLineEdit*) { paintPreview(); }

void frmSector::paintPreview() {
    const QColor c(command::colourPreview(ui_->txtRed->text().toStdString()), command::colourPreview(ui_->txtGreen->text().toStdString()),
                   command::colourPreview(ui_->txtBlue->text().toStdString()));
    QPalette p = ui_->txtColour->palette();
    p.setColor(QPalette::Base, c);
    ui_->txtColour->setPalette(p);
}

}  // namespace vt::ui
