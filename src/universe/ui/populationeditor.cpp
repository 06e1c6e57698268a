#include "universe/ui/populationeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/action.h"
#include "core/names.h"
#include "core/numbers.h"
#include "universe/ui/systemeditui.h"

namespace vt::ui {

namespace {
QString numberText(double v) { return QString::fromStdString(NumberText(v)); }
constexpr const char* kUnknown = "?";
}  // namespace

PopulationEditor::PopulationEditor(const PopulationControls& c, bool& unchanged, RaceId viewer, QObject* parent)
    : QObject(parent), c_(c), unchanged_(unchanged), viewer_(viewer) {
    setObjectName("PopulationEditor");
    for (QLineEdit* box : {c_.txtName, c_.txtPop, c_.txtPop2, c_.txtIU, c_.txtIU2})
        if (box) box->setReadOnly(false);
    c_.cboRace->setEnabled(true);
    c_.cboRace2->setEnabled(true);
    for (QCheckBox* growth : {c_.chkPop1Growth, c_.chkPop2Growth})
        if (growth) growth->hide();
    connect(c_.cboRace, &QComboBox::currentIndexChanged, this, [this] { raceChosen(1); });
    connect(c_.cboRace2, &QComboBox::currentIndexChanged, this, [this] { raceChosen(2); });
    connect(c_.txtPop, &QLineEdit::textChanged, this, [this] { unchanged_ = false; });
    if (c_.chkPop1Growth)
        connect(c_.chkPop1Growth, &QCheckBox::clicked, this, [this](bool on) { growthClicked(1, on); });
    if (c_.chkPop2Growth)
        connect(c_.chkPop2Growth, &QCheckBox::clicked, this, [this](bool on) { growthClicked(2, on); });
    connect(c_.cmdUpdate, &QPushButton::clicked, this, [this] { save(); });
}

void PopulationEditor::setRaces(const std::vector<ListEntry>& races) {
    for (QComboBox* list : {c_.cboRace, c_.cboRace2}) {
        const QSignalBlocker block(list);
        list->clear();
        list->addItem(QString(), 0);  // an empty slot
        for (const ListEntry& r : races) list->addItem(QString::fromStdString(r.text), static_cast<int>(r.item));
        list->setCurrentIndex(-1);
    }
}

RaceId PopulationEditor::raceOf(const QComboBox* list) {
    return RaceId(list->currentIndex() < 0 ? 0 : list->currentData().toInt());
}

QStringList PopulationEditor::boxTexts() const {
    QStringList out;
    for (const QLineEdit* box : {c_.txtName, c_.txtPop, c_.txtPop2, c_.txtIU, c_.txtIU2}) out << (box ? box->text() : QString());
    for (const QComboBox* list : {c_.cboRace, c_.cboRace2}) out << QString::number(list->currentIndex());
    return out;
}

bool PopulationEditor::edited() const { return body_.any() && boxTexts() != shownTexts_; }

std::string PopulationEditor::name() const { return c_.txtName->text().toStdString(); }

void PopulationEditor::clear() {
    body_ = {};
    for (QLineEdit* box : {c_.txtName, c_.txtPop, c_.txtPop2, c_.txtIU, c_.txtIU2})
        if (box) box->clear();
    c_.cboRace->setCurrentIndex(-1);
    c_.cboRace2->setCurrentIndex(-1);
    shownTexts_ = boxTexts();
    emit bodyShown();
}

bool PopulationEditor::showPlanet(PlanetId planetID, bool companion) {
    return showBody(BodyKey::ofPlanet(planetID), companion ? kCompanionPlanet : kPrimaryPlanet);
}

bool PopulationEditor::showMoon(MoonId moonID) { return showBody(BodyKey::ofMoon(moonID), kMoonBody); }

bool PopulationEditor::showBody(BodyKey key, int type) {
    const bool moon = key.isMoon();
    std::optional<BodyRecord> body;
    std::string name;
    bool probed = false;
    runAction(moon ? "grdMoons SelChange" : "grdPlanets SelChange", [&] {
        body = ReadBody(key);
        if (!body) return;
        name = GetBodyName(viewer_, moon ? key.moon.value() : key.planet.value(), moon);
        probed = BodyProbed(key, viewer_);
    });
    if (!body) {
        clear();
        return false;
    }
    body_ = key;
    bodyType_ = type;
    c_.txtName->setText(QString::fromStdString(name));
    c_.cboRace->setCurrentIndex(-1);
    c_.cboRace2->setCurrentIndex(-1);
    shown_ = probed ? body : std::nullopt;
    if (probed) {
        storedIU_[0] = body->IU;
        storedIU_[1] = body->IU2;
        c_.txtPop->setText(numberText(body->Population));
        c_.txtPop2->setText(numberText(body->Population2));
        if (c_.txtIU) c_.txtIU->setText(numberText(body->IU));
        if (c_.txtIU2) c_.txtIU2->setText(numberText(body->IU2));
        if (c_.chkPop1Growth) c_.chkPop1Growth->setChecked(body->MRGrowth1);
        if (c_.chkPop2Growth) c_.chkPop2Growth->setChecked(body->MRGrowth2);
        if (body->RaceID.real()) c_.cboRace->setCurrentIndex(c_.cboRace->findData(body->RaceID.value()));
        if (body->RaceID2.real()) c_.cboRace2->setCurrentIndex(c_.cboRace2->findData(body->RaceID2.value()));
    } else {
        storedIU_[0] = storedIU_[1] = -1;  // unknown to the viewer
        for (QLineEdit* box : {c_.txtPop, c_.txtPop2, c_.txtIU, c_.txtIU2})
            if (box) box->setText(kUnknown);
    }
    unchanged_ = true;
    shownTexts_ = boxTexts();
    emit bodyShown();
    return true;
}

void PopulationEditor::raceChosen(int slot) {
    unchanged_ = false;
    QCheckBox* growth = slot == 1 ? c_.chkPop1Growth : c_.chkPop2Growth;
    if (!growth) return;
    const RaceId race = raceOf(slot == 1 ? c_.cboRace : c_.cboRace2);
    if (!race) {
        growth->hide();
        return;
    }
    std::optional<bool> machine;
    runAction(slot == 1 ? "cboRace_Click" : "cboRace2_Click", [&] { machine = IsMachineRace(race); });
    if (machine) growth->setVisible(*machine);
}

void PopulationEditor::growthClicked(int slot, bool on) {
    QCheckBox* growth = slot == 1 ? c_.chkPop1Growth : c_.chkPop2Growth;
    if (!setGrowthSwitchInteractive(body_, slot, on)) growth->setChecked(!on);
}

void PopulationEditor::save() {
    PopulationEntry e;
    e.name = c_.txtName->text().toStdString();
    e.race1 = raceOf(c_.cboRace);
    e.race2 = raceOf(c_.cboRace2);
    e.pop1 = c_.txtPop->text().toStdString();
    e.pop2 = c_.txtPop2->text().toStdString();
    // Without IU boxes the stored IU goes back as it was (the save still caps it at half the
    // population).
    auto iu = [&](QLineEdit* box, int slot) {
        if (box) return box->text().toStdString();
        return storedIU_[slot] < 0 ? std::string(kUnknown) : NumberText(storedIU_[slot]);
    };
    e.iu1 = iu(c_.txtIU, 0);
    e.iu2 = iu(c_.txtIU2, 1);
    e.askIULoss = c_.txtIU == nullptr;
    e.shown = shown_;
    lastSave_ = savePopulationInteractive(currentAccess(), viewer_, body_, e);
    if (lastSave_.changedElsewhere) {
        showBody(body_, bodyType_);  // what the body holds now
        return;
    }
    if (!lastSave_.saved) return;
    showBody(body_, bodyType_);
    emit saved();
}

}  // namespace vt::ui
